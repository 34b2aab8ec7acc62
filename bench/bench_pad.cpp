// SPDX-License-Identifier: MIT
// A pad's button to its effect, against a frame at 60 Hz: a pad of SDL's virtual joystick driver
// pressing A at a waiting message, through SDL's controller events and the key mapping, to the
// key delivered and to the next message begun in a game window with every comfort. The yardstick
// is Enter sent to the same window, measured in the same run. A virtual pad has no device file:
// the "woken" case has its press come from a pipe the event loop watches, as a real pad's file
// wakes it, so that the loop's own wake is in the figure. Each iteration times one press alone;
// the message is brought to its wait outside the timing.

#include "comforts/Comforts.h"
#include "desktop/GamepadKeys.h"
#include "player/Form1.h"
#include "state/Module1.h"
#include "toolkit/App.h"
#include "toolkit/ClickLabel.h"
#include "toolkit/Clock.h"
#include "toolkit/Gamepad.h"
#include "toolkit/Sound.h"
#include "toolkit/Text.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <unistd.h>

namespace {

using Steady = std::chrono::steady_clock;

constexpr int Messages = 1000; // more than any case's iterations

class NoSound final : public Sound {
public:
    std::optional<int> play(const QByteArray&, QString*) override { return 0; }
    void stop() override { }
};

// A game folder whose chapter 1 is nothing but waiting messages.
struct Folder {
    QTemporaryDir dir;
    Folder()
    {
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        QDir(dir.path()).mkpath(QStringLiteral("img"));
        QByteArray bytes;
        for (int i = 0; i < Messages; ++i)
            bytes += Cp932_encode(QStringLiteral("8,1,ミナ,%1番目の言葉。").arg(i))
                         .value_or(QByteArray())
                + "\r\n";
        QFile f(dir.path() + QStringLiteral("/dat/n01"));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        App_folder_set(dir.path());
    }
    ~Folder() { App_folder_set(QString()); }
};

// The game window at its first message, shown and active so that keys reach it, the pads'
// key mapping on the application, one virtual pad plugged in; the times its key is delivered
// and its next message begins.
struct Playing : QObject {
    Folder folder;
    ManualClock clock;
    NoSound sound;
    Services services{clock, sound};
    std::unique_ptr<GamepadSource> source{Gamepad_open_virtual(nullptr)};
    GamepadKeys keys{source.get(), nullptr};
    VirtualPad pad{source.get()};
    std::unique_ptr<Form1> form;
    Steady::time_point key_at, begun_at;
    bool begun = false;

    Playing()
    {
        Game_state = GameState{};
        Game_state.Message_speed = 3;
        Game_state.Sound_use = 0;
        form = std::make_unique<Form1>(services);
        form->tm_Start.set_enabled(false);
        Comforts_attach(*form);
        form->show();
        QApplication::setActiveWindow(form.get());
        connect(form.get(), &Form1::Message_begins, this, [this] {
            begun_at = Steady::now();
            begun = true;
        });
        qApp->installEventFilter(this);
        form->Chapter_open(1);
        to_the_wait();
        begun = false;
    }
    ~Playing() override { qApp->removeEventFilter(this); }

    bool ready(benchmark::State& state) const
    {
        if (!pad.plugged())
            state.SkipWithError("no virtual pad (SDL 2.24 or later is needed)");
        else if (!waiting())
            state.SkipWithError("the game window is not waiting at a message");
        else
            return true;
        return false;
    }
    bool waiting() const { return !form->message.lbl_Next->isHidden(); }
    // The message typed out (instant at speed 3, but through the window's timers) and waiting.
    void to_the_wait()
    {
        for (int i = 0; i < 100 && !waiting(); ++i)
            clock.advance(10);
    }
    // After a timed press: the button up and the next message at its wait, untimed.
    bool next(benchmark::State& state)
    {
        pad.set(PadButton::A, false);
        to_the_wait();
        if (!begun || !waiting()) {
            state.SkipWithError("the press did not bring the next message to its wait");
            return false;
        }
        begun = false;
        return true;
    }
    void time(benchmark::State& state, Steady::time_point from, Steady::time_point to)
    {
        state.SetIterationTime(std::chrono::duration<double>(to - from).count());
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return)
            key_at = Steady::now();
        return false;
    }
};

// The virtual button down to the moment `until` of Playing.
void pad_A_until(benchmark::State& state, Steady::time_point Playing::*until)
{
    Playing p;
    if (!p.ready(state))
        return;
    for (auto _ : state) {
        const Steady::time_point t0 = Steady::now();
        p.pad.set(PadButton::A, true);
        p.time(state, t0, p.*until);
        if (!p.next(state))
            return;
    }
}

// The virtual button down to Enter delivered to the window.
void BM_pad_A_to_key(benchmark::State& state)
{
    pad_A_until(state, &Playing::key_at);
}

// The virtual button down to the next message begun.
void BM_pad_A_to_message(benchmark::State& state)
{
    pad_A_until(state, &Playing::begun_at);
}

// The same, the press read when the event loop wakes on a file made ready.
void BM_pad_A_woken_to_message(benchmark::State& state)
{
    Playing p;
    if (!p.ready(state))
        return;
    int ends[2];
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    QSocketNotifier wake(ends[0], QSocketNotifier::Read);
    QObject::connect(&wake, &QSocketNotifier::activated, [&] {
        char bytes[16];
        while (::read(ends[0], bytes, sizeof bytes) > 0) { }
        p.pad.set(PadButton::A, true);
    });
    for (auto _ : state) {
        const Steady::time_point t0 = Steady::now();
        if (::write(ends[1], "a", 1) != 1) {
            state.SkipWithError("the pipe took nothing");
            break;
        }
        while (!p.begun)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        p.time(state, t0, p.begun_at);
        if (!p.next(state))
            break;
    }
    ::close(ends[0]);
    ::close(ends[1]);
}

// The yardstick: Enter sent where the pad's key goes, to the next message begun.
void BM_pad_enter_baseline(benchmark::State& state)
{
    Playing p;
    if (!p.ready(state))
        return;
    for (auto _ : state) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : p.form.get();
        const Steady::time_point t0 = Steady::now();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        p.time(state, t0, p.begun_at);
        if (!p.next(state))
            return;
    }
}

// Few iterations: each is one press, and the chapter has an end.
BENCHMARK(BM_pad_enter_baseline)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_pad_A_to_key)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_pad_A_to_message)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_pad_A_woken_to_message)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

} // namespace

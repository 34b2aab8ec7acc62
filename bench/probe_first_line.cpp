// SPDX-License-Identifier: MIT
// nemori's start-up as main() does it, then a new game the moment the title first paints, at
// the fastest text speed: prints "mark first_line NS" when the game window paints the first
// message line whole, and on the way the marks title_painted, new_game, game_window_shown,
// game_window_painted and stage_painted. Run by bench_launch, which gives the exec time.
//   probe_first_line GAME_FOLDER

#include "desktop/Startup.h"
#include "player/MessageWindow.h"
#include "screens/Form0.h"
#include "state/Module1.h"
#include "toolkit/App.h"
#include "toolkit/Clock.h"
#include "toolkit/Files.h"
#include "toolkit/Services.h"
#include "toolkit/Sound.h"
#include "toolkit/Surface.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <ctime>

namespace {

long long now_ns()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

void mark(const char* name)
{
    std::printf("mark %s %lld\n", name, now_ns());
    std::fflush(stdout);
}

bool blank(const QImage& image)
{
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] != white)
                return false;
    }
    return true;
}

// Watches every paint: the title's first starts the game, and the text box of the game window
// painting something other than white is the first line, drawn whole at the fastest speed.
class Watcher : public QObject {
public:
    explicit Watcher(Form0& title)
        : title_(title)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && started_ && !shown_) {
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow() && w != &title_) {
                shown_ = true;
                mark("game_window_shown");
            }
        }
        if (event->type() != QEvent::Paint)
            return false;
        if (auto* w = qobject_cast<QWidget*>(watched);
            w && w->isWindow() && w != &title_ && !game_painted_) {
            game_painted_ = true;
            mark("game_window_painted");
        }
        if (watched == &title_ && !started_) {
            started_ = true;
            mark("title_painted");
            QTimer::singleShot(0, &title_, [this] {
                // The reader picks the fastest speed as the game window opens: this runs in
                // the window's event loop, after the new game reset the options, before the
                // chapter opens.
                QTimer::singleShot(0, [] { Game_state.Message_speed = 3; });
                mark("new_game");
                title_.pic_new_Click();
            });
        }
        auto* surface = qobject_cast<Surface*>(watched);
        if (surface && surface->size() == QSize(604, 400) && !stage_
            && surface->image().pixel(300, 200) != qRgb(0, 0, 0)) {
            stage_ = true;
            mark("stage_painted");
        }
        if (started_ && !done_ && surface && surface->size() == QSize(569, 81)
            && !blank(surface->image())) {
            done_ = true;
            mark("first_line");
        }
        return false;
    }

private:
    Form0& title_;
    bool started_ = false;
    bool done_ = false;
    bool game_painted_ = false;
    bool stage_ = false;
    bool shown_ = false;
};

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: probe_first_line GAME_FOLDER\n");
        return 2;
    }
    // As nemori's main(), on the story given.
    App_memory_init();
    QApplication app(argc, argv);
    Startup_init();
    App_folder_set(QString::fromLocal8Bit(argv[1]));

    RealClock clock;
    MixerSound sound(clock);
    Services services{clock, sound};

    Form0 title(services);
    Watcher watcher(title);
    app.installEventFilter(&watcher);
    title.show();
    return app.exec();
}

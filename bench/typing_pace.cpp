// SPDX-License-Identifier: MIT
// The typing pace on the real clock: the game window types a line of 35 characters and then a
// message of four such lines at text speeds 0, 1 and 2, timed from the first character painted
// to the wait marker showing, against 35 pauses a line of 50, 100 or 150 ms.
//   typing_pace [SPEED...]     prints one "typing SPEED line_ms L four_ms F worst_line_ms W"
//                              line a speed (W: the line of the four farthest from nominal)

#include "player/Form1.h"
#include "state/Module1.h"
#include "toolkit/App.h"
#include "toolkit/ClickLabel.h"
#include "toolkit/Clock.h"
#include "toolkit/Controls.h"
#include "toolkit/Files.h"
#include "toolkit/Fonts.h"
#include "toolkit/Report.h"
#include "toolkit/Services.h"
#include "toolkit/Sound.h"
#include "toolkit/Surface.h"
#include "toolkit/Text.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

class SilentSound final : public Sound {
public:
    std::optional<int> play(const QByteArray&, QString*) override { return 0; }
    void stop() override { }
};

const QString Line35
    = QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも");

bool line_drawn(const QImage& text, int line)
{
    // The first character's cell of that line.
    const QRgb white = qRgb(255, 255, 255);
    for (int y = line * 18; y < line * 18 + 18 && y < text.height(); ++y)
        for (int x = 0; x < 16; ++x)
            if (text.pixel(x, y) != white)
                return true;
    return false;
}

// Records when each line of the message being typed first paints, and when the wait marker
// shows: the message is then typed to its last pause.
class Timing : public QObject {
public:
    Timing(Form1& game, QElapsedTimer& clock)
        : game_(game)
        , clock_(clock)
    {
        game.message.msg1->installEventFilter(this);
        game.message.lbl_Next->installEventFilter(this);
    }
    std::vector<qint64> starts;
    qint64 end = -1;
    void reset()
    {
        starts.clear();
        end = -1;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == game_.message.msg1 && event->type() == QEvent::Paint) {
            const int next = int(starts.size());
            if (next < 4 && line_drawn(game_.message.msg1->image(), next))
                starts.push_back(clock_.nsecsElapsed());
        } else if (watched == game_.message.lbl_Next && event->type() == QEvent::Show) {
            end = clock_.nsecsElapsed();
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        }
        return false;
    }

private:
    Form1& game_;
    QElapsedTimer& clock_;
};

bool wait_for(const Timing& timing, int seconds)
{
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    limit.start(seconds * 1000);
    return QCoreApplication::exec() == 0 && timing.end >= 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Toolkit_init();
    Report_set_box([](const QString&) {});
    QTemporaryDir folder;
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QDir(folder.path()).mkpath(QStringLiteral("dat"));
    QFile chapter(folder.path() + QStringLiteral("/dat/n00"));
    const QString lines[] = {
        QStringLiteral("8,1,ミナ,") + Line35, QStringLiteral("8,1,ミナ,%1,%1,%1,%1").arg(Line35)};
    if (!chapter.open(QIODevice::WriteOnly))
        return 1;
    for (const QString& line : lines)
        chapter.write(Cp932_encode(line).value_or(QByteArray()) + "\r\n");
    chapter.close();
    App_folder_set(folder.path());

    std::vector<int> speeds;
    for (int i = 1; i < argc; ++i)
        speeds.push_back(std::atoi(argv[i]));
    if (speeds.empty())
        speeds = {0, 1, 2};

    RealClock clock;
    SilentSound sound;
    Services services{clock, sound};
    int status = 0;
    for (const int speed : speeds) {
        Game_reset();
        Game_state.Sound_use = 0;
        Game_state.Message_speed = std::int16_t(speed);
        const double step = (speed + 1) * 50.0;
        QElapsedTimer elapsed;
        elapsed.start();
        Form1 game(services);
        Timing timing(game, elapsed);
        game.show();
        if (!wait_for(timing, 60) || timing.starts.empty()) {
            std::fprintf(stderr, "typing_pace: the line was not typed at speed %d\n", speed);
            return 1;
        }
        const double one = double(timing.end - timing.starts[0]) / 1e6;

        timing.reset();
        QTimer::singleShot(0, &game, [&game] { game.Advance(); }); // as Enter would
        if (!wait_for(timing, 120) || timing.starts.size() != 4) {
            std::fprintf(stderr, "typing_pace: the four lines were not typed at speed %d\n", speed);
            return 1;
        }
        const double four = double(timing.end - timing.starts[0]) / 1e6;
        double worst = 35 * step;
        for (std::size_t i = 0; i < 4; ++i) {
            const qint64 to = i + 1 < 4 ? timing.starts[i + 1] : timing.end;
            const double line = double(to - timing.starts[i]) / 1e6;
            if (std::abs(line - 35 * step) > std::abs(worst - 35 * step))
                worst = line;
        }
        std::printf(
            "typing %d line_ms %.1f four_ms %.1f worst_line_ms %.1f\n", speed, one, four, worst);
        std::fflush(stdout);
        game.close();
    }
    App_folder_set(QString());
    return status;
}

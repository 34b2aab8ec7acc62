// SPDX-License-Identifier: MIT
#include "desktop/Startup.h"

#include "desktop/ContextMenu.h"
#include "desktop/GamepadKeys.h"
#include "desktop/KeyGate.h"
#include "desktop/WindowSettings.h"
#include "toolkit/App.h"
#include "toolkit/Art.h"
#include "toolkit/Report.h"
#include "toolkit/Scale.h"
#include "toolkit/ScreenPixels.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

int app_scale = 1;
bool app_fullscreen = false;
QString app_scale_note;
// The scales at which the game window fits the primary screen, one bit for each of 1 to 4.
unsigned app_fitting = ~0u;

// Opens the pads once the first window has been painted, when nobody is waiting on the start.
class PadsLater final : public QObject {
public:
    explicit PadsLater(GamepadKeys* keys)
        : QObject(keys)
        , keys_(keys)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Paint || !widget || !widget->isWindow())
            return false;
        qApp->removeEventFilter(this);
        QMetaObject::invokeMethod(
            this,
            [this] {
                keys_->set_source(Gamepad_open(qApp).release());
                deleteLater();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    GamepadKeys* keys_;
};

} // namespace

void Startup_init()
{
    QApplication::setApplicationName(QStringLiteral("nemori"));
    QApplication::setApplicationVersion(App_release_version());
    QGuiApplication::setDesktopFileName(QStringLiteral("nemori"));
    Toolkit_init();
    QApplication::setWindowIcon(Window_icon());
    new KeyGate(qApp);
    new ContextMenu(qApp);
    // The pads: nothing polls; without SDL there are none, and the keyboard is all there is.
    // SDL and its look at the devices take some 10 ms: only once the first window is drawn.
    new PadsLater(new GamepadKeys(nullptr, qApp));
}

int Startup_scale()
{
    return app_scale;
}

bool Startup_scale_fits(int scale)
{
    return scale < 1 || scale > Scale_largest || (app_fitting >> scale & 1u) != 0;
}

QString Startup_scale_note()
{
    return app_scale_note;
}

bool Startup_fullscreen()
{
    return app_fullscreen;
}

std::unique_ptr<QApplication> Startup_make(
    int& argc, char** argv, std::optional<int> asked, bool fullscreen, QSize window)
{
    // Qt's own high-DPI scaling does the work: windows and mouse positions stay in logical
    // pixels, text is laid out at the device resolution, and pictures drawn without smoothing
    // become whole blocks. Its factor is read as the application is made, and the automatic
    // choice needs the screen: the application is made at what automatic came to last time
    // (1 at first), and made once more only when this screen asks for another.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    const auto set_factor
        = [](int n) { qputenv("QT_SCALE_FACTOR", QByteArray::number(std::max(1, n))); };
    // The store is read before the application is made, to make it at the right factor the
    // first time; a problem reading it waits for the application to show its box.
    QStringList waiting;
    Report_set_box([&waiting](const QString& text) { waiting << text; });
    QStringList problems;
    const WindowSettings stored = Window_settings_read(&problems);
    Report_set_box(nullptr);
    const int choice = asked.value_or(stored.scale);
    const int made = choice == Scale_automatic ? stored.automatic_last : choice;
    set_factor(made);
    auto app = std::make_unique<QApplication>(argc, argv);
    for (const QString& text : waiting)
        Message_box(nullptr, text, QStringLiteral("nemori"), true);

    int scale = made;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Qt's logical pixels are the device's divided by the factor the application was made
        // with and by the desktop's rounded ratio. The screen is measured in its device pixels:
        // its logical size is rounded (1280 at 3 is 427, 1281 again).
        const double device = screen->devicePixelRatio();
        const int desktop = std::max(1, int(std::lround(device / made)));
        const QSize available = Screen_device_available(screen).size();
        const QSize room = available / desktop;
        scale = Scale_resolve(choice, window, available, desktop, Scale_frame_guess);
        const QString misfit = Scale_misfit(window, scale, room, Scale_frame_guess);
        if (choice != Scale_automatic && !misfit.isEmpty()) {
            if (asked) {
                // Asked for on the command line: as asked.
                std::fprintf(stderr, "nemori: %s\n", qPrintable(misfit));
            } else {
                // Stored: it puts the message box below a smaller screen, so it gives way there
                // and stays stored for the screen it was chosen on.
                scale = Scale_fitting(choice, window, room, Scale_frame_guess);
                app_scale_note = Scale_fallback_note(choice, scale);
                std::fprintf(stderr, "nemori: %s\n", qPrintable(app_scale_note));
            }
        }
        app_fitting = 0;
        for (int each = 1; each <= Scale_largest; ++each)
            if (Scale_fits(window, each, room, Scale_frame_guess))
                app_fitting |= 1u << each;
    }
    if (scale != made) {
        app.reset();
        set_factor(scale);
        app = std::make_unique<QApplication>(argc, argv);
    }
    if (choice == Scale_automatic && scale != stored.automatic_last)
        Window_automatic_last_write(scale);
    app_scale = scale;
    app_fullscreen = fullscreen || stored.fullscreen;
    for (const QString& problem : problems)
        Report(problem);
    return app;
}

// SPDX-License-Identifier: MIT
#include "desktop/WindowPlace.h"

#include "desktop/WindowSettings.h"
#include "toolkit/Controls.h"
#include "toolkit/Report.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {

// Restores a window's stored position, saves it again when the window hides, and recentres the
// window if screen changes leave it out of reach. Stored positions are in device pixels while Qt
// moves windows in logical ones, so the ratio of the window's screen converts both ways. placed_
// links the two ends: it holds the last position set or saved, and a hide at that same position
// writes nothing.
double ratio_of(const QWidget* window)
{
    const QScreen* screen = window->screen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

// At a ratio of 1.5 a logical x of 101 becomes 151.5 and rounds to 152.
QRect device(const QRect& logical, double ratio)
{
    return QRect(
        QPoint(int(std::lround(logical.x() * ratio)), int(std::lround(logical.y() * ratio))),
        logical.size() * ratio);
}

} // namespace

WindowPlace::WindowPlace(QWidget* window, const QString& name)
    : QObject(window)
    , window_(window)
    , name_(name)
{
    // Centred first, so the window is already placed if nothing usable is stored.
    Window_center(window_);
    QStringList problems;
    const std::optional<QPoint> stored = Window_position_read(name_, &problems);
    if (stored) {
        QList<QRect> screens;
        for (const QScreen* screen : QGuiApplication::screens())
            screens << device(screen->availableGeometry(), screen->devicePixelRatio());
        const double ratio = ratio_of(window_);
        // Compared in device pixels throughout; at a ratio of 2 a stored (300, 150) then moves the
        // window to (150, 75).
        if (Window_position_usable(*stored, window_->size() * ratio, screens))
            window_->move(QPoint(
                int(std::lround(stored->x() / ratio)), int(std::lround(stored->y() / ratio))));
    }
    // Read after both moves, so that neither counts as the reader's.
    placed_ = window_->pos();
    // A damaged value is reported once the window is up: a box cannot wait on a window still
    // being made.
    for (const QString& problem : problems)
        QMetaObject::invokeMethod(
            qApp, [problem] { Report(problem); }, Qt::QueuedConnection);
    window_->installEventFilter(this);
    // Queued: the screens are all told of the change before the window looks at them.
    connect(qApp, &QGuiApplication::screenRemoved, this, &WindowPlace::keep_visible,
        Qt::QueuedConnection);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &WindowPlace::keep_visible,
        Qt::QueuedConnection);
    // A screen that stays but shrinks (another resolution, a panel added) may leave it off too.
    const auto watch = [this](const QScreen* screen) {
        connect(screen, &QScreen::availableGeometryChanged, this, &WindowPlace::keep_visible,
            Qt::QueuedConnection);
    };
    for (const QScreen* screen : QGuiApplication::screens())
        watch(screen);
    // Screens plugged in later need the same watch as those present now.
    connect(qApp, &QGuiApplication::screenAdded, this, watch);
}

void WindowPlace::keep_visible()
{
    if (!window_->isVisible() || window_->isFullScreen())
        return;
    QList<QRect> screens;
    // Logical pixels here, to match pos() and size().
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    if (!Window_position_usable(window_->pos(), window_->size(), screens))
        Window_center(window_);
}

bool WindowPlace::eventFilter(QObject* watched, QEvent* event)
{
    // A full-screen position is not one the reader chose, so it is not stored.
    if (watched == window_ && event->type() == QEvent::Hide && !window_->isFullScreen()
        && window_->pos() != placed_) {
        const double ratio = ratio_of(window_);
        placed_ = window_->pos();
        Window_position_write(name_, device(QRect(placed_, QSize(1, 1)), ratio).topLeft());
    }
    return false;
}

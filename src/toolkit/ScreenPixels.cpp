// SPDX-License-Identifier: MIT
#include "toolkit/ScreenPixels.h"

#include "toolkit/Scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

#include <cstdlib>

namespace {

#if QT_CONFIG(xcb)
xcb_connection_t* x_connection()
{
    const auto* x11
        = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
#endif

// The X server's screen, in device pixels; empty where there is none.
QSize x_screen_size()
{
#if QT_CONFIG(xcb)
    if (xcb_connection_t* connection = x_connection()) {
        // Asked, not taken from the connection's setup: a screen resized since keeps its old
        // size there.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_get_geometry_reply_t* reply
            = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, root), nullptr);
        if (reply) {
            const QSize size(reply->width, reply->height);
            std::free(reply);
            return size;
        }
    }
#endif
    return {};
}

} // namespace

QRect Screen_device_rect(const QScreen* screen)
{
    if (!screen)
        return {};
    ScreenEdges edges;
    for (const QScreen* other : QGuiApplication::screens()) {
        if (other == screen)
            continue;
        edges.x << other->geometry().x();
        edges.y << other->geometry().y();
    }
    if (const QSize whole = x_screen_size(); !whole.isEmpty()) {
        edges.x << whole.width();
        edges.y << whole.height();
    }
    return Scale_screen_device(screen->geometry(), screen->devicePixelRatio(), edges);
}

QRect Screen_device_available(const QScreen* screen)
{
    if (!screen)
        return {};
    return Scale_available_device(Screen_device_rect(screen), screen->geometry(),
        screen->availableGeometry(), screen->devicePixelRatio());
}

void Window_device_geometry(QWidget* window, QRect device)
{
#if QT_CONFIG(xcb)
    xcb_connection_t* connection = x_connection();
    if (!connection || device.isEmpty())
        return;
    // Qt then hears of it as a resize to the same rounded logical size, so it keeps drawing
    // what it drew; the pixels past that show the window's fill (toolkit/WindowBackdrop.h).
    const uint32_t values[] = {uint32_t(device.x()), uint32_t(device.y()), uint32_t(device.width()),
        uint32_t(device.height())};
    xcb_configure_window(connection, xcb_window_t(window->winId()),
        XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
            | XCB_CONFIG_WINDOW_HEIGHT,
        values);
    xcb_flush(connection);
#else
    (void)window;
    (void)device;
#endif
}

// SPDX-License-Identifier: MIT
#include "toolkit/WindowBackdrop.h"

#include <QGuiApplication>
#include <QWidget>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

void Window_backdrop_black(QWidget* window)
{
#if QT_CONFIG(xcb)
    // Qt makes its X windows without a background, so the server leaves whatever was on the
    // screen in the part that Qt's rounded logical size leaves out.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    const uint32_t black = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->black_pixel;
    xcb_change_window_attributes(
        connection, xcb_window_t(window->winId()), XCB_CW_BACK_PIXEL, &black);
    xcb_flush(connection);
#else
    (void)window;
#endif
}

// SPDX-License-Identifier: MIT
// Asks the windows of a process to close as a window manager's close box does (WM_DELETE_WINDOW),
// for the end-to-end test, which runs on a bare X server without a window manager.
//   close_window PID [NAME]   closes the mapped windows of PID (whose name is NAME, if given)

#include "XWindowPid.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string window_name(Display* d, Window w)
{
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    const Atom net_name = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string name;
    if (XGetWindowProperty(
            d, w, net_name, 0, 1024, False, utf8, &type, &format, &count, &after, &data)
            == Success
        && data)
        name.assign(reinterpret_cast<char*>(data), count);
    if (data)
        XFree(data);
    return name;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: close_window PID [NAME]\n");
        return 2;
    }
    const long pid = std::strtol(argv[1], nullptr, 10);
    const char* wanted = argc > 2 ? argv[2] : nullptr;
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "close_window: no display\n");
        return 2;
    }
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False);
    const Atom delete_window = XInternAtom(d, "WM_DELETE_WINDOW", False);
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    int closed = 0;
    XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count);
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(d, children[i], &attributes)
            || attributes.map_state != IsViewable)
            continue;
        if (Window_pid(d, children[i]) != pid)
            continue;
        if (wanted && window_name(d, children[i]) != wanted)
            continue;
        XEvent e;
        std::memset(&e, 0, sizeof e);
        e.xclient.type = ClientMessage;
        e.xclient.window = children[i];
        e.xclient.message_type = protocols;
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(delete_window);
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, children[i], False, NoEventMask, &e);
        ++closed;
    }
    if (children)
        XFree(children);
    XCloseDisplay(d);
    if (closed == 0) {
        std::fprintf(stderr, "close_window: no such window\n");
        return 1;
    }
    return 0;
}

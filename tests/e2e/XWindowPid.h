// SPDX-License-Identifier: MIT
// The process a window says it belongs to, for the tools that find a program's windows on a bare
// X server: the end-to-end test's close_window and the bench's bench_launch.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

// _NET_WM_PID of `w`, or -1 when it has none.
inline long Window_pid(Display* d, Window w)
{
    const Atom pid_atom = XInternAtom(d, "_NET_WM_PID", True);
    if (pid_atom == None)
        return -1;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(
            d, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data)
            == Success
        && data && count == 1)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

// SPDX-License-Identifier: MIT
// A screen's and a window's rectangles in device pixels, which Qt's logical pixels round when
// the scale does not divide them (2560 at 3 is 853 logical pixels, 2559 device pixels again).
#pragma once

#include <QRect>

class QScreen;
class QWidget;

// `screen` in device pixels; its far edges are those of the X server's screen or of the screen
// beside it where they are known (toolkit/Scale.h, Scale_screen_device).
QRect Screen_device_rect(const QScreen* screen);
// The part of `screen` that windows may take (without panels), in device pixels.
QRect Screen_device_available(const QScreen* screen);

// Has the window system give the top-level `window`, shown, the rectangle `device` in device
// pixels, which its logical geometry cannot say. Nothing where the program cannot place its
// windows itself.
void Window_device_geometry(QWidget* window, QRect device);

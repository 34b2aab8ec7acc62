// SPDX-License-Identifier: MIT
// What the window system shows of a window where the program draws nothing.
#pragma once

class QWidget;

// Has the window system fill `window` with black wherever the program does not draw. A window
// filling a screen that its scale does not divide (2560 pixels at 3) is a pixel wider than what
// the program draws in it: that strip then shows black, not what was there before. Nothing
// where the window system draws every window itself.
void Window_backdrop_black(QWidget* window);

// SPDX-License-Identifier: MIT
// A brief note over a window, as the screenshot's note: what the reader should know once, such as
// a stored scale that gave way to one that fits the screen.
#pragma once

#include "toolkit/Clock.h"

#include <QLabel>

class ScreenNote final : public QLabel {
public:
    // Shown in the top left corner of `window` from now for `ms`, then gone (deleted).
    ScreenNote(QWidget* window, Clock& clock, const QString& text, int ms = 5000);

private:
    ClockTimer timer_;
};

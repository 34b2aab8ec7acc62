// SPDX-License-Identifier: MIT
// The game names its fonts by their Japanese Windows face names; Debian's IPA fonts stand in
// for them. Sizes are set in pixels so that the layout does not follow the screen's DPI.
#pragma once

#include <QFont>

extern const QString Font_gothic; // "ＭＳ ゴシック", fixed pitch
extern const QString Font_pgothic; // "ＭＳ Ｐゴシック", proportional

// Registers the substitutes for the two face names; Toolkit_init does it.
void Fonts_init();

// The face at the pixel size that `points` had on the original's 96 dpi screen.
QFont Font_make(const QString& face, double points, bool bold = false);
int Font_pixels(double points);

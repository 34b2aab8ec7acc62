// SPDX-License-Identifier: MIT
// Start-up: the application made at the scale every window shares, and what every window gains
// once it is there.
#pragma once

#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QApplication;

// Makes the QApplication with every window at one whole scale: `scale` when the command line
// asked for one, else the stored one ([window] Scale), automatic by default, where a `window` of
// that logical size with its frame fits the primary screen's available area. The desktop's own
// device pixel ratio is rounded to a whole number and multiplies the scale. A scale asked for
// on the command line that does not fit is kept and said on stderr; a stored one that does not
// fit gives way to the largest that does, said on stderr and once on screen (Startup_scale_note),
// and stays stored for a larger screen; a damaged stored value reads as automatic and is
// reported once the application is there.
// `fullscreen` asks for the game window to fill the screen, as [window] Fullscreen=1 does.
std::unique_ptr<QApplication> Startup_make(
    int& argc, char** argv, std::optional<int> scale, bool fullscreen, QSize window);

// The scale Startup_make chose (1 to 4), before the desktop's ratio multiplies it.
int Startup_scale();
// Whether the game window at `scale` (1 to 4) fits the primary screen as it was at the start;
// true where no screen was there to ask.
bool Startup_scale_fits(int scale);
// What the reader is to be told on screen once about the scale: a stored scale that did not fit
// and gave way to a smaller one; empty when there is nothing to say.
QString Startup_scale_note();
// Whether the game window opens filling the screen.
bool Startup_fullscreen();

// Once the QApplication is made: names, version, built-in fonts and art, the window icon, and
// the gate that keeps a key held from one window off the next (desktop/KeyGate.h).
void Startup_init();

// SPDX-License-Identifier: MIT
// The process as the player makes it: its memory policy, its names, its version, its folder.
#pragma once

#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QApplication;

// "1.20": minor and revision run together, as the version box shows them.
QString App_version();

// "1.2.0": the release, as nemori --version, the package and the manual page name it.
QString App_release_version();

// Before the QApplication is made.
void App_memory_init();

// Makes the QApplication with every window at one whole scale: `scale` when the command line
// asked for one, else the stored one ([window] Scale), automatic by default, where a `window` of
// that logical size with its frame fits the primary screen's available area. The desktop's own
// device pixel ratio is rounded to a whole number and multiplies the scale. A scale asked for
// that does not fit is kept and said on stderr; a damaged stored value reads as automatic and is
// reported once the application is there.
// `fullscreen` asks for the game window to fill the screen, as [window] Fullscreen=1 does.
std::unique_ptr<QApplication> App_make(
    int& argc, char** argv, std::optional<int> scale, bool fullscreen, QSize window);

// The scale App_make chose (1 to 4), before the desktop's ratio multiplies it.
int App_scale();
// Whether the game window opens filling the screen.
bool App_fullscreen();

// Once the QApplication is made: names, version, built-in fonts and art, the window icon, and
// the gate that keeps a key held from one window off the next (desktop/KeyGate.h).
void App_init();

// Registers the font substitutes and the built-in artwork; once, before any window is made.
// App_init does it; tests and tools that make windows without it call this.
void Toolkit_init();

// The executable's folder, without a trailing separator. Tests may point it elsewhere.
QString App_folder();
void App_folder_set(const QString& folder);

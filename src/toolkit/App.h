// SPDX-License-Identifier: MIT
// The process as the player makes it: its memory policy, its names, its version, its folder.
#pragma once

#include <QString>

// "1.20": minor and revision run together, as the version box shows them.
QString App_version();

// "1.2.0": the release, as nemori --version, the package and the manual page name it.
QString App_release_version();

// Before the QApplication is made.
void App_memory_init();

// Registers the font substitutes and the built-in artwork; once, before any window is made.
// Start-up does it; tests and tools that make windows without it call this.
void Toolkit_init();

// The executable's folder, without a trailing separator. Tests may point it elsewhere.
QString App_folder();
void App_folder_set(const QString& folder);

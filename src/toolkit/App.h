// SPDX-License-Identifier: MIT
// The process's start as the player makes it: its memory policy, its names, its version.
#pragma once

#include <QString>

// "1.20": minor and revision run together, as the version box shows them.
QString App_version();

// Before the QApplication is made.
void App_memory_init();

// Once the QApplication is made: names, version, built-in fonts and art, the window icon.
void App_init();

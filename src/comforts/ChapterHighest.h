// SPDX-License-Identifier: MIT
// The highest chapter ever reached, kept in [reader] beside the game's progress: a new game
// lowers the progress, and a reader who wants the chapter select to keep every chapter turns
// that on (Reader_keep_chapters) at any time, so it is kept whether that is on or not.
#pragma once

#include <cstdint>

extern const char* const Chapter_highest_key; // "Chapter_highest"

// The highest chapter reached, 0 to Epilogue: the stored one or the stored progress, whichever
// is higher. A damaged stored value is reported once and reads as none.
std::int16_t Chapter_highest_read();
// Keeps `chapter` as reached, with the progress it replaces: called as progress is written.
void Chapter_highest_keep(std::int16_t chapter);
// Has every progress write keep the highest chapter (state/Module1.h's hook); once at start.
void Chapter_highest_install();
// The chapters the chapter select offers: those of the progress, or every one reached when the
// reader asked for that.
std::int16_t Chapters_offered();

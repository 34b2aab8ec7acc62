// SPDX-License-Identifier: MIT
// The reader's comforts, kept in the store's group [reader] apart from the game's own: the
// optional departures, each off unless the reader turned it on, and where a closed chapter can
// be resumed. Lines read live in a file of their own (comforts/ReadLines).
#pragma once

#include "toolkit/Language.h"
#include "toolkit/SettingsGroup.h"

#include <QString>

extern const QString Reader_group; // "reader"
extern const SettingsGroup Reader_settings;

// A comfort that is on or off, stored as 1 or 0 under `key`.
struct ReaderFlag {
    const char* key;
    const char* caption; // the menu entry, in English (Tr)
};
// Holding Ctrl skips unread text as well as read text.
inline constexpr ReaderFlag Reader_skip_unread{"Skip_unread", Tr_mark("Skip unread text too")};
// Enter, Space or a click on the message box finishes a typing message at once.
inline constexpr ReaderFlag Reader_finish_typing{"Finish_typing",
    Tr_mark("Enter, Space or a click on the message box finishes a typing message")};
// The chapter select offers every chapter ever reached, not only those since the last new game.
inline constexpr ReaderFlag Reader_keep_chapters{
    "Keep_chapters", Tr_mark("The chapter select keeps every chapter ever reached")};

// Whether `flag` is on; missing reads as off, and so does a damaged value, reported once per
// key in a process.
bool Reader_flag_on(const ReaderFlag& flag);
bool Reader_flag_write(const ReaderFlag& flag, bool on);

// Reports `problem` for `key` once per process, as a damaged value of the group is: for the
// problems of the reader's own files (comforts/ReadLines).
void Reader_report_once(const QString& key, const QString& problem);

// SPDX-License-Identifier: MIT
// The per-user settings store: $XDG_CONFIG_HOME/pk_nemr/pk_nemr.ini, group [setting], string
// values. Each call opens the file afresh (nothing is cached) and every write is on disk when
// it returns, so a crash right after a chapter end keeps the progress.
#pragma once

#include <QString>

#include <optional>

QString Store_path();

// The game's own group. Additions keep their state in groups of their own beside it.
extern const QString Store_game_group; // "setting"

// The value of `key` in `group`, or nullopt when it is absent or the store cannot be read.
std::optional<QString> Store_read(const QString& key, const QString& group = Store_game_group);

// As Store_read, but the value is the text the file holds, its quotes and escapes undone, and
// never made into a Qt value. What is read before the application exists takes this way: Qt
// makes a value in the form of a stored object ("@Variant(…)") into that object, and a picture,
// an icon or a cursor cannot be made then. Such a value reads as its text, which no setting
// takes.
std::optional<QString> Store_read_text(const QString& key, const QString& group);

// Writes `key` in `group`; false (reported once per process) when the store cannot be written.
// The new store is written whole beside the old one and renamed over it, under the lock that
// every writer of the store takes.
bool Store_write(const QString& key, const QString& value, const QString& group = Store_game_group);

// Removes what a write cut short (the program killed, the power gone) left beside the store:
// the lock file and the new contents under a temporary name of nemori's own
// (".pk_nemr.ini.nemori-tmp-…", with what Qt made beside it), never renamed over the store,
// which keeps the values from before that write. Nothing else in the folder is touched (the
// reader's "pk_nemr.ini.backup" stays), and nothing while another running nemori holds the
// lock. Called once at start; silent.
void Store_tidy();

// Forgets which problems were reported, so that the next of each kind is reported again: a
// fresh start, as a test wants one.
void Store_reports_reset();

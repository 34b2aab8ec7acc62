// SPDX-License-Identifier: MIT
// The per-user settings store: $XDG_CONFIG_HOME/pk_nemr/pk_nemr.ini, group [setting], string
// values. Each call opens the file afresh (nothing is cached) and every write is on disk when
// it returns, so a crash right after a chapter end keeps the progress.
#pragma once

#include <QString>

#include <optional>

QString Store_path();

// The value of `key`, or nullopt when it is absent or the store cannot be read.
std::optional<QString> Store_read(const QString& key);

// Writes `key`; false (reported once per process) when the store cannot be written.
bool Store_write(const QString& key, const QString& value);

// Forgets which problems were reported, so that the next of each kind is reported again: a
// fresh start, as a test wants one.
void Store_reports_reset();

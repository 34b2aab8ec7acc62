// SPDX-License-Identifier: MIT
// The game's data folders and the lookup of the names its scripts use: Windows data on Linux,
// so names match whatever their case, "\" separates folders and a name may be stored on disk
// either as UTF-8 or as the original code page 932 bytes.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

struct Lookup {
    QByteArray path; // native bytes, ready for open(); empty when not found
    QString shown; // the name as reports show it, "img/back05"
    QString problem; // why the lookup failed: empty when `path` is set
    bool found() const { return problem.isEmpty(); }
};

// Finds `name` inside `folder` ("dat", "img" or "snd") of the application folder. "\\" and "/"
// separate folders, and a name starting with one is joined to the folder all the same. "." and
// ".." are resolved within the name; one that would leave the folder ("..\\x", "a\\..\\..\\x",
// a drive) is refused.
Lookup File_lookup(const QString& folder, const QString& name);

// Why `folder` cannot be read as a game folder holding a folder `sub` ("dat", found whatever
// its case, as every name is): "no such folder", "not a folder", "no dat folder". Empty when
// it can.
QString Folder_problem(const QString& folder, const QString& sub);

// Reads a whole regular file by its native path (a link is followed). Nullopt, with `problem`
// set, when it is missing, a folder, anything else that is not a regular file (a pipe, a
// device: refused at once, never waited on), unreadable or larger than `limit` bytes.
std::optional<QByteArray> File_read(
    const QByteArray& path, QString* problem, qint64 limit = qint64(256) << 20);

// Replaces the regular file at `path` (a link is followed to the regular file it names) by
// `bytes`, so that it holds either all of its old contents or all of the new ones: a temporary
// file beside it, synced, then renamed over it. A temporary that a write cut short left there
// is removed by a later write once it is an hour old. False, with `problem` set, when the folder
// is missing or not writable, the disk is full, or something that is not a regular file stands
// at `path` (it is left as it is).
bool File_write_atomic(const QString& path, const QByteArray& bytes, QString* problem);

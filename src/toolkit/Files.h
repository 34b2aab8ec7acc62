// SPDX-License-Identifier: MIT
// The game's data folders and the lookup of the names its scripts use: Windows data on Linux,
// so names match whatever their case, "\" separates folders and a name may be stored on disk
// either as UTF-8 or as the original code page 932 bytes.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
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

// The names of the folders in `folder` of the application folder ("tl"), and of its regular
// files whose names end in `suffix` (".po"), unsorted; empty when it cannot be read. Hidden
// entries are left out.
QStringList Folders_in(const QString& folder);
QStringList Files_in(const QString& folder, const QString& suffix);

// Why `folder` cannot be read as a game folder holding a folder `sub` ("dat", found whatever
// its case, as every name is): "no such folder", "not a folder", "no dat folder". Empty when
// it can.
QString Folder_problem(const QString& folder, const QString& sub);

// Reads a whole regular file by its native path (a link is followed). Nullopt, with `problem`
// set, when it is missing, a folder, anything else that is not a regular file (a pipe, a
// device: refused at once, never waited on), unreadable or larger than `limit` bytes.
std::optional<QByteArray> File_read(
    const QByteArray& path, QString* problem, qint64 limit = qint64(256) << 20);

// Asks for the untouched memory [data, data + size) to be given in large pages when it is first
// written: a buffer of tens of megabytes then costs a few faults instead of thousands. A hint;
// nothing changes where the system does not take it.
void Memory_large_pages(void* data, qsizetype size);

// What tells one version of a file from another: its size and modification time.
struct FileStamp {
    qint64 size = -1;
    QDateTime time; // UTC, to the millisecond
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the regular file at `path` (native bytes; a link is followed); nullopt when
// there is none.
std::optional<FileStamp> File_stamp(const QByteArray& path);

// Replaces the regular file at `path` (a link is followed to the regular file it names) by
// `bytes`, so that it holds either all of its old contents or all of the new ones: a temporary
// file beside it (named by File_temporary_prefix), synced, then renamed over it. A temporary
// that a write cut short left there is removed by a later write once it is an hour old; no other
// file is touched. A new file is the owner's alone. False, with `problem` set, when the folder
// is missing or not writable, the disk is full, or something that is not a regular file stands
// at `path` (it is left as it is).
bool File_write_atomic(const QString& path, const QByteArray& bytes, QString* problem);

// `path` as the bytes the system's calls take (Files' functions that take a native path).
QByteArray File_native(const QString& path);

// What stands at `path` once links are followed: nothing (or nothing that can be looked at), a
// regular file (its size in `size`), a folder, or something else (a pipe, a device, a link to
// nothing).
enum class FileKind { None, Regular, Folder, Other };
FileKind File_kind(const QString& path, qint64* size = nullptr);

// While alive, holds the lock of `path`: every FileLock of the same path, in this process or
// another, waits for it. It lives in a file beside (`path` + ".lock", removed when let go), and
// the system lets go of it however its holder ends, so a crash never leaves it held. Waits at
// most `wait_ms` for another holder. Where the folder cannot hold a lock (a file system without
// locks, a folder that cannot be written) it holds none and says it is held: what the caller
// then writes fails on its own or goes through as it would have without the lock.
class FileLock {
public:
    FileLock(const QString& path, int wait_ms);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when another holder kept it for all of `wait_ms`; `problem()` then says so.
    bool held() const { return problem_.isEmpty(); }
    const QString& problem() const { return problem_; }

private:
    QByteArray lock_path_;
    int fd_ = -1;
    QString problem_;
};

// Writes `bytes` as a new regular file at `path`, and never over anything already there (a
// file, a link, even one to nothing): Taken when something is, so the caller tries another
// name. The file appears whole or not at all where the file system allows it (Linux's unnamed
// temporary files); elsewhere a write cut short may leave a file cut short. Failed, with
// `problem` set, when the folder is missing or not writable or the disk is full.
enum class FileCreated { Written, Taken, Failed };
FileCreated File_write_new(const QString& path, const QByteArray& bytes, QString* problem);

// How File_replace makes a file that is not there yet.
enum class NewFile {
    Private, // the owner may read and write it, no one else
    Umask, // as open() makes one: 0666 less the umask, and the owner may always read and write it
};

// As File_write_atomic, but before the rename `edit` is given the temporary's path, the
// temporary holding `bytes`: it may rewrite it, and returns false, with `problem` set, to give the
// replacement up (the temporary is then removed and `path` left as it was).
bool File_replace(const QString& path, const QByteArray& bytes, NewFile made,
    const std::function<bool(const QString& temporary, QString* problem)>& edit, QString* problem);

// The start of the name of every temporary that nemori makes beside the file `name` while it
// replaces it: ".NAME.nemori-tmp-", hidden and named as no person names a file, so that what a
// write cut short left behind can be told from the reader's own files ("NAME.backup") beyond
// doubt. The six letters or digits after it are random.
QString File_temporary_prefix(const QString& name);

// SPDX-License-Identifier: MIT
#include "toolkit/Files.h"

#include "toolkit/App.h"
#include "toolkit/Parallel.h"
#include "toolkit/Text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool is_directory(const QByteArray& path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const QByteArray& path)
{
    struct stat st;
    return ::stat(path.constData(), &st) == 0;
}

// The entry of `dir` that `part` names: the exact bytes first, then any entry whose name,
// read as UTF-8 or as code page 932, equals `part` ignoring case. When `dir` cannot be read,
// `error` gets the reason.
std::optional<QByteArray> find_entry(
    const QByteArray& dir, const QString& part, int* error = nullptr)
{
    const QByteArray utf8 = part.toUtf8();
    if (exists(dir + '/' + utf8))
        return utf8;
    const std::optional<QByteArray> ansi = Cp932_encode(part);
    if (ansi && exists(dir + '/' + *ansi))
        return *ansi;

    DIR* d = ::opendir(dir.constData());
    if (!d) {
        if (error)
            *error = errno;
        return std::nullopt;
    }
    std::optional<QByteArray> match;
    while (dirent* e = ::readdir(d)) {
        const QByteArray entry(e->d_name);
        if (entry == "." || entry == "..")
            continue;
        const QString as_utf8 = QString::fromUtf8(entry);
        if (!as_utf8.contains(QChar::ReplacementCharacter)
            && as_utf8.compare(part, Qt::CaseInsensitive) == 0) {
            match = entry;
            break;
        }
        const Decoded as_ansi = Cp932_decode(entry);
        if (!as_ansi.invalid && as_ansi.text.compare(part, Qt::CaseInsensitive) == 0) {
            match = entry;
            break;
        }
    }
    ::closedir(d);
    return match;
}

} // namespace

Lookup File_lookup(const QString& folder, const QString& name)
{
    Lookup result;
    QString relative = name;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    result.shown = folder + QLatin1Char('/') + relative;

    // The original joined a name to "snd\\" and Windows resolved the result: repeated
    // separators count as one (so a leading "\\" or "/" stays inside the folder), each part
    // loses its trailing spaces and dots ("door.wav." is door.wav), "." is the folder it stands
    // in and ".." (or any run of two or more dots) the one above. Resolved so, a name that
    // climbs above its folder is refused, and so is a drive: only those would leave it.
    const bool drive = relative.size() >= 2 && relative[1] == QLatin1Char(':');
    QStringList parts;
    bool leaves = false;
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        qsizetype end = part.size();
        while (end > 0 && (part[end - 1] == QLatin1Char(' ') || part[end - 1] == QLatin1Char('.')))
            --end;
        if (end > 0) {
            parts << part.left(end);
        } else if (part.count(QLatin1Char('.')) >= 2) {
            if (parts.isEmpty()) {
                leaves = true;
                break;
            }
            parts.removeLast();
        }
    }
    if (drive || leaves) {
        result.problem = QStringLiteral("refused: the name leaves its folder");
        return result;
    }
    if (parts.isEmpty() || relative.endsWith(QLatin1Char('/'))) {
        result.problem = QStringLiteral("no file name given");
        return result;
    }

    QByteArray path = QFile::encodeName(App_folder());
    int error = 0;
    std::optional<QByteArray> part = find_entry(path, folder, &error);
    for (qsizetype i = 0; part && i < parts.size(); ++i) {
        path += '/' + *part;
        part = find_entry(path, parts[i], &error);
    }
    if (!part) {
        result.problem = error == EACCES ? QStringLiteral("permission denied")
                                         : QStringLiteral("file not found");
        return result;
    }
    path += '/' + *part;
    if (is_directory(path)) {
        result.problem = QStringLiteral("a folder stands where a file should be");
        return result;
    }
    result.path = path;
    return result;
}

QStringList Folders_in(const QString& folder)
{
    return QDir(App_folder() + QLatin1Char('/') + folder)
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

QStringList Files_in(const QString& folder, const QString& suffix)
{
    QStringList found;
    const QDir dir(App_folder() + QLatin1Char('/') + folder);
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files)) // links followed to files only
        if (file.fileName().endsWith(suffix, Qt::CaseInsensitive))
            found << file.fileName();
    return found;
}

QString Folder_problem(const QString& folder, const QString& sub)
{
    const QByteArray path = QFile::encodeName(folder);
    if (!exists(path))
        return QStringLiteral("no such folder");
    if (!is_directory(path))
        return QStringLiteral("not a folder");
    const std::optional<QByteArray> found = find_entry(path, sub);
    if (!found || !is_directory(path + '/' + *found))
        return QStringLiteral("no %1 folder").arg(sub);
    return {};
}

void Memory_large_pages(void* data, qsizetype size)
{
    // Only whole large pages inside the range can be given so.
    constexpr std::uintptr_t Large = std::uintptr_t(2) << 20;
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(data) + Large - 1) & ~(Large - 1);
    const std::uintptr_t to
        = (reinterpret_cast<std::uintptr_t>(data) + std::uintptr_t(size)) & ~(Large - 1);
    if (size > 0 && to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

std::optional<QByteArray> File_read(const QByteArray& path, QString* problem, qint64 limit)
{
    auto fail = [problem](QString why) -> std::optional<QByteArray> {
        if (problem)
            *problem = std::move(why);
        return std::nullopt;
    };
    // Without O_NONBLOCK, opening a named pipe waits for a writer that may never come; a
    // regular file reads the same either way.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail(errno == ENOENT ? QStringLiteral("file not found")
                                    : QString::fromLocal8Bit(std::strerror(errno)));
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        // A device or a pipe never ends, or ends when someone else decides.
        return fail(folder ? QStringLiteral("a folder stands where a file should be")
                           : QStringLiteral("not a regular file"));
    }
    if (st.st_size > limit) {
        ::close(fd);
        return fail(QStringLiteral("file too large"));
    }
    // Straight into a buffer of the file's size, no copy through one of our own; a large file in
    // pieces on threads at once, which share the cost of mapping the buffer's pages. A file that
    // changes meanwhile is read again from its start, as it is then.
    const qsizetype size = qsizetype(st.st_size);
    QByteArray bytes(size, Qt::Uninitialized);
    Memory_large_pages(bytes.data(), size);
    const auto read_at = [fd](char* to, qsizetype length, qsizetype at) -> qsizetype {
        qsizetype done = 0;
        while (done < length) {
            const ssize_t n = ::pread(fd, to + done, size_t(length - done), off_t(at + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -errno;
            if (n == 0)
                break;
            done += n;
        }
        return done;
    };
    constexpr qsizetype Piece = qsizetype(4) << 20;
    const qsizetype pieces = std::clamp<qsizetype>(size / Piece, 1, 4);
    char* const data = bytes.data(); // taken once: the pieces must not each detach it
    const std::vector<qsizetype> got = Parallel_run(size_t(pieces), [&](size_t piece) {
        const qsizetype k = qsizetype(piece), from = size * k / pieces;
        return read_at(data + from, size * (k + 1) / pieces - from, from);
    });
    qsizetype at = size; // where the rest, if the file grew, is read from
    for (qsizetype k = 0; k < pieces; ++k) {
        if (got[size_t(k)] < 0) {
            ::close(fd);
            return fail(QString::fromLocal8Bit(std::strerror(int(-got[size_t(k)]))));
        }
        if (got[size_t(k)] < size * (k + 1) / pieces - size * k / pieces)
            at = 0; // it shrank
    }
    if (at == 0)
        bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, off_t(at));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return fail(QString::fromLocal8Bit(std::strerror(error)));
        }
        if (n == 0)
            break;
        if (bytes.size() + n > limit) {
            ::close(fd);
            return fail(QStringLiteral("file too large"));
        }
        bytes.append(buffer, n);
        at += n;
    }
    ::close(fd);
    return bytes;
}

std::optional<FileStamp> File_stamp(const QByteArray& path)
{
    const QFileInfo info(QFile::decodeName(path));
    if (!info.isFile())
        return std::nullopt;
    // To the millisecond, as the stamp is written.
    const qint64 ms = info.lastModified().toMSecsSinceEpoch();
    return FileStamp{info.size(), QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)};
}

namespace {

const QLatin1String Temporary_mark(".nemori-tmp-");

// A temporary of File_temporary_prefix(name): the prefix and six ASCII letters or digits.
bool is_temporary_of(const QString& entry, const QString& name)
{
    const QString prefix = File_temporary_prefix(name);
    if (entry.size() != prefix.size() + 6 || !entry.startsWith(prefix))
        return false;
    for (const QChar c : QStringView(entry).sliced(prefix.size()))
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    return true;
}

// Another process may be writing one now: only those an hour old are surely abandoned.
void temporaries_tidy(const QString& path)
{
    const QFileInfo file(path);
    const QDir folder = file.absoluteDir();
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    const QFileInfoList entries
        = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries)
        if (is_temporary_of(entry.fileName(), file.fileName()) && entry.lastModified() < old)
            QFile::remove(entry.filePath());
}

// Makes a new temporary beside `path` (native bytes) by the name File_temporary_prefix gives,
// with `mode` less the umask; its path goes to `temporary`. -1, errno set, when none can be made.
int temporary_make(const QByteArray& path, mode_t mode, QByteArray* temporary)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = path.left(slash + 1);
    const QByteArray prefix
        = folder + QFile::encodeName(File_temporary_prefix(QFile::decodeName(path.mid(slash + 1))));
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = prefix;
        for (int i = 0; i < 6; ++i)
            name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            *temporary = name;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

// Writes all of `bytes`, not synced.
bool write_bytes(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

QString File_temporary_prefix(const QString& name)
{
    return QLatin1Char('.') + name + Temporary_mark;
}

bool File_write_atomic(const QString& path, const QByteArray& bytes, QString* problem)
{
    return File_replace(path, bytes, NewFile::Private, {}, problem);
}

bool File_replace(const QString& path_in, const QByteArray& bytes, NewFile made,
    const std::function<bool(const QString& temporary, QString* problem)>& edit, QString* problem)
{
    auto fail = [problem](QString why) {
        if (problem)
            *problem = std::move(why);
        return false;
    };
    const auto error_text = [](int error) { return QString::fromLocal8Bit(std::strerror(error)); };
    QByteArray path = QFile::encodeName(path_in);
    std::optional<mode_t> mode; // the file's own, when there is one
    struct stat st;
    if (::stat(path.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return fail(QStringLiteral("a folder stands where a file should be"));
        if (!S_ISREG(st.st_mode))
            return fail(QStringLiteral("not a regular file"));
        mode = st.st_mode & 07777;
        // The rename replaces the file a link names, not the link.
        if (char* real = ::realpath(path.constData(), nullptr)) {
            path = real;
            ::free(real);
        }
    } else if (errno != ENOENT) {
        return fail(error_text(errno));
    } else if (::lstat(path.constData(), &st) == 0) {
        return fail(QStringLiteral("a link to nothing"));
    }
    temporaries_tidy(QFile::decodeName(path));

    QByteArray temporary;
    const int fd = temporary_make(path, made == NewFile::Private ? 0600 : 0666, &temporary);
    if (fd < 0)
        return fail(error_text(errno));
    const auto abandon = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return fail(error_text(error));
    };
    if (mode) {
        ::fchmod(fd, *mode);
    } else if (::fstat(fd, &st) == 0) {
        ::fchmod(fd, made == NewFile::Private ? 0600 : (st.st_mode & 07777) | 0600);
    }
    // What `edit` makes is synced once it is done, not the bytes it starts from.
    if (!write_bytes(fd, bytes) || (!edit && ::fsync(fd) != 0))
        return abandon(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return fail(error_text(error));
    }
    if (edit) {
        QString why;
        if (!edit(QFile::decodeName(temporary), &why)) {
            ::unlink(temporary.constData());
            return fail(why);
        }
        const int edited = ::open(temporary.constData(), O_RDONLY | O_CLOEXEC);
        const bool synced = edited >= 0 && ::fsync(edited) == 0;
        const int error = errno;
        if (edited >= 0)
            ::close(edited);
        if (!synced) {
            ::unlink(temporary.constData());
            return fail(error_text(error));
        }
    }
    if (::rename(temporary.constData(), path.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return fail(error_text(error));
    }
    // The rename itself is on disk once the folder is.
    const QByteArray folder = path.left(path.lastIndexOf('/') + 1);
    const int dir
        = ::open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

QByteArray File_native(const QString& path)
{
    return QFile::encodeName(path);
}

FileKind File_kind(const QString& path, qint64* size)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::stat(native.constData(), &st) != 0)
        return ::lstat(native.constData(), &st) == 0 ? FileKind::Other : FileKind::None;
    if (S_ISDIR(st.st_mode))
        return FileKind::Folder;
    if (!S_ISREG(st.st_mode))
        return FileKind::Other;
    if (size)
        *size = st.st_size;
    return FileKind::Regular;
}

FileLock::FileLock(const QString& path, int wait_ms)
    : lock_path_(QFile::encodeName(path) + ".lock")
{
    timespec start{};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    const auto waited_ms = [&start] {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        return (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
    };
    for (;;) {
        const int fd = ::open(
            lock_path_.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0)
            return; // no lock to be had here: the caller goes on unlocked
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error != EWOULDBLOCK && error != EINTR)
                return; // the file system keeps no locks
            if (waited_ms() >= wait_ms) {
                problem_ = QStringLiteral("another nemori has held them for over %1 s")
                               .arg(wait_ms / 1000.0);
                return;
            }
            const timespec pause{0, 5 * 1000 * 1000};
            ::nanosleep(&pause, nullptr);
            continue;
        }
        // The holder before removed the file as it let go: a lock on the removed file keeps no
        // one out, so it is taken again on the file now there.
        struct stat held, named;
        if (::fstat(fd, &held) == 0 && ::stat(lock_path_.constData(), &named) == 0
            && held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            fd_ = fd;
            return;
        }
        ::close(fd);
    }
}

FileLock::~FileLock()
{
    if (fd_ < 0)
        return;
    // Removed while still held, so that whoever opened it meanwhile sees it gone and opens anew.
    ::unlink(lock_path_.constData());
    ::close(fd_);
}

namespace {

// Writes all of `bytes` and syncs them.
bool write_all(int fd, const QByteArray& bytes)
{
    return write_bytes(fd, bytes) && ::fsync(fd) == 0;
}

} // namespace

FileCreated File_write_new(const QString& path_in, const QByteArray& bytes, QString* problem)
{
    const auto fail = [problem](int error) {
        if (problem)
            *problem = QString::fromLocal8Bit(std::strerror(error));
        return FileCreated::Failed;
    };
    const QByteArray path = QFile::encodeName(path_in);
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder
        = slash < 0 ? QByteArray(".") : path.left(std::max<qsizetype>(slash, 1));

    // Written unnamed, then given its name by a link, which fails rather than replace anything:
    // no one ever sees it half written, and two writers never take the same name.
    const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0) {
        if (!write_all(fd, bytes)) {
            const int error = errno;
            ::close(fd);
            return fail(error);
        }
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        const int linked
            = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW);
        const int error = errno;
        ::close(fd);
        if (linked == 0) {
            const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (dir >= 0) {
                ::fsync(dir);
                ::close(dir);
            }
            return FileCreated::Written;
        }
        if (error == EEXIST)
            return FileCreated::Taken;
        if (error != ENOENT && error != EPERM && error != EOPNOTSUPP && error != EXDEV)
            return fail(error); // ENOENT: no /proc; the others: no links here
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        return fail(errno); // EISDIR and EINVAL: a kernel or a C library without O_TMPFILE
    }

    // Without unnamed files: made under its own name, which no one else can have taken.
    const int named
        = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (named < 0)
        return errno == EEXIST ? FileCreated::Taken : fail(errno);
    if (!write_all(named, bytes)) {
        const int error = errno;
        ::close(named);
        ::unlink(path.constData());
        return fail(error);
    }
    if (::close(named) != 0) {
        const int error = errno;
        ::unlink(path.constData());
        return fail(error);
    }
    return FileCreated::Written;
}

// SPDX-License-Identifier: MIT
#include "toolkit/Store.h"

#include "toolkit/Files.h"
#include "toolkit/IniText.h"
#include "toolkit/Report.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The game writes six short values: a file larger than this is not its, and each write would
// read and rewrite all of it.
constexpr qint64 Size_limit = qint64(1) << 20;

// Each kind of problem is reported once per process, not once per key or window.
bool read_said = false;
bool write_said = false;

constexpr int Lock_wait_ms = 3000;

void report_once(bool& said, const QString& text)
{
    if (said)
        return;
    said = true;
    Report(text);
}

// A temporary of the store's own writes (Store_write), or one that Qt made beside it while
// it rewrote that temporary: a name that begins as File_temporary_prefix says.
bool is_temporary_of(const QString& name, const QString& store)
{
    return name.startsWith(File_temporary_prefix(store));
}

// Qt keeps what it read of a settings file and reads the file again only when its size or its
// modification time (to the millisecond) has changed. A store renamed into place within the
// clock's tick of the one before, at the same size, would go on being read as that one: the
// new one's time is put after the old one's.
void time_after(const QByteArray& file, const QByteArray& before)
{
    struct stat old, now;
    if (::stat(before.constData(), &old) != 0 || ::stat(file.constData(), &now) != 0)
        return;
    const auto ms = [](const timespec& t) { return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000; };
    if (ms(now.st_mtim) > ms(old.st_mtim))
        return;
    const qint64 next = ms(old.st_mtim) + 1;
    timespec times[2];
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(next / 1000);
    times[1].tv_nsec = long(next % 1000) * 1000000;
    ::utimensat(AT_FDCWD, file.constData(), times, 0);
}

// Takes the QLockFile at `path` without waiting, or nullptr when someone alive holds it. Qt
// breaks a lock whose process is gone by the pid, name and host written in it; a lock left
// empty or cut short, by a process killed between making and filling it, says nothing, so it
// is broken here when no one holds it: a holder keeps an flock on its lock file. One made a
// moment ago may be another nemori's between making it and taking its flock: it is left alone.
std::unique_ptr<QLockFile> take_lock(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(path);
    if (lock->tryLock(0))
        return lock;
    qint64 pid = 0;
    QString host, app;
    if (lock->error() != QLockFile::LockFailedError || lock->getLockInfo(&pid, &host, &app))
        return nullptr;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return nullptr;
    struct stat st;
    const bool settled = ::fstat(fd, &st) == 0 && std::time(nullptr) - st.st_mtime >= 2;
    const bool unheld = settled && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (unheld)
        QFile::remove(path); // under the flock, so no one takes it meanwhile
    ::close(fd);
    return unheld && lock->tryLock(0) ? std::move(lock) : nullptr;
}

// Why the store at `path` is no file the settings can live in: something that is not a regular
// file once links are followed (a folder, a pipe that would never end, a device). Empty when
// it is one or is not there yet.
QString not_a_store(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {};
    if (!info.exists())
        return QStringLiteral("a link to nothing");
    return info.isFile() ? QString() : QStringLiteral("not a regular file");
}

// What makes the store's `bytes` no settings file at all, so that they are kept aside rather
// than written over: a NUL byte (a file zeroed by a crash, a binary put in its place) or bytes
// that are not UTF-8. Qt writes neither, and a save over them would lose what they hold. Empty
// when the bytes are text.
QString damage_of(const QByteArray& bytes)
{
    if (bytes.contains('\0'))
        return QStringLiteral("not text");
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(bytes);
    return utf8.hasError() ? QStringLiteral("not text") : QString();
}

void damage_report(const QString& path, const QString& damage)
{
    report_once(read_said,
        QStringLiteral("%1: the settings are damaged (%2); the defaults are used, and the next "
                       "save keeps the file as %3.bad")
            .arg(QDir::toNativeSeparators(path), damage, QFileInfo(path).fileName()));
}

void format_report(const QString& path)
{
    report_once(read_said,
        QStringLiteral("%1: the settings are damaged; what cannot be read takes its default")
            .arg(QDir::toNativeSeparators(path)));
}

// The store's bytes, for a read: nullopt when there is no store, and when it cannot be read or
// is damaged, which is reported once.
std::optional<QByteArray> store_bytes(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    const auto cannot_read = [&]() -> std::optional<QByteArray> {
        report_once(read_said,
            QStringLiteral("%1: cannot read the settings; using the defaults")
                .arg(QDir::toNativeSeparators(path)));
        return std::nullopt;
    };
    if (!not_a_store(path).isEmpty() || !info.isReadable())
        return cannot_read();
    if (info.size() > Size_limit) {
        damage_report(path, QStringLiteral("over 1 MB"));
        return std::nullopt;
    }
    QString problem;
    std::optional<QByteArray> bytes = File_read(QFile::encodeName(path), &problem, Size_limit);
    if (!bytes)
        return cannot_read();
    if (const QString damage = damage_of(*bytes); !damage.isEmpty()) {
        damage_report(path, damage);
        return std::nullopt;
    }
    return bytes;
}

} // namespace

const QString Store_game_group = QStringLiteral("setting");

QString Store_path()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/pk_nemr/pk_nemr.ini");
}

void Store_reports_reset()
{
    read_said = write_said = false;
}

std::optional<QString> Store_read(const QString& key, const QString& group)
{
    const QString path = Store_path();
    if (!store_bytes(path))
        return std::nullopt;
    QSettings settings(path, QSettings::IniFormat);
    // Qt keeps what it could parse, and only the first reader of a file sees the error, so
    // every read takes what is there, the same each time. Only a format error is damage: Qt
    // also answers an access error to the read that follows a write that failed.
    if (settings.status() == QSettings::FormatError)
        format_report(path);
    const QVariant value = settings.value(group + QLatin1Char('/') + key);
    if (!value.isValid())
        return std::nullopt;
    // A hand-edited value with an unquoted comma reads as a list; keep it as one text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

std::optional<QString> Store_read_text(const QString& key, const QString& group)
{
    const QString path = Store_path();
    const std::optional<QByteArray> bytes = store_bytes(path);
    if (!bytes)
        return std::nullopt;
    const IniValue value = Ini_value(*bytes, group, key);
    if (!value.well_formed)
        format_report(path);
    return value.text;
}

bool Store_write(const QString& key, const QString& value, const QString& group)
{
    bool& said = write_said;
    const QString path = Store_path();
    const auto refuse = [&](const QString& why) {
        report_once(said,
            QStringLiteral("%1: cannot save the settings (%2); progress and options will not be "
                           "kept")
                .arg(QDir::toNativeSeparators(path), why));
        return false;
    };
    // What reading refuses is not written either: the write would replace a device or a pipe
    // by a file, or wait on it.
    const QString refused = not_a_store(path);
    if (!refused.isEmpty())
        return refuse(refused);
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The lock that Qt takes to write a settings file, held from the read of the store to the
    // rename of the new one, so that no write of another nemori is lost between them; and while
    // it is held no temporary of the store is abandoned (Store_tidy).
    // A holder takes it for a moment; one that keeps it (a nemori stopped in a terminal) must
    // not freeze this window, so the write is given up after a while and said.
    QLockFile lock(path + QStringLiteral(".lock"));
    if (!lock.tryLock(Lock_wait_ms))
        return refuse(lock.error() == QLockFile::PermissionError
                ? QString::fromLocal8Bit(std::strerror(EACCES))
                : lock.error() == QLockFile::LockFailedError
                ? QStringLiteral("another nemori holds its lock")
                : QStringLiteral("its lock cannot be taken"));
    QByteArray bytes;
    if (QFileInfo::exists(path)) {
        // A damaged store is kept as it was found, for the reader to look at, and the new one
        // starts empty.
        QString damage;
        if (QFileInfo(path).size() > Size_limit) {
            damage = QStringLiteral("over 1 MB");
        } else {
            QString problem;
            const std::optional<QByteArray> read
                = File_read(QFile::encodeName(path), &problem, Size_limit);
            if (!read)
                return refuse(problem);
            damage = damage_of(*read);
            if (damage.isEmpty())
                bytes = *read;
        }
        if (!damage.isEmpty()) {
            damage_report(path, damage);
            const QString kept = path + QStringLiteral(".bad");
            QFile::remove(kept);
            if (!QFile::rename(path, kept))
                return refuse(QStringLiteral("it is %1 and cannot be moved aside").arg(damage));
        }
    }
    // Qt writes the new settings into a copy of the store, by a name of nemori's own, which then
    // replaces the store: a write cut short leaves only names that Store_tidy can tell apart.
    const QByteArray store = QFile::encodeName(path);
    const auto edit = [&](const QString& temporary, QString* problem) {
        QSettings settings(temporary, QSettings::IniFormat);
        settings.setValue(group + QLatin1Char('/') + key, value);
        settings.sync();
        // A format error is the old file's, which the write replaces; only access fails it.
        if (settings.status() == QSettings::AccessError) {
            *problem = QStringLiteral("it cannot be written");
            return false;
        }
        time_after(QFile::encodeName(temporary), store);
        return true;
    };
    QString problem;
    if (!File_replace(path, bytes, NewFile::Umask, edit, &problem))
        return refuse(problem);
    return true;
}

void Store_tidy()
{
    const QFileInfo store(Store_path());
    const QDir folder = store.absoluteDir();
    const QString lock_name = store.fileName() + QStringLiteral(".lock");
    // Qt makes this one while it breaks a stale lock; one left empty keeps the lock unbroken.
    const QString breaking_name = lock_name + QStringLiteral(".rmlock");
    const auto temporaries = [&] {
        QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        names.removeIf(
            [&](const QString& name) { return !is_temporary_of(name, store.fileName()); });
        return names;
    };
    const bool locks_left = QFileInfo(folder.filePath(lock_name)).isFile()
        || QFileInfo(folder.filePath(breaking_name)).isFile();
    if (!locks_left && temporaries().isEmpty())
        return; // the usual start: no lock taken, nothing written

    if (QFileInfo::exists(folder.filePath(breaking_name))) {
        if (!take_lock(folder.filePath(breaking_name)))
            return;
    }
    // Every write takes the lock before it makes its temporary and renames it before it lets
    // go, so while the lock is held here every temporary is one that was never renamed.
    const std::unique_ptr<QLockFile> lock = take_lock(folder.filePath(lock_name));
    if (!lock)
        return;
    for (const QString& name : temporaries())
        QFile::remove(folder.filePath(name));
}

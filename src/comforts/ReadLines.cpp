// SPDX-License-Identifier: MIT
#include "comforts/ReadLines.h"

#include "comforts/ReaderFlags.h"
#include "toolkit/Files.h"
#include "toolkit/Language.h"

#include <QDir>
#include <QSet>

#include <algorithm>
#include <climits>

namespace {

const QByteArray Header = "nemori read lines 1";
const QByteArray Footer = "end";
// Ranges of lines stay far below this even for the largest chapter: a bigger file is not one
// nemori wrote.
constexpr qint64 Size_limit = qint64(8) << 20;
// Copies and edited versions of one chapter kept, the ones used last.
constexpr int Versions_per_name = 8;
// Six chapters in a few versions each: a file naming more is not one nemori wrote, and each
// chapter opened looks through them all.
constexpr int Versions_limit = 1000;
// Saving waits this long for another nemori saving at the same moment; on a disk that slow the
// lines stay to be saved at the next save.
constexpr int Lock_wait_ms = 10000;

const QString Load_key = QStringLiteral("read-lines");
const QString Save_key = QStringLiteral("read-lines saving");

QString shown_path()
{
    return QDir::toNativeSeparators(Read_lines_path());
}

std::optional<int> line_number(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    qint64 n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > INT_MAX)
        return std::nullopt;
    return int(n);
}

bool is_digest(QByteArrayView text)
{
    if (text.size() != 16)
        return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

} // namespace

QString Read_lines_path()
{
    // Found as the store finds its folder: Qt's own lookup, in its test mode, would put it in
    // the home folder whatever XDG_DATA_HOME says.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/nemori/read-lines");
}

ReadLines::Version* ReadLines::find(const QString& name, const QByteArray& digest)
{
    for (Version& v : versions_)
        if (v.name == name && v.digest == digest)
            return &v;
    return nullptr;
}

void ReadLines::chapter_set(const QString& name, const QByteArray& digest)
{
    Version* found = find(name, digest);
    Version used = found ? std::move(*found) : Version{name, digest, {}};
    if (found)
        versions_.erase(versions_.begin() + (found - versions_.data()));
    versions_.insert(versions_.begin(), std::move(used));
    current_ = true;
}

bool ReadLines::contains(int line) const
{
    if (!current_)
        return false;
    const std::map<int, int>& ranges = versions_.front().ranges;
    auto it = ranges.upper_bound(line);
    if (it == ranges.begin())
        return false;
    --it;
    return line <= it->second;
}

bool ReadLines::chapter_read() const
{
    return current_ && !versions_.front().ranges.empty();
}

void ReadLines::insert(int line)
{
    if (!current_ || line < 1 || contains(line))
        return;
    range_add(versions_.front().ranges, line, line);
    changed_ = true;
}

void ReadLines::range_add(std::map<int, int>& ranges, int first, int last)
{
    // Joins the ranges it touches or overlaps into one.
    auto it = ranges.upper_bound(first);
    if (it != ranges.begin()) {
        auto before = std::prev(it);
        if (qint64(before->second) + 1 >= first) {
            first = before->first;
            last = std::max(last, before->second);
            it = ranges.erase(before);
        }
    }
    while (it != ranges.end() && qint64(it->first) <= qint64(last) + 1) {
        last = std::max(last, it->second);
        it = ranges.erase(it);
    }
    ranges.emplace(first, last);
}

void ReadLines::merge(const ReadLines& other)
{
    for (const Version& theirs : other.versions_) {
        if (Version* mine = find(theirs.name, theirs.digest)) {
            for (const auto& [first, last] : theirs.ranges)
                range_add(mine->ranges, first, last);
        } else {
            versions_.push_back(theirs);
        }
    }
}

QByteArray ReadLines::text() const
{
    // Read back, the file is refused past Size_limit or Versions_limit, and with it every line
    // it holds: what would pass them is left out instead, the versions used longest ago first.
    // The version used last is always kept, as much of it as fits from its first lines on.
    QByteArray out = Header + '\n';
    const qsizetype room = Size_limit - (Footer.size() + 1);
    std::map<QString, int> kept; // versions written, by name
    int written = 0;
    for (const Version& v : versions_) {
        if (v.ranges.empty() || kept[v.name]++ >= Versions_per_name)
            continue;
        if (written == Versions_limit)
            break;
        const qsizetype before = out.size();
        out += v.name.toUtf8() + ' ' + v.digest + ' ';
        bool first = true;
        bool whole = true;
        for (const auto& [from, to] : v.ranges) {
            QByteArray range = QByteArray::number(from);
            if (to != from)
                range += '-' + QByteArray::number(to);
            if (out.size() + (first ? 0 : 1) + range.size() + 1 > room) {
                whole = false;
                break;
            }
            if (!first)
                out += ',';
            first = false;
            out += range;
        }
        if (!whole && (written > 0 || first)) {
            out.truncate(before);
            break;
        }
        out += '\n';
        ++written;
        if (!whole)
            break;
    }
    return out + Footer + '\n';
}

std::optional<ReadLines> ReadLines::Parse(const QByteArray& text, QString* problem)
{
    const auto fail = [problem](int line, const QString& why) -> std::optional<ReadLines> {
        if (problem)
            *problem = Tr("line %1: %2").arg(line).arg(why);
        return std::nullopt;
    };
    QList<QByteArray> lines = text.split('\n');
    if (lines.first() != Header)
        return fail(
            1, (Header + '\n').startsWith(text) ? Tr("cut short") : Tr("not a file of lines read"));
    if (!lines.last().isEmpty())
        return fail(int(lines.size()), Tr("cut short"));
    lines.removeLast();
    if (lines.size() < 2 || lines.last() != Footer)
        return fail(int(lines.size()) + 1, Tr("cut short"));
    if (lines.size() - 2 > Versions_limit)
        return fail(Versions_limit + 2, Tr("more chapters than nemori keeps"));
    ReadLines result;
    QSet<QByteArray> seen; // name and digest
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const int at = int(i) + 1;
        const QList<QByteArray> fields = lines[i].split(' ');
        if (fields.size() != 3)
            return fail(at, Tr("not a chapter, a digest and lines"));
        const QString name = QString::fromUtf8(fields[0]);
        if (name.isEmpty() || name.size() > 255 || name.contains(QChar::ReplacementCharacter)
            || std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 32; }))
            return fail(at, Tr("not a chapter name"));
        if (!is_digest(fields[1]))
            return fail(at, Tr("not a digest"));
        const QByteArray key = fields[0] + ' ' + fields[1];
        if (seen.contains(key))
            return fail(at, Tr("the chapter is there twice"));
        seen.insert(key);
        Version version{name, fields[1], {}};
        qint64 previous = 0;
        for (const QByteArray& range : fields[2].split(',')) {
            const qsizetype dash = range.indexOf('-');
            const std::optional<int> first
                = line_number(QByteArrayView(range).first(dash < 0 ? range.size() : dash));
            const std::optional<int> last
                = dash < 0 ? first : line_number(QByteArrayView(range).sliced(dash + 1));
            if (!first || !last || *last < *first || *first <= previous)
                return fail(at, Tr("not lines in order"));
            previous = *last;
            range_add(version.ranges, *first, *last);
        }
        result.versions_.push_back(std::move(version));
    }
    return result;
}

QString ReadLines::read_file()
{
    const QString path = Read_lines_path();
    qint64 size = 0;
    const FileKind kind = File_kind(path, &size);
    if (kind == FileKind::None)
        return {};
    if (kind != FileKind::Regular) {
        file_refused_ = true;
        return Tr("%1: not a regular file; the lines read are not kept").arg(shown_path());
    }
    QString problem;
    std::optional<QByteArray> bytes;
    if (size > Size_limit)
        problem = Tr("over 8 MB");
    else
        bytes = File_read(File_native(path), &problem, Size_limit);
    if (!bytes && size <= Size_limit) {
        file_refused_ = true; // it may be fine, only unreadable now: never written over
        return Tr("%1: cannot read the lines read (%2); they are not kept")
            .arg(shown_path(), problem);
    }
    std::optional<ReadLines> stored = bytes ? Parse(*bytes, &problem) : std::nullopt;
    if (!stored)
        return QStringLiteral("%1: the lines read are damaged (%2); they are ignored, and the "
                              "next save writes them anew")
            .arg(shown_path(), problem);
    merge(*stored);
    return {};
}

void ReadLines::load()
{
    const QString problem = read_file();
    if (!problem.isEmpty())
        Reader_report_once(Load_key, problem);
}

void ReadLines::save()
{
    if (!changed_ || file_refused_)
        return;
    const QString path = Read_lines_path();
    QString problem;
    QString damage; // of the file found, told once the lock is let go: its box waits for a click
    if (!QDir().mkpath(QDir::cleanPath(path + QStringLiteral("/.."))))
        problem = Tr("cannot make its folder");
    bool refused = false;
    if (problem.isEmpty()) {
        // Another nemori saving between the read below and the rename over the file would
        // lose what this one adds, or this one what it adds: the lock keeps the two apart.
        const FileLock lock(path, Lock_wait_ms);
        if (!lock.held()) {
            problem = lock.problem();
        } else {
            // What another nemori wrote meanwhile is kept beside ours.
            ReadLines now;
            damage = now.read_file();
            refused = now.file_refused_;
            if (!refused) {
                merge(now);
                if (File_write_atomic(path, text(), &problem))
                    problem.clear();
            }
        }
    }
    if (!damage.isEmpty())
        Reader_report_once(Load_key, damage);
    if (refused)
        return;
    if (!problem.isEmpty()) {
        Reader_report_once(
            Save_key, Tr("%1: cannot save the lines read (%2)").arg(shown_path(), problem));
        return;
    }
    changed_ = false;
}

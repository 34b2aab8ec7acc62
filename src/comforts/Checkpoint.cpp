// SPDX-License-Identifier: MIT
#include "comforts/Checkpoint.h"

#include "comforts/ReaderFlags.h"
#include "player/GameData.h"
#include "player/Runner.h"
#include "player/Script.h"
#include "state/Module1.h"
#include "toolkit/ChapterFile.h"
#include "toolkit/Files.h"
#include "toolkit/Language.h"
#include "toolkit/Report.h"
#include "toolkit/Text.h"

#include <QDir>

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

namespace {

// The first line of every checkpoint file; a later format gets another number.
const QByteArray Magic = "nemori checkpoint 1";

// Percent encoding escapes line breaks, commas and "=", so an encoded text stays on its own header
// line and can be an item of a comma-separated list.
QByteArray encoded(const QString& text)
{
    return text.toUtf8().toPercentEncoding();
}

// The commas between items are the only bare ones, since encoded() escapes those inside a line;
// decoded_list can therefore split on them before it decodes.
QByteArray encoded(const QStringList& lines)
{
    QByteArrayList parts;
    for (const QString& line : lines)
        parts << encoded(line);
    return parts.join(',');
}

// Only what the program writes: percent escapes of UTF-8, nothing else undecoded.
std::optional<QString> decoded(const QByteArray& field)
{
    // Spaces, control characters and bytes from 0x7f up never come out of encoded(), so a field
    // holding one was not written by it.
    for (const char c : field)
        if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f)
            return std::nullopt;
    const QByteArray bytes = QByteArray::fromPercentEncoding(field);
    QString text = QString::fromUtf8(bytes);
    // fromUtf8 puts U+FFFD in place of malformed bytes, so encoding the result again shows the
    // damage: %FF decodes to U+FFFD, which encodes as three other bytes.
    if (text.toUtf8() != bytes)
        return std::nullopt; // not UTF-8
    return text;
}

// Undoes encoded() for a list. One undecodable item refuses the whole list, and more than `limit`
// items are refused before any is decoded.
std::optional<QStringList> decoded_list(const QByteArray& field, int limit)
{
    QStringList lines;
    // Splitting an empty field would give one empty item, where no lines are meant.
    if (field.isEmpty())
        return lines;
    const QByteArrayList parts = field.split(',');
    if (parts.size() > limit)
        return std::nullopt;
    for (const QByteArray& part : parts) {
        const std::optional<QString> line = decoded(part);
        if (!line)
            return std::nullopt;
        lines << *line;
    }
    return lines;
}

// Reads a decimal in the one spelling QByteArray::number gives it: "0" and "12" pass, while "",
// "012", "+5" and "-1" do not. The range includes both ends.
std::optional<qint64> number(const QByteArray& text, qint64 low, qint64 high)
{
    // Eighteen digits always fit a qint64, so the conversion below cannot overflow.
    if (text.isEmpty() || text.size() > 18 || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    for (const char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    const qint64 value = text.toLongLong();
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// The header keys, each required exactly once by Checkpoint_parse, in any order. This list and the
// fields written by Checkpoint_bytes must change together: a key in only one of them makes every
// newly written file unreadable. A key added to both still refuses the files written before it, so
// the number in Magic has to change as well.
const QStringList Keys = {"chapter", "line", "replay", "name", "digest", "message", "before",
    "after", "speaker", "first", "caption", "date", "note", "picture"};

} // namespace

QString Checkpoint_caption(int chapter)
{
    if (chapter == 0)
        return QStringLiteral("Prologue");
    if (chapter == Epilogue)
        return QStringLiteral("Epilogue");
    return QStringLiteral("Chapter %1").arg(chapter);
}

QString Checkpoint_caption_shown(int chapter)
{
    if (chapter == 0)
        return Tr("Prologue");
    if (chapter == Epilogue)
        return Tr("Epilogue");
    return Tr("Chapter %1").arg(chapter);
}

// Writes the Magic line, one key=value line per field, a blank line and then the raw picture. No
// header line is empty, since each starts with its key, so the first blank line marks where the
// picture starts, whatever bytes that holds.
QByteArray Checkpoint_bytes(const Checkpoint& point)
{
    QByteArray out = Magic + '\n';
    const auto field = [&out](const char* key, const QByteArray& value) {
        out += key;
        out += '=';
        out += value;
        out += '\n';
    };
    field("chapter", QByteArray::number(point.chapter));
    field("line", QByteArray::number(point.line));
    field("replay", QByteArray::number(point.replay));
    field("name", encoded(point.name));
    field("digest", point.digest);
    field("message", encoded(point.message));
    field("before", encoded(point.before));
    field("after", encoded(point.after));
    field("speaker", encoded(point.speaker));
    field("first", encoded(point.first));
    field("caption", encoded(point.caption));
    // A UTC date in this format ends in "Z", which Checkpoint_parse insists on, and it drops the
    // milliseconds; a date with a fraction of a second would not compare equal after reading back.
    field("date", point.date.toUTC().toString(Qt::ISODate).toLatin1());
    field("note", encoded(point.note));
    field("picture", QByteArray::number(point.picture.size()));
    out += '\n';
    out += point.picture;
    return out;
}

// Checks the header's shape first, then each value, then the picture's length, and stops at the
// first failure. `problem` is written only on refusal, so a caller must not take it as the sign of
// failure.
std::optional<Checkpoint> Checkpoint_parse(const QByteArray& bytes, QString* problem)
{
    const auto refuse = [problem](const QString& why) -> std::optional<Checkpoint> {
        *problem = why;
        return std::nullopt;
    };
    if (!bytes.startsWith(Magic + '\n'))
        return refuse(Tr("not a checkpoint of this program"));
    // The first blank line ends the header; later ones belong to the picture.
    const qsizetype end = bytes.indexOf("\n\n");
    if (end < 0)
        return refuse(Tr("cut short"));
    std::map<QString, QByteArray> fields;
    const QByteArrayList lines = bytes.mid(Magic.size() + 1, end - Magic.size() - 1).split('\n');
    for (const QByteArray& line : lines) {
        const qsizetype eq = line.indexOf('=');
        const QString key = QString::fromLatin1(line.left(eq));
        // Only the first "=" separates key and value. A repeated key is refused rather than
        // letting the later value win.
        if (eq < 0 || !Keys.contains(key) || fields.count(key))
            return refuse(
                Tr("a line that is no field: \"%1\"").arg(QString::fromLatin1(line.left(40))));
        fields[key] = line.mid(eq + 1);
    }
    // Unknown and repeated keys were refused above, so an equal count means that every key is
    // there, and the fields[...] lookups below never insert an empty entry.
    if (fields.size() != std::size_t(Keys.size()))
        return refuse(Tr("fields are missing"));
    Checkpoint point;
    // These bounds make the narrowing casts below lossless. Line numbers start at 1, as 0 means a
    // refusal in PlaceFound.
    const auto chapter = number(fields["chapter"], 0, Epilogue);
    const auto line = number(fields["line"], 1, std::numeric_limits<int>::max());
    const auto replay = number(fields["replay"], 0, 1);
    const auto size = number(fields["picture"], 0, Slot_size_limit);
    if (!chapter || !line || !replay || !size)
        return refuse(Tr("a chapter, line, replay flag or picture size out of range"));
    point.chapter = std::int16_t(*chapter);
    point.line = int(*line);
    point.replay = std::int16_t(*replay);
    point.digest = fields["digest"];
    // Place_find compares digests byte for byte, so only the lowercase form of 16 hex digits is
    // accepted.
    if (point.digest.size() != 16
        || !std::all_of(point.digest.begin(), point.digest.end(),
            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }))
        return refuse(Tr("a bad digest"));
    const auto name = decoded(fields["name"]);
    const auto message = decoded(fields["message"]);
    const auto speaker = decoded(fields["speaker"]);
    const auto first = decoded(fields["first"]);
    const auto caption = decoded(fields["caption"]);
    const auto note = decoded(fields["note"]);
    const auto before = decoded_list(fields["before"], Checkpoint::Around);
    const auto after = decoded_list(fields["after"], Checkpoint::Around);
    // Only the hero's name must not be empty; the other texts and both lists may be.
    if (!name || name->isEmpty() || !message || !speaker || !first || !caption || !note
        || note->size() > Checkpoint::Note_limit || !before || !after)
        return refuse(Tr("a text that is not UTF-8 or too long"));
    point.date = QDateTime::fromString(QString::fromLatin1(fields["date"]), Qt::ISODate);
    if (!point.date.isValid() || !fields["date"].endsWith('Z'))
        return refuse(Tr("a bad date"));
    // The blank line takes two bytes from `end`. With end at 300 and a file of 1302 bytes, the
    // picture has 1000, and the field must say just that; extra bytes are refused like missing
    // ones.
    if (bytes.size() - end - 2 != *size)
        return refuse(Tr("the picture is cut short"));
    point.name = *name;
    point.message = *message;
    point.speaker = *speaker;
    point.first = *first;
    point.caption = *caption;
    point.note = *note;
    point.before = *before;
    point.after = *after;
    point.picture = bytes.mid(end + 2);
    return point;
}

// ---- Slots ----------------------------------------------------------------------------------

QString Saves_folder()
{
    // As the lines read find theirs.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // The XDG base directory rules have a relative path ignored, so it falls back like an unset
    // one.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/nemori/saves");
}

// The quick and automatic slots are told by their page alone. Numbers are padded to two digits, so
// page 3, place 2 is "slot-03-02" and names sort in slot order; changing the pattern would orphan
// existing saves.
QString Slot_path(Slot slot)
{
    if (slot.is_quick())
        return Saves_folder() + QStringLiteral("/quick");
    if (slot.is_automatic())
        return Saves_folder() + QStringLiteral("/automatic");
    return Saves_folder()
        + QStringLiteral("/slot-%1-%2")
              .arg(slot.page, 2, 10, QLatin1Char('0'))
              .arg(slot.place, 2, 10, QLatin1Char('0'));
}

QString Slot_shown(Slot slot)
{
    if (slot.is_quick())
        return Tr("quick slot");
    if (slot.is_automatic())
        return Tr("automatic slot");
    return Tr("slot %1-%2").arg(slot.page).arg(slot.place);
}

// Starts from Damaged once something is at the path, so that every failure falls through to the
// end, where the path is put before its problem; only a full parse turns it to Good.
SlotRead Slot_read(Slot slot)
{
    const QString path = Slot_path(slot);
    qint64 size = 0;
    // Kind and size are looked at before opening, so a pipe or a folder in the slot's place is
    // never read from. The limit is passed to File_read as well, since the file may grow in
    // between.
    const FileKind kind = File_kind(path, &size);
    if (kind == FileKind::None)
        return {};
    SlotRead read;
    read.kind = SlotRead::Damaged;
    std::optional<QByteArray> bytes;
    if (kind != FileKind::Regular)
        read.problem = Tr("not a regular file");
    else if (size > Slot_size_limit)
        read.problem = Tr("over 4 MB");
    else
        bytes = File_read(File_native(path), &read.problem, Slot_size_limit);
    // Only a file that was read but not parsed gets a ".bad" copy; one that is too large,
    // unreadable or not regular has no bytes to copy.
    if (bytes) {
        read.point = Checkpoint_parse(*bytes, &read.problem);
        if (read.point) {
            read.kind = SlotRead::Good;
            read.problem.clear();
            return read;
        }
        // Kept beside as it was found, once: the reader or a later version may mend it.
        const QString bad = path + QStringLiteral(".bad");
        // A failed copy is not reported: `why` is dropped, and the slot's own problem is what the
        // reader sees.
        QString why;
        if (File_kind(bad) == FileKind::None)
            File_write_new(bad, *bytes, &why);
    }
    read.problem = Tr("%1: damaged (%2)").arg(QDir::toNativeSeparators(path), read.problem);
    return read;
}

bool Slot_write(Slot slot, const Checkpoint& point)
{
    const QString path = Slot_path(slot);
    QString problem;
    // mkpath also succeeds when the folder is already there, so it can run before each save.
    if (!QDir().mkpath(Saves_folder()))
        problem = Tr("cannot make its folder");
    else if (File_write_atomic(path, Checkpoint_bytes(point), &problem))
        return true;
    // All slots share this key, so after one slot's failure was reported, another's gives only the
    // false result.
    Reader_report_once(QStringLiteral("Saves"),
        Tr("%1: cannot save (%2); the slot keeps what it held")
            .arg(QDir::toNativeSeparators(path), problem));
    return false;
}

bool Slot_delete(Slot slot)
{
    // Removes the slot's file alone; a ".bad" copy stays. False also when there was no file to
    // remove.
    return QDir().remove(Slot_path(slot));
}

// ---- Finding the place again ------------------------------------------------------------------

PlaceFound Place_find(const Checkpoint& point, const QByteArray& bytes, const QByteArray& digest,
    const QString& shown)
{
    ChapterFile file;
    file.open_bytes(bytes);
    // An equal digest means the same version of the chapter, so the stored line number still
    // applies and no search is made, even when that line turns out not to wait.
    if (digest == point.digest) {
        if (Waiting_message_at(file, point.line))
            return {point.line, {}, {}};
        return {0, {}, Tr("%1 has no waiting message at line %2").arg(shown).arg(point.line)};
    }
    std::vector<QString> lines;
    while (!file.at_end())
        lines.push_back(file.read_line());
    // Every waiting message of the same text, and how many of the lines kept around it match.
    struct Candidate {
        int line;
        int matching;
    };
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The raw line must be identical to the stored one; comparing it first spares parsing the
        // others.
        if (lines[i] != point.message || Line_parse(lines[i]).op != Op::Message_wait)
            continue;
        int matching = 0;
        for (qsizetype k = 0; k < point.before.size(); ++k) {
            // `before` holds the nearest line last: with two kept, k = 0 looks at i - 2 and k = 1
            // at i - 1. Near the top the unsigned subtraction wraps, as 1 - 2 does, to a huge
            // index, which `at < i` rejects before lines[at] is read.
            const std::size_t at = i - std::size_t(point.before.size() - k);
            matching += at < i && at < lines.size() && lines[at] == point.before[k];
        }
        for (qsizetype k = 0; k < point.after.size(); ++k) {
            // `after` holds the nearest line first, so k = 0 is the line just below; places past
            // the end count as no match.
            const std::size_t at = i + 1 + std::size_t(k);
            matching += at < lines.size() && lines[at] == point.after[k];
        }
        // The index counts from 0, the lines of a checkpoint from 1.
        candidates.push_back({int(i) + 1, matching});
    }
    const QString changed = Tr("%1 changed since this save").arg(shown);
    if (candidates.empty())
        return {0, {}, changed + Tr("; the message is no longer in it")};
    // Starting below 0 lets a candidate with no matching neighbours lead, so a message found only
    // once is accepted even if everything around it changed.
    int best = -1;
    int best_count = 0;
    for (const Candidate& c : candidates) {
        if (c.matching > best) {
            best = c.matching;
            best_count = 1;
        } else if (c.matching == best) {
            ++best_count;
        }
    }
    // Counts of 1, 3 and 3 give a best of 3 held twice, which is refused rather than guessed; 1, 3
    // and 2 leave one winner.
    if (best_count > 1)
        return {0, {},
            changed
                + Tr("; the message is in it %1 times, and the lines around it do "
                     "not tell which")
                      .arg(best_count)};
    for (const Candidate& c : candidates)
        if (c.matching == best)
            return {
                c.line, changed + Tr("; the message was found again at line %1").arg(c.line), {}};
    return {};
}

// The digest is taken from the very bytes returned, so the two agree even if the file changes on
// disk afterwards; Place_find needs them as a pair.
std::optional<ChapterBytes> Chapter_bytes(int chapter, QString* problem)
{
    const Lookup found = File_lookup(QStringLiteral("dat"), QStringLiteral("n") + NN(chapter));
    // Holds the lookup's problem until a read is tried, whose own problem then takes its place.
    QString why = found.problem;
    if (found.found()) {
        if (std::optional<QByteArray> bytes = File_read(found.path, &why))
            return ChapterBytes{*bytes, ChapterFile::Digest(*bytes), found.shown};
    }
    *problem = Tr("%1: cannot be read: %2").arg(found.shown, why);
    return std::nullopt;
}

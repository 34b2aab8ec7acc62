// SPDX-License-Identifier: MIT
#include "checker/PoExport.h"

#include "checker/Checker.h"
#include "player/GameData.h"
#include "player/Script.h"
#include "player/Translatable.h"
#include "state/Module1.h"
#include "toolkit/App.h"
#include "toolkit/ChapterFile.h"
#include "toolkit/Files.h"
#include "toolkit/Parallel.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The plural rule gettext gives a language, for the header; entries here have no plurals, but
// an editor asks for the rule when it is missing.
QString plural_forms(const QString& lang)
{
    // The language alone, without territory or modifier: "pt_BR" gives "pt", "sr@latin" gives
    // "sr".
    const QString base = lang.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('@'), 0, 0);
    static const QStringList one{QStringLiteral("ja"), QStringLiteral("zh"), QStringLiteral("ko"),
        QStringLiteral("vi"), QStringLiteral("th"), QStringLiteral("id"), QStringLiteral("ms")};
    static const QStringList french{
        QStringLiteral("fr"), QStringLiteral("pt_BR"), QStringLiteral("tr")};
    if (one.contains(base))
        return QStringLiteral("nplurals=1; plural=0;");
    // Both forms are tested because "pt_BR" stands in the list with its territory: its base "pt"
    // is not there, so plain "pt" falls through to the last rule.
    if (french.contains(base) || french.contains(lang))
        return QStringLiteral("nplurals=2; plural=(n > 1);");
    if (QStringList{QStringLiteral("ru"), QStringLiteral("uk"), QStringLiteral("sr"),
            QStringLiteral("hr"), QStringLiteral("bs")}
            .contains(base))
        return QStringLiteral("nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && "
                              "n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);");
    if (base == QLatin1String("pl"))
        return QStringLiteral("nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 "
                              "|| n%100>=20) ? 1 : 2);");
    // Whatever is not named above, such as "en" or "de", gets two forms with the singular for 1
    // alone.
    return QStringLiteral("nplurals=2; plural=(n != 1);");
}

// A message as the next one's "before" shows it: one line, not too long for an editor's pane.
QString quoted_short(const QString& text)
{
    QString flat = text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Text of 80 units stays whole; 81 become the first 79 and an ellipsis, 80 again.
    if (flat.size() > 80)
        flat = flat.left(79) + QChar(0x2026);
    return flat;
}

// The numbers come from the box's constants, so the note follows them when they change. The
// sentence about the hero's name is added just for an id that holds the placeholder.
QString limits_note(const QString& id)
{
    // Written on every entry, so kept short: a chapter of 100,000 messages has as many.
    QString note = QStringLiteral("box: %1 lines of %2 px in its 16 px gothic font (%3 full-width "
                                  "characters)")
                       .arg(Box_lines)
                       .arg(Box_cells * Box_pen_step)
                       .arg(Box_cells);
    if (id.contains(QChar(Name_placeholder)))
        note += QStringLiteral("\n\"＠\" is the hero's name (%1 unless the reader chose "
                               "another): keep it")
                    .arg(Default_name);
    return note;
}

} // namespace

// Po_export and Po_import put `lang` into a path, so both call this before building it. "es_419"
// and "sr@latin" pass; "EN", "pt-BR" and an empty string do not.
bool Po_language_valid(const QString& lang)
{
    static const QRegularExpression code(
        QStringLiteral("^[a-z]{2,3}(_[A-Z]{2}|_[0-9]{3})?(@[a-z]+)?$"));
    return code.match(lang).hasMatch();
}

PoEntry Po_header_new(const QString& lang, const QString& project)
{
    PoEntry h;
    // The id stays empty, which is how a PO file marks its header. The three values go in with one
    // arg() call, so that the "n%10" of a plural rule is not taken for a place marker.
    h.str = QStringLiteral("Project-Id-Version: %1\n"
                           "PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\n"
                           "Last-Translator: FULL NAME <EMAIL@ADDRESS>\n"
                           "Language-Team: LANGUAGE <LL@li.org>\n"
                           "Language: %2\n"
                           "MIME-Version: 1.0\n"
                           "Content-Type: text/plain; charset=UTF-8\n"
                           "Content-Transfer-Encoding: 8bit\n"
                           "Plural-Forms: %3\n")
                .arg(project, lang, plural_forms(lang));
    return h;
}

std::optional<std::vector<PoEntry>> Po_chapter_entries(
    int n, const QString& lang, QString* shown, QString* problem, PoKeep keep)
{
    ChapterFile file;
    if (!Chapter_file_open(file, n, shown, problem))
        return std::nullopt;
    // The header takes index 0 and is never put into `at`, so no key of the chapter can lead to
    // it.
    std::vector<PoEntry> entries{Po_header_new(lang, *shown)};
    // Growing `entries` moves the entries but not the characters their strings hold, so the views
    // stay valid. An entry's context and id must not be changed once it is indexed.
    QHash<PoKeyRef, size_t> at; // by context and id, views of the entries' own strings
    // Finds the entry of a key or appends a new one, telling which through `made`. The reference
    // it returns lasts until the next call, which may grow the vector; the loop below is done with
    // the speaker's entry before it asks for the message's.
    const auto entry_for = [&](const TranslationKey& key, bool* made) -> PoEntry& {
        const auto it = at.constFind(PoKeyRef(key.context, key.has_context, key.id));
        *made = it == at.constEnd();
        if (!*made)
            return entries[*it];
        PoEntry e;
        e.context = key.context;
        e.has_context = key.has_context;
        e.id = key.id;
        entries.push_back(std::move(e));
        // The index must view the stored entry's strings, since `key` belongs to the caller and
        // goes away with the line being read.
        at.insert(PoKeyRef(entries.back()), entries.size() - 1);
        return entries.back();
    };
    QString before;
    while (!file.at_end()) {
        const QString text = file.read_line();
        const ScriptLine line = Line_parse(text);
        if (line.op != Op::Message && line.op != Op::Message_wait)
            continue;
        const QString reference = *shown + QLatin1Char(':') + QString::number(file.line_number());
        const MessageArg& m = line.message;
        bool made = false;
        if (const auto speaker = Speaker_key(m.name)) {
            PoEntry& e = entry_for(*speaker, &made);
            if (made && keep == PoKeep::Everything)
                e.extracted = QStringLiteral("a speaker's name, shown above the message");
            if (keep == PoKeep::Everything || e.references.isEmpty())
                e.references << reference;
        }
        const TranslationKey key = Message_key(m);
        PoEntry& e = entry_for(key, &made);
        // The note is written when the entry is made, so speaker and "before" describe the first
        // place a message appears, even if another speaker repeats it later.
        if (made && keep == PoKeep::Everything) {
            QStringList note{m.name.isEmpty() ? QStringLiteral("narration")
                                              : QStringLiteral("speaker: %1").arg(m.name)};
            note << limits_note(key.id);
            if (!before.isEmpty())
                note << QStringLiteral("before: %1").arg(quoted_short(before));
            if (file.line_invalid())
                note << QStringLiteral("the line holds bytes that are not code page 932; each "
                                       "shows as \uFFFD");
            e.extracted = note.join(QLatin1Char('\n'));
        }
        if (keep == PoKeep::Everything || e.references.isEmpty())
            e.references << reference;
        // Set after the note is built, or a message would be quoted as its own predecessor.
        // Repeated messages count too, so "before" is what the script really has just ahead.
        before = key.id;
    }
    return entries;
}

// Copies the text to the end of the current block and returns a view of the copy, valid as long as
// this object keeps its blocks. Empty text takes no room and gives an empty view.
QStringView KeptText::keep(QStringView text)
{
    if (text.isEmpty())
        return {};
    // A text is never split over two blocks. With 10 units left, one of 12 starts a new block of
    // 65536 and the 10 stay unused; a text longer than that gets a block of exactly its size.
    if (text.size() > left_) {
        constexpr qsizetype Block = qsizetype(1) << 16;
        const qsizetype size = std::max(Block, text.size());
        // When `blocks_` grows, the pointers move and the arrays stay where they are, which is
        // what keeps earlier views valid.
        blocks_.push_back(std::make_unique_for_overwrite<QChar[]>(size_t(size)));
        free_ = blocks_.back().get();
        left_ = size;
    }
    QChar* const at = free_;
    std::copy(text.begin(), text.end(), at);
    free_ += text.size();
    left_ -= text.size();
    return QStringView(at, text.size());
}

namespace {

// One part of a chapter's keys, read as Po_chapter_entries reads the whole, its lines counted
// from the part's first.
struct KeysPart {
    // The keys below are views into this text, so it has to be handed on together with them.
    std::unique_ptr<KeptText> text = std::make_unique<KeptText>();
    std::vector<PoKeyRef> keys;
    // Runs beside `keys`: lines[i] is where keys[i] first appears.
    std::vector<int> lines;
    int line_count = 0;
};

// Works on its own file, text and index and touches nothing shared, so that several parts can be
// read at once.
KeysPart keys_part(QByteArray bytes)
{
    KeysPart part;
    // About one message in 80 bytes.
    const qsizetype expected = bytes.size() / 80 + 16;
    part.keys.reserve(size_t(expected));
    part.lines.reserve(size_t(expected));
    QHash<PoKeyRef, bool> known;
    known.reserve(expected);
    ChapterFile file;
    file.open_bytes(std::move(bytes));
    // Looks the key up by views of the caller's strings and copies them into `text` when the key
    // is new, so a repeated message costs no room.
    const auto add = [&](const TranslationKey& key) {
        if (known.contains(PoKeyRef(key.context, key.has_context, key.id)))
            return;
        const PoKeyRef kept(part.text->keep(key.context), key.has_context, part.text->keep(key.id));
        known.insert(kept, true);
        part.keys.push_back(kept);
        part.lines.push_back(file.line_number());
    };
    while (!file.at_end()) {
        const ScriptLine line = Line_parse(file.read_line());
        if (line.op != Op::Message && line.op != Op::Message_wait)
            continue;
        // Speaker before message, as in Po_chapter_entries: the two must keep the same order and
        // skip the same lines, or the keys would no longer match the entries.
        if (const auto speaker = Speaker_key(line.message.name))
            add(*speaker);
        add(Message_key(line.message));
    }
    part.line_count = file.line_number();
    return part;
}

} // namespace

ChapterKeys Po_chapter_keys_of(const QByteArray& bytes, const QString& shown, int parts)
{
    if (parts <= 0) {
        // The size in whole MiB gives the number of parts: 3.5 MiB make 3, if Po_threads() allows
        // as many, and anything below 2 MiB, an empty chapter too, makes 1. Po_threads() must be
        // at least 1, as std::clamp needs its bounds in order.
        parts = int(std::clamp<qsizetype>(bytes.size() / Po_chapter_part_bytes, 1, Po_threads()));
    }
    // A line ends at a CR (and the LF after it), which is never part of a code page 932
    // character: the parts begin after one, read at once, each its own keys; then merged in
    // order, the keys an earlier part has already left out, so the keys, their order and their
    // first lines are those of one reading from the start. The merge runs while the translation
    // file is still being read.
    std::vector<qsizetype> starts{0};
    for (int k = 1; k < parts; ++k) {
        // The search starts at the ideal cut or at the last start, whichever is later, so the
        // starts keep rising. With 100 bytes in 4 parts, a first line end at 59 puts a start at
        // 60, and the next search begins there, not at 50.
        const qsizetype cr = bytes.indexOf('\r', std::max(starts.back(), bytes.size() * k / parts));
        if (cr < 0)
            break;
        qsizetype next = cr + 1;
        // The LF belongs to the line end before it; left out of this step, it would open the next
        // part.
        if (next < bytes.size() && bytes[next] == '\n')
            ++next;
        // Nothing follows the last line end, so no empty part is made; the result may have fewer
        // parts than asked for.
        if (next >= bytes.size())
            break;
        starts.push_back(next);
    }
    const auto part_bytes = [&](size_t k) {
        const qsizetype end = k + 1 < starts.size() ? starts[k + 1] : bytes.size();
        return bytes.sliced(starts[k], end - starts[k]);
    };
    // A single part takes `bytes` as it is, without the copy a slice makes. The merge below relies
    // on the results standing in the order of `k`.
    std::vector<KeysPart> read = Parallel_run(starts.size(),
        [&](size_t k) { return keys_part(starts.size() == 1 ? bytes : part_bytes(k)); });

    ChapterKeys keys;
    keys.shown = shown;
    // An upper bound, since a key found in several parts is counted in each.
    size_t total = 0;
    for (const KeysPart& part : read)
        total += part.keys.size();
    keys.keys.reserve(total);
    keys.lines.reserve(total);
    keys.at.reserve(qsizetype(total));
    int before = 0; // the lines of the parts before
    for (KeysPart& part : read) {
        for (size_t i = 0; i < part.keys.size(); ++i) {
            // An earlier part has the key already, with the smaller line number, so that one
            // stands.
            if (keys.at.contains(part.keys[i]))
                continue;
            keys.at.insert(part.keys[i], keys.keys.size());
            keys.keys.push_back(part.keys[i]);
            keys.lines.push_back(before + part.lines[i]);
        }
        before += part.line_count;
        // Moves the pointer, not the characters, so the views just stored stay valid; without it
        // they would dangle once `read` is gone.
        keys.text.push_back(std::move(part.text));
    }
    return keys;
}

std::optional<ChapterKeys> Po_chapter_keys(int n, QString* shown, QString* problem)
{
    const std::optional<QByteArray> bytes = Chapter_bytes(n, shown, problem);
    if (!bytes)
        return std::nullopt;
    return Po_chapter_keys_of(*bytes, *shown);
}

std::vector<PoEntry> Po_program_entries(const QString& lang)
{
    std::vector<PoEntry> entries{Po_header_new(lang, QStringLiteral("program"))};
    for (const ProgramText& t : Program_texts()) {
        PoEntry e;
        e.context = t.context;
        // Set even where the context is empty, because an entry with an empty context and one
        // without any are different keys.
        e.has_context = true;
        e.id = t.id;
        e.extracted = t.note;
        entries.push_back(std::move(e));
    }
    return entries;
}

ExportResult Po_export(const QString& folder, const QString& lang)
{
    ExportResult result;
    if (!Po_language_valid(lang)) {
        result.status = 2;
        result.problems
            << QStringLiteral("\"%1\" is not a language code such as en, de or pt_BR").arg(lang);
        return result;
    }
    const QString problem = Folder_problem(folder, QStringLiteral("dat"));
    if (!problem.isEmpty()) {
        result.status = 2;
        result.problems << folder + QStringLiteral(": ") + problem;
        return result;
    }
    const QString relative = QStringLiteral("tl/") + lang;
    const QString out = QDir(folder).filePath(relative);
    if (!QDir().mkpath(out)) {
        result.status = 2;
        result.problems << QStringLiteral("%1: cannot make the folder").arg(relative);
        return result;
    }

    // Po_chapter_entries finds the chapters through the application folder, so this has to stand
    // before the first one is read; it is put back on return.
    const AppFolderGuard app_folder(folder);
    int written = 0;
    // Merges the fresh entries into the file that is there and writes the result. Each early
    // return leaves the existing file untouched and `written` as it was, so one bad file does not
    // stop the rest.
    const auto put = [&](const QString& name, const std::vector<PoEntry>& fresh) {
        const QString shown = relative + QLatin1Char('/') + name;
        const QString path = out + QLatin1Char('/') + name;
        std::vector<PoEntry> entries = fresh;
        const FileKind kind = File_kind(path);
        if (kind == FileKind::Regular) {
            const PoFile old = Po_read(File_native(path), shown);
            if (old.problem_count > 0) {
                result.problems += old.problems;
                result.problems << QStringLiteral("%1: not merged, so that nothing in it is "
                                                  "lost; mend it and export again")
                                       .arg(shown);
                result.status = 1;
                return;
            }
            entries = Po_merge(old.entries, fresh);
        } else if (kind != FileKind::None) {
            result.problems << QStringLiteral("%1: not a regular file").arg(shown);
            result.status = 1;
            return;
        }
        QString why;
        // A translation is the translator's to share: made as any file of theirs is, not private.
        if (!File_replace(
                path, Po_write(entries), NewFile::Umask,
                [](const QString&, QString*) { return true; }, &why)) {
            result.problems << QStringLiteral("%1: %2").arg(shown, why);
            result.status = 1;
            return;
        }
        ++written;
        // The header is not counted, and obsolete entries are kept out of the total: a header, 10
        // live and 2 obsolete entries print as 10 entries and 2 obsolete.
        int count = 0, translated = 0, fuzzy = 0, obsolete = 0;
        for (const PoEntry& e : entries) {
            if (e.is_header())
                continue;
            if (e.obsolete) {
                ++obsolete;
                continue;
            }
            ++count;
            translated += e.translated();
            fuzzy += e.fuzzy;
        }
        result.output << QStringLiteral("%1: %2 entries, %3 translated, %4 fuzzy, %5 obsolete")
                             .arg(shown)
                             .arg(count)
                             .arg(translated)
                             .arg(fuzzy)
                             .arg(obsolete);
    };
    for (int n = 0; n <= Epilogue; ++n) {
        QString shown, why;
        const auto entries = Po_chapter_entries(n, lang, &shown, &why);
        if (!entries) {
            result.problems << why;
            result.status = 1;
            continue;
        }
        put(Translation_file(n), *entries);
    }
    put(Program_translation_file, Po_program_entries(lang));
    // Replaces the 1 an earlier failure set. program.po needs no chapter, so with every chapter
    // unreadable it can still be written and the status stays 1.
    if (written == 0)
        result.status = 2;
    return result;
}

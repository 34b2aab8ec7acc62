// SPDX-License-Identifier: MIT
#include "player/Translation.h"

#include "toolkit/Files.h"
#include "toolkit/Language.h"
#include "toolkit/Po.h"
#include "toolkit/Report.h"
#include "voice/Speech.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

// As gettext keys its catalogues: the context, EOT, the source; no context is not an empty one.
QString key(const TranslationKey& key)
{
    // Context "speaker" with id "X" gives "speaker", U+0004, "X"; without a context the key is "X"
    // alone. find_any splits keys at the same character, so the two must change together.
    return key.has_context ? key.context + QChar(0x04) + key.id : key.id;
}

// Said once for each file: its first problem, and how many more there are.
constexpr int Problems_said = 1;

// The one state behind the functions below. Both tables belong to the current language and reader,
// so whoever changes either must call tables_load afterwards.
struct Layer {
    // Empty means that no translation is chosen and the original is shown.
    QString language;
    bool shown = true;
    TranslationReader reader;
    TranslationTable program;
    int chapter = -1; // whose table `texts` holds
    TranslationTable texts;
    QSet<QString> said; // the files whose problem was reported
};

Layer& layer()
{
    static Layer the;
    return the;
}

// Reads one file of the current language, through the reader if one is set, else from the tl
// folder. The table is returned even when there were problems, with whatever entries could be
// read.
TranslationTable table_read(const QString& file)
{
    Layer& l = layer();
    QStringList problems;
    TranslationTable table = l.reader ? l.reader(l.language, file, &problems)
                                      : Translation_po_read(l.language, file, &problems);
    // Said once: the original shows where the translation cannot be read, for as long as the
    // file stays as it is.
    const QString shown = QStringLiteral("tl/%1/%2").arg(l.language, file);
    if (!problems.isEmpty() && !l.said.contains(shown)) {
        l.said.insert(shown);
        for (qsizetype i = 0; i < std::min<qsizetype>(problems.size(), Problems_said); ++i)
            Report(problems[i]);
        // With four problems the first is reported in full and this is 3; with a single one it is
        // 0 and no second line follows.
        const qsizetype more = problems.size() - Problems_said;
        if (more > 0)
            Report((more == 1 ? Tr("%1: 1 more problem; nemori --check --lang %2 lists it")
                              : Tr("%1: %3 more problems; nemori --check --lang %2 lists them"))
                       .arg(shown, l.language, QString::number(more)));
    }
    return table;
}

// The program's table is read at once, but a chapter's only when Translation_message next asks: -1
// marks the chapter table as not loaded.
void tables_load()
{
    Layer& l = layer();
    l.chapter = -1;
    l.texts = {};
    l.program = l.language.isEmpty() ? TranslationTable() : table_read(Program_translation_file);
}

} // namespace

void TranslationTable::insert(const TranslationKey& at, const QString& text)
{
    // An empty translation is not stored, so a lookup finds nothing and the original stays on
    // screen.
    if (text.isEmpty())
        return;
    texts_.insert(key(at), text);
}

// The pointer leads into the table itself, so it must not be kept past a change to the table or
// its replacement.
const QString* TranslationTable::find(const TranslationKey& at) const
{
    const auto found = texts_.constFind(key(at));
    return found == texts_.cend() ? nullptr : &*found;
}

// For callers that know the text but not its context. An entry without context wins; otherwise
// every key is scanned for one whose part after the separator equals the source, and the first met
// is taken whatever its context.
const QString* TranslationTable::find_any(const QString& source) const
{
    if (const QString* found = find({QString(), false, source}))
        return found;
    for (auto at = texts_.cbegin(); at != texts_.cend(); ++at) {
        const QString& k = at.key();
        const qsizetype split = k.indexOf(QChar(0x04));
        if (split >= 0 && QStringView(k).mid(split + 1) == source)
            return &at.value();
    }
    return nullptr;
}

bool Translation_language_valid(const QString& language)
{
    // The name becomes a folder under tl, so the pattern has no slash, and the check for a leading
    // dot turns away names such as "..". "pt_BR" passes.
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_@.-]{1,64}$"));
    return valid.match(language).hasMatch() && !language.startsWith(QLatin1Char('.'));
}

// An invalid name returns false and also drops the earlier choice, leaving the original; an empty
// name is a valid way to ask for that.
bool Translation_choose(const QString& language)
{
    Layer& l = layer();
    const bool valid = language.isEmpty() || Translation_language_valid(language);
    l.language = valid ? language : QString();
    l.shown = true;
    l.said.clear(); // a new choice's files say their problems anew
    // Must follow the lines above, as table_read uses the new language and the cleared record of
    // reported files.
    tables_load();
    Speech_language(l.language);
    return valid;
}

const QString& Translation_language()
{
    return layer().language;
}

bool Translation_shown()
{
    return !layer().language.isEmpty() && layer().shown;
}

void Translation_show(bool on)
{
    // Only the flag changes and the tables stay loaded, so switching back reads nothing again. It
    // is set before the speech call because Translation_shown reads it.
    layer().shown = on;
    // Read aloud in the language on screen.
    Speech_language(Translation_shown() ? layer().language : QString());
}

QStringList Translation_languages()
{
    QStringList found;
    for (const QString& name : Folders_in(QStringLiteral("tl")))
        if (Translation_language_valid(name)
            && !Files_in(QStringLiteral("tl/") + name, QStringLiteral(".po")).isEmpty())
            found << name;
    found.sort();
    return found;
}

void Translation_set_reader(TranslationReader reader)
{
    // An empty reader brings back reading from the tl folder. The language stays as chosen, and
    // its tables are read again through the new source.
    layer().reader = std::move(reader);
    layer().said.clear();
    tables_load();
}

TranslationTable Translation_po_read(
    const QString& language, const QString& file, QStringList* problems)
{
    TranslationTable table;
    if (language.isEmpty())
        return table;
    const Lookup found = File_lookup(QStringLiteral("tl"), language + QLatin1Char('/') + file);
    if (!found.found()) {
        // A missing file is no problem, since a language may cover only some chapters; any other
        // failure is passed on. The test is on the wording, so it must match what File_lookup
        // gives.
        if (found.problem != QStringLiteral("file not found"))
            *problems << found.shown + QStringLiteral(": ") + found.problem;
        return table;
    }
    const PoFile po = Po_read(found.path, found.shown, PoKeep::Strings);
    *problems << po.problems;
    table.reserve(qsizetype(po.entries.size()));
    for (const PoEntry& entry : po.entries)
        if (entry.translated() && !entry.is_header())
            table.insert({entry.context, entry.has_context, entry.id}, entry.str);
    return table;
}

std::optional<TranslatedMessage> Translation_message(int chapter, const MessageArg& message)
{
    if (!Translation_shown())
        return std::nullopt;
    Layer& l = layer();
    if (l.chapter != chapter) {
        // Set whether or not the read succeeds, so a chapter without a file gives an empty table
        // once and is not looked for again at each message.
        l.chapter = chapter;
        l.texts = table_read(Translation_file(chapter));
    }
    TranslatedMessage shown;
    if (const std::optional<TranslationKey> speaker = Speaker_key(message.name)) {
        // The chapter's own entry for a name goes before the one in program.po, which serves as
        // the default for all chapters.
        const QString* name = l.texts.find(*speaker);
        if (!name)
            name = l.program.find(*speaker);
        if (name)
            shown.name = *name;
    }
    if (const QString* text = l.texts.find(Message_key(message)))
        shown.text = *text;
    // Name and text are filled independently, so one may be set without the other; nullopt means
    // neither was found.
    if (!shown.name && !shown.text)
        return std::nullopt;
    return shown;
}

QString Program_text(const QString& source)
{
    if (!Translation_shown() || source.isEmpty())
        return source;
    // The files write a window's CR LF as gettext's "\n".
    QString id = source;
    id.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString* text = layer().program.find_any(id);
    // Without a translation the caller gets its source back untouched, CR LF included, not the id
    // altered for the search.
    return text ? *text : source;
}

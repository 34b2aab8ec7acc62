// SPDX-License-Identifier: MIT
// The translation layer: texts of a translation (tl/LANG/*.po beside dat/) shown in the place of
// the original's, which is never changed. One translation is chosen for the process; what it
// lacks, and everything when none is chosen, shows as the original.
#pragma once

#include "player/Script.h"
#include "player/Translatable.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The translated texts of one file, by their keys (player/Translatable.h).
class TranslationTable {
public:
    // An empty `text` is no translation: the entry is left out.
    void insert(const TranslationKey& key, const QString& text);
    // The translation, or null when there is none.
    const QString* find(const TranslationKey& key) const;
    // The translation of `source` in any context, looked for entry by entry: for the program's
    // few texts.
    const QString* find_any(const QString& source) const;
    qsizetype size() const { return texts_.size(); }
    void reserve(qsizetype entries) { texts_.reserve(entries); }

private:
    QHash<QString, QString> texts_; // context "\x04" source, as gettext keys them
};

// A message as the translation shows it. A part without translation is the original's.
struct TranslatedMessage {
    std::optional<QString> name; // the speaker's name, "＠" kept
    std::optional<QString> text; // "\n" between lines, "＠" kept
};

// Reads tl/LANG/`file` ("n01.po", "program.po") of `language` into a table: a file with damaged
// entries gives the others, and `problems` gets what was wrong ("tl/en/n02.po:12: ...", file and
// line). A missing file is no problem: the original shows.
using TranslationReader = std::function<TranslationTable(
    const QString& language, const QString& file, QStringList* problems)>;

// The reader of PO files, the default: the translated entries that are not fuzzy.
TranslationTable Translation_po_read(
    const QString& language, const QString& file, QStringList* problems);

// ---- The choice, for the whole process ----

// Chooses the translation in tl/`language`, or the original for an empty one; shown at once.
// False when `language` is no name a folder of tl/ can have (it then chooses the original).
bool Translation_choose(const QString& language);
// The chosen language, empty for the original.
const QString& Translation_language();
// Whether the translation shows: one is chosen and T has not turned to the original.
bool Translation_shown();
void Translation_show(bool on);
// Each tl/LANG/ beside dat/ that holds a PO file, sorted.
QStringList Translation_languages();
// Whether `language` can name a folder of tl/: letters, digits, "_", "-", "@" and ".".
bool Translation_language_valid(const QString& language);

// The message of chapter `chapter` as it shows: nullopt when the original shows (no
// translation shown, or none of its parts translated). The chapter's file is read at its first
// message and kept while the chapter is read.
std::optional<TranslatedMessage> Translation_message(int chapter, const MessageArg& message);
// A text of the program (a caption, a prompt, a dialog's text) as it shows.
QString Program_text(const QString& source);

// How the files are read (tests give tables; nullptr for PO files); the choice made, its files
// are read anew.
void Translation_set_reader(TranslationReader reader);

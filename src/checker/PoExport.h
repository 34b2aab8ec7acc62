// SPDX-License-Identifier: MIT
// nemori --export-po: the story's text out to translation files, tl/LANG/n00.po ... n05.po and
// tl/LANG/program.po beside dat/, merged over what a translator has there already.
#pragma once

#include "toolkit/Po.h"

#include <QHash>

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// Whether `lang` can name a translation: a language code as gettext takes it ("en", "pt_BR",
// "sr@latin"), nothing that could leave tl/.
bool Po_language_valid(const QString& lang);

// The header of a new translation file into `lang` for `project` ("dat/n02").
PoEntry Po_header_new(const QString& lang, const QString& project);

// The entries a translation of chapter `n` of the game in the application folder has, in the
// order the chapter first shows them: a speaker's name, then each distinct message. Nullopt, with
// `problem` set, when the chapter cannot be read. `shown` gets its name, "dat/n02". With
// PoKeep::Strings the entries have no extracted comments and only their first reference: what a
// check compares needs no more.
std::optional<std::vector<PoEntry>> Po_chapter_entries(
    int n, const QString& lang, QString* shown, QString* problem, PoKeep keep = PoKeep::Everything);

// Text kept in blocks that never move, so that views of it stay valid: one allocation for many
// short strings, where a string each would cost as many to make and to free.
class KeptText {
public:
    QStringView keep(QStringView text);

private:
    std::vector<std::unique_ptr<QChar[]>> blocks_;
    QChar* free_ = nullptr;
    qsizetype left_ = 0;
};

// What a check compares a chapter's translation with: the keys of Po_chapter_entries's entries,
// the header left out, in the same order, each once, with the line of its first reference.
// Views of text kept here, no string per entry.
struct ChapterKeys {
    QString shown; // "dat/n02"
    std::vector<PoKeyRef> keys;
    std::vector<int> lines; // from 1
    QHash<PoKeyRef, size_t> at; // each key's index
    std::vector<std::unique_ptr<KeptText>> text;
};

// The keys of chapter `n` of the game in the application folder; nullopt, with `problem` set,
// when it cannot be read, as Po_chapter_entries.
std::optional<ChapterKeys> Po_chapter_keys(int n, QString* shown, QString* problem);

// The keys of a chapter of `bytes`. Past Po_chapter_part_bytes it is read in parts on threads
// at once (`parts` 0), or in `parts` parts (for the tests; fewer when it has fewer lines).
constexpr qsizetype Po_chapter_part_bytes = qsizetype(1) << 20;
ChapterKeys Po_chapter_keys_of(const QByteArray& bytes, const QString& shown, int parts = 0);

// The entries of program.po.
std::vector<PoEntry> Po_program_entries(const QString& lang);

struct ExportResult {
    int status = 0; // 0 written, 1 some file not written, 2 nothing could be read or written
    QStringList output; // "tl/en/n02.po: 412 entries, 380 translated, 12 fuzzy, 2 obsolete"
    QStringList problems; // each on stderr
};

// Writes the translation files of `lang` into `folder`/tl/`lang`/, for the game in `folder`.
// An existing file is merged (Po_merge); one that does not read clean is left as it is and
// reported, so that nothing a translator wrote is lost.
ExportResult Po_export(const QString& folder, const QString& lang);

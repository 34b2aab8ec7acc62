// SPDX-License-Identifier: MIT
// nemori --export-po: the story's text out to translation files, tl/LANG/n00.po ... n05.po and
// tl/LANG/program.po beside dat/, merged over what a translator has there already.
#pragma once

#include "toolkit/Po.h"

#include <QHash>

#include <QString>
#include <QStringList>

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
// check compares needs no more. `keys`, when given, gets every entry's index but the header's by
// its context and id, views of the entries' own strings (each key is there once).
std::optional<std::vector<PoEntry>> Po_chapter_entries(int n, const QString& lang, QString* shown,
    QString* problem, PoKeep keep = PoKeep::Everything, QHash<PoKeyRef, size_t>* keys = nullptr);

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

// SPDX-License-Identifier: MIT
// nemori --import-po: a translation written back into chapter files of the original format,
// code page 932, for the readers of other players of that format. The game's own dat/ is never
// written.
#pragma once

#include <QString>
#include <QStringList>

struct ImportResult {
    int status = 0; // 0 written, 1 some file not written or a translation file not read clean,
                    // 2 nothing written (a bad language, folder or OUT)
    QStringList output; // every message kept in its original text, every one that overflows,
                        // and a line per file written
    QStringList problems; // for stderr
};

// Writes n00 ... n05 of the game in `folder`, with the translation in `folder`/tl/`lang`/ in
// place of each message it translates, to the folder `out` (made when missing; refused when it
// is the game's dat). A translated message is cut into the box's lines as the original player
// draws them, a cell a character, wrapping at spaces; "," becomes "，", since "," separates the
// lines of a message. A message or name with a character that code page 932 cannot hold keeps
// its original text. Every other line is copied byte for byte.
ImportResult Po_import(const QString& folder, const QString& lang, const QString& out);

// `text` (one translated message, "\n" breaking lines) cut into lines of at most `cells`
// characters, "＠" counting as `hero` characters: at the last space that keeps a line within
// them (the space dropped), anywhere in a longer word.
QStringList Cells_wrap(const QString& text, int cells, int hero);

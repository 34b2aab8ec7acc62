// SPDX-License-Identifier: MIT
// The language of nemori's own texts (its menus, notes, settings window and the reports of what
// it adds): English, or Japanese through Qt's translation system (translations/nemori_ja.ts, built
// into the binary by the build). The desktop's language chooses unless the reader chose one
// ([reader] Program_language). The game's own texts are the game's and never go through here.
#pragma once

#include <QString>

#include <optional>

enum class Language { English, Japanese };

// The reader's choice as stored: "auto" (the desktop's, also when missing), "en" or "ja".
// A damaged value reads as "auto" and is reported once.
enum class LanguageChoice { Automatic, English, Japanese };
LanguageChoice Language_choice();
bool Language_choice_write(LanguageChoice choice);
QString Language_choice_text(LanguageChoice choice); // "auto", "en", "ja"
std::optional<LanguageChoice> Language_choice_parse(const QString& text);

// The language texts are shown in now: the choice, or the desktop's for automatic. Read from
// the store once, and again after a write or Language_reset.
Language Language_program();
// The desktop's language (its locale's), unless a test fixed it.
Language Language_desktop();
void Language_desktop_set(std::optional<Language> fixed);
// Forgets what was read, so that the next use reads the store again.
void Language_reset();

// `english` in the program's language. `english` must be a message of translations/
// nemori_ja.ts (context "nemori"): tests/check_translations.py finds every Tr("…") and
// Tr_mark("…") of the sources and fails when one has no finished Japanese.
QString Tr(const char* english);
// Marks a text kept in a table to be given to Tr() later, as it is shown.
#define Tr_mark(text) text

// The Japanese of `english`, or an empty text when there is none (for the tests).
QString Translation_japanese(const char* english);

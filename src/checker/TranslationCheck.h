// SPDX-License-Identifier: MIT
// nemori --check --lang: a translation checked against the chapters it translates, laid out by
// the code that draws it in the player.
#pragma once

#include "checker/Checker.h"

#include <QFont>
#include <QString>

// Checks tl/`lang`/ of the game in the application folder: every problem reading a PO file is
// an error; warnings are a translated message the box cannot show whole (laid out as the player
// lays it out, "＠" as the hero's name the name entry offers, translated when program.po
// translates it), a "＠" dropped or added, a character no installed font draws, an entry whose
// source is gone, and a message of the chapter with no entry. A line a file gives its counts,
// "tl/en/n02.po: 40 entries: 38 translated, 1 fuzzy, 1 untranslated; 2 obsolete", unless
// `quiet`. Needs a QGuiApplication (font metrics).
void Check_translation(const QString& lang, bool quiet, CheckResult& result,
    const std::function<void(std::vector<CheckFinding>)>& list,
    const std::function<void(const QString&)>& out);

// Whether some installed font draws `c`: the box's font or any other the desktop falls back on.
bool Font_draws(const QFont& font, char32_t c);

// SPDX-License-Identifier: MIT
// nemori --help: the usage line, then each option with what it does, in the program's language
// (toolkit/Language), wrapped to the terminal's 80 columns with full-width characters counted
// as two. The options and key names stay as typed, in every language.
#pragma once

#include <QString>
#include <QStringList>

// The options in brief, for the first line of the help and the refusal of bad arguments.
QString Help_usage();
// The lines `nemori --help` prints.
QStringList Help_lines();
// `text` broken at spaces, or between full-width characters, into lines of at most `width`
// columns after `indent` spaces (the first line's indent is `first`, counted in its width).
QStringList Help_wrap(const QString& text, int width, const QString& first, int indent);
// The columns a terminal gives `text`: two for a full-width character, one for the rest.
int Help_columns(const QString& text);

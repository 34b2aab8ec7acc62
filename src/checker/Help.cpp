// SPDX-License-Identifier: MIT
#include "checker/Help.h"

#include "toolkit/Language.h"

#include <utility>

namespace {

// One column short of the 80 the help is wrapped for, so that a full line does not reach the
// terminal's last column.
const int Width = 79;
const int Column = 20; // where an option's text begins

struct Option {
    const char* head; // as typed: never translated
    const char* text;
};

// Printed in this order by Help_lines. The texts stay untranslated here and pass through Tr when
// the help is built. Help_lines measures a head by its length, so a head has to stay plain
// one-column characters.
const Option Options[] = {
    {"--check [FOLDER]",
        Tr_mark("check the chapter scripts in FOLDER (default: nemori's folder) and the pictures "
                "and sounds they name; exit status 0 without errors, 1 with errors, 2 when "
                "FOLDER cannot be read")},
    {"--quiet", Tr_mark("with --check: print only the summary")},
    {"--lang LANG",
        Tr_mark("play with the translation in tl/LANG beside dat (default: the stored choice; an "
                "empty LANG plays the original); with --check: check that translation too, laid "
                "out as the player lays it out")},
    {"--export-po LANG [FOLDER]",
        Tr_mark("write the story's text to translation files tl/LANG/*.po beside FOLDER's dat "
                "(default: nemori's folder), merged over those there")},
    {"--import-po LANG OUT [FOLDER]",
        Tr_mark("write FOLDER's chapters with the translation tl/LANG in code page 932 to the "
                "folder OUT (never the game's own dat), listing each message kept in its "
                "original text or too long for the box")},
    {"--scale auto|1|2|3|4",
        Tr_mark("play with every window at that scale (default: the stored one, else auto, the "
                "largest at which the game window fits the screen)")},
    {"--fullscreen",
        Tr_mark("play with the game window filling the screen (F11 toggles it; a right click in "
                "any window shows these choices)")},
    {"--help", Tr_mark("show this help")},
    {"--version", Tr_mark("show the version")},
};

// Decides both the width of a character and where pieces() may break. The half-width katakana from
// U+FF61 lie outside the ranges and so count as one column.
bool full_width(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E)
        || (c >= 0x3041 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
        || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6)
        || (c >= 0x20000 && c <= 0x3FFFD);
}

// A line may not begin with closing punctuation or a small kana, nor end with opening
// punctuation.
bool closing(char32_t c)
{
    return QStringView(u"、。，．）」』】〕！？：；ー…ぁぃぅぇぉっゃゅょァィゥェォッャュョ")
        .contains(QChar(c));
}
bool opening(char32_t c)
{
    return QStringView(u"（「『【〔").contains(QChar(c));
}

// The text as pieces between which a line may break: words with the space before them, and
// each full-width character alone, keeping punctuation with its neighbour.
QStringList pieces(const QString& text)
{
    QStringList out;
    QString piece;
    char32_t before = 0;
    // Taken by code point, so that a surrogate pair is measured and kept as one character.
    for (const char32_t c : text.toUcs4()) {
        // A space opens a new piece and stays in front of its word. Between full-width characters
        // a break needs both neighbours to allow it: "ab 漢字。" gives "ab", " 漢" and "字。", the full
        // stop held to the character before it.
        const bool breaks = before != 0
            && (c == U' '
                || ((full_width(c) || full_width(before)) && before != U' ' && !closing(c)
                    && !opening(before)));
        if (breaks && !piece.isEmpty())
            out << std::exchange(piece, QString());
        piece += QString::fromUcs4(&c, 1);
        before = c;
    }
    if (!piece.isEmpty())
        out << piece;
    return out;
}

} // namespace

int Help_columns(const QString& text)
{
    int columns = 0;
    for (const uint c : text.toUcs4())
        columns += full_width(c) ? 2 : 1;
    return columns;
}

// Fills lines greedily: a piece goes on the current line while it fits, else that line is closed
// and the next begins with the indent. Empty text still gives one line, holding just `first`.
QStringList Help_wrap(const QString& text, int width, const QString& first, int indent)
{
    QStringList lines;
    QString line = first;
    bool empty = true; // no piece on the line yet
    for (QString piece : pieces(text)) {
        // A piece too wide for any line is placed anyway when the line has no piece yet; without
        // that test a line of bare indent would come before it. With width 79 and indent 20, a
        // piece of 59 columns still fits.
        if (!empty && Help_columns(line) + Help_columns(piece) > width) {
            lines << line;
            line = QString(indent, QLatin1Char(' '));
            empty = true;
        }
        // At the start of a line the space a piece carries would push the text out of its column.
        line += empty ? piece.trimmed() : piece;
        empty = false;
    }
    lines << line;
    return lines;
}

QString Help_usage()
{
    return Tr("usage:")
        + QStringLiteral(" nemori [[--lang LANG] [--scale auto|1|2|3|4] [--fullscreen] | "
                         "--check [FOLDER] [--lang LANG] [--quiet] | --export-po LANG [FOLDER] | "
                         "--import-po LANG OUT [FOLDER] | --help | --version]");
}

QStringList Help_lines()
{
    QStringList lines{Help_usage()};
    lines << Help_wrap(
        Tr("With no arguments nemori plays the story in the dat, img and snd folders beside it."),
        Width, QString(), 0);
    for (const Option& option : Options) {
        QString head = QStringLiteral("  ") + QLatin1String(option.head);
        // Two spaces must remain between head and text. "  --check [FOLDER]" is 18 long and just
        // shares its line; "  --export-po LANG [FOLDER]" is 27 and gets a line of its own.
        if (head.size() + 2 > Column) {
            lines << head;
            head.clear();
        }
        // A head cleared above becomes 20 spaces here, so its text starts in the same column as
        // the others.
        head = head.leftJustified(Column);
        lines << Help_wrap(Tr(option.text), Width, head, Column);
    }
    for (const char* paragraph :
        {Tr_mark("In the game window F2 saves, F3 loads, F5 saves to the quick slot and F9 loads "
                 "it; the manual page lists every key."),
            Tr_mark(
                "A gamepad plays as the keys do: A is Enter, B a right click, the d-pad and the "
                "left stick the arrows, the left shoulder the backlog, the right trigger held "
                "skips, Y hides the box, Start the settings, Select is F11; in the name entry a "
                "grid of characters.")})
        lines << Help_wrap(Tr(paragraph), Width, QString(), 0);
    return lines;
}

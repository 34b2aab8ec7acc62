// SPDX-License-Identifier: MIT
// How a translated text is laid out in the message box: its own line breaks, then wrapped to the
// box's width in the font the box draws with. The player draws by it and the checker measures
// by it, so a translator's "does it fit" is answered by the drawing code itself.
#pragma once

#include "player/GameData.h"

#include <QFont>
#include <QStringList>

#include <optional>

// The width a translated line may take: the 35 cells the original's lines have.
constexpr int Box_width = Box_cells * Box_pen_step;

struct TextLayout {
    QStringList lines; // as drawn, top to bottom, every one even past the limit
    int needed = 0; // lines.size(): trailing empty lines draw nothing and are not counted
    int limit = 0; // the lines the box shows
    bool fits = true; // needed <= limit
};

// How lines are measured. Cached: from each character's advance and each pair's adjustment,
// measured once per font and kept, for text whose characters the shaper draws alike wherever
// they stand (the rest is measured whole); the same widths, to the 64th of a pixel, as Whole:
// every candidate line shaped from its start.
enum class TextMeasuring { Cached, Whole };

// `text` laid out in `font` within `width` pixels: "\n" breaks the line; a longer line wraps at
// its last space that keeps it within the width (the spaces at a break are dropped), and a word
// wider than the width, or a text without spaces, breaks between any two characters. Every line
// holds at least one character. Needs a QGuiApplication (font metrics).
TextLayout Text_layout(const QString& text, const QFont& font, int width, int line_limit,
    TextMeasuring measuring = TextMeasuring::Cached);

// What a layout's lines come to, without the lines: as Text_layout's needed, limit and fits.
struct TextFit {
    int needed = 0;
    int limit = 0;
    bool fits = true;
};
TextFit Text_fit(const QString& text, const QFont& font, int width, int line_limit);

// The message box's: its font, Box_width and Box_lines. `text` is as shown, with the hero's name
// in place of "＠".
TextLayout Box_layout(const QString& text);
TextFit Box_fit(const QString& text);

// Text_fit and Box_fit from the widths earlier layouts measured, nullopt where the text needs one
// not measured yet or is measured whole. They change nothing, so threads may call them at once
// while no other layout runs (and after one Box_fit, which makes the box's font).
std::optional<TextFit> Text_fit_known(
    QStringView text, const QFont& font, int width, int line_limit);
std::optional<TextFit> Box_fit_known(QStringView text);

// A text of the program where a window draws it: the font and the room, from the window's own
// places, for the check of a translation's program.po.
struct TextPlace {
    QString context; // as program.po keys it
    QString id; // the original's text
    QString where; // "the chapter's caption"
    QFont font;
    int width = 0;
    int height = 0; // the lines it shows: as many of the font's as fit, at least one
};
TextFit Text_place_fit(const TextPlace& place, const QString& text);

// The font the message box draws its text in.
const QFont& Box_text_font();

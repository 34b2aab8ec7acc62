// SPDX-License-Identifier: MIT
#include "player/TextLayout.h"

#include "toolkit/Fonts.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

namespace {

bool breaks_at(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x3000);
}

// The largest end in (from, to] on a character boundary whose text from `from` fits; at least
// one whole character, so that a glyph wider than the box still moves the text on.
qsizetype forced_end(const QString& paragraph, qsizetype from, qsizetype to,
    const QFontMetricsF& metrics, qreal width)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, paragraph);
    std::vector<qsizetype> ends;
    finder.setPosition(from);
    for (qsizetype at = finder.toNextBoundary(); at != -1 && at <= to; at = finder.toNextBoundary())
        ends.push_back(at);
    if (ends.empty())
        return to;
    // Wider text from the same start never gets narrower, so the last fitting end is found by
    // halving.
    qsizetype low = 0, high = qsizetype(ends.size()) - 1;
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (metrics.horizontalAdvance(paragraph.mid(from, ends[mid] - from)) <= width)
            low = mid;
        else
            high = mid - 1;
    }
    return ends[low];
}

void wrap(const QString& paragraph, const QFontMetricsF& metrics, qreal width, QStringList& out)
{
    qsizetype from = 0;
    const qsizetype size = paragraph.size();
    if (size == 0) {
        out << QString();
        return;
    }
    while (from < size) {
        // Candidates are the starts of runs of spaces and the paragraph's end; each is measured
        // from the line's start, so kerning and shaping count as they will be drawn.
        qsizetype good = -1;
        qsizetype candidate = from;
        for (;;) {
            while (candidate < size
                && !(breaks_at(paragraph[candidate]) && candidate > from
                    && !breaks_at(paragraph[candidate - 1])))
                ++candidate;
            if (metrics.horizontalAdvance(paragraph.mid(from, candidate - from)) > width)
                break;
            good = candidate;
            if (candidate == size)
                break;
            ++candidate;
        }
        qsizetype end = good;
        if (good == -1)
            end = forced_end(paragraph, from, candidate, metrics, width);
        out << paragraph.mid(from, end - from);
        from = end;
        if (good != -1)
            while (from < size && breaks_at(paragraph[from]))
                ++from;
    }
}

} // namespace

TextLayout Text_layout(const QString& text, const QFont& font, int width, int line_limit)
{
    TextLayout layout;
    layout.limit = line_limit;
    const QFontMetricsF metrics(font);
    for (const QString& paragraph : text.split(QLatin1Char('\n')))
        wrap(paragraph, metrics, width, layout.lines);
    while (!layout.lines.isEmpty() && layout.lines.back().isEmpty())
        layout.lines.removeLast();
    layout.needed = int(layout.lines.size());
    layout.fits = layout.needed <= line_limit;
    return layout;
}

TextLayout Box_layout(const QString& text)
{
    return Text_layout(text, Box_text_font(), Box_width, Box_lines);
}

const QFont& Box_text_font()
{
    static const QFont font = Font_make(Font_gothic, 12);
    return font;
}

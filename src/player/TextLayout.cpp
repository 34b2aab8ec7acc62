// SPDX-License-Identifier: MIT
#include "player/TextLayout.h"

#include "toolkit/Fonts.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextBoundaryFinder>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

bool breaks_at(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x3000);
}

// Whether the shaper draws `c` the same whatever surrounds it, but for the pair adjustments the
// font gives two neighbours: no marks, joiners, controls, surrogates, or scripts whose letters
// change form or reorder with their neighbours. Text holding anything else is measured whole.
bool shaped_alone(char16_t c)
{
    if (c < 0x20)
        return false;
    if (c < 0x7f)
        return true;
    if (QChar::isSurrogate(c) || (c >= 0x1100 && c <= 0x11ff) || (c >= 0x3130 && c <= 0x318f))
        return false; // conjoining jamo
    switch (QChar::category(char32_t(c))) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
        return false;
    default:
        break;
    }
    switch (QChar::script(char32_t(c))) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
        return true;
    case QChar::Script_Hangul:
        return c >= 0xac00 && c <= 0xd7a3; // whole syllables
    default:
        return false;
    }
}

// One font's widths, measured as the shaper gives them and kept: a character's advance (the
// text of that one character), and the adjustment of each pair of neighbours (the pair's width
// less both advances, nonzero where the font kerns). A line of characters shaped alone is then
// as wide as its advances and its pairs' adjustments, to the 64th of a pixel the font engine
// counts in. The advances of the characters of code page 932 and the rest of the first plane
// sit in pages of 256 made as they are first used; pairs of ASCII in a flat table.
class Widths {
public:
    explicit Widths(const QFont& font)
        : font_(font)
        , metrics_(font)
    {
        pairs_ascii_.fill(Unknown);
    }
    const QFont& font() const { return font_; }
    const QFontMetricsF& metrics() const { return metrics_; }

    // The advance in 64ths of a pixel, as the font engine counts: sums of these are exact.
    qint32 advance64(char16_t c)
    {
        auto& page = pages_[c >> 8];
        if (!page) {
            page = std::make_unique<std::array<qint32, 256>>();
            page->fill(Unknown_width);
        }
        qint32& w = (*page)[c & 0xff];
        if (w == Unknown_width)
            w = qint32(std::lround(metrics_.horizontalAdvance(QString(QChar(c))) * 64));
        return w;
    }

    // The adjustment between `a` and `b`, in 64ths of a pixel.
    qint32 pair64(char16_t a, char16_t b)
    {
        if (a < 128 && b < 128) {
            qint16& k = pairs_ascii_[size_t(a) * 128 + b];
            if (k == Unknown)
                k = qint16(measure_pair(a, b));
            return k;
        }
        const quint32 at = (quint32(a) << 16) | b;
        const auto found = pairs_.constFind(at);
        if (found != pairs_.constEnd())
            return *found;
        const qint32 k = measure_pair(a, b);
        pairs_.insert(at, k);
        return k;
    }

    // The same from what is measured already, changing nothing: false where something is not.
    bool advance64_known(char16_t c, qint32* w) const
    {
        const auto& page = pages_[c >> 8];
        if (!page)
            return false;
        *w = (*page)[c & 0xff];
        return *w != Unknown_width;
    }
    bool pair64_known(char16_t a, char16_t b, qint32* k) const
    {
        if (a < 128 && b < 128) {
            *k = pairs_ascii_[size_t(a) * 128 + b];
            return *k != Unknown;
        }
        const auto found = pairs_.constFind((quint32(a) << 16) | b);
        if (found == pairs_.constEnd())
            return false;
        *k = *found;
        return true;
    }

private:
    static constexpr qint16 Unknown = INT16_MIN;
    static constexpr qint32 Unknown_width = INT32_MIN;

    qint32 measure_pair(char16_t a, char16_t b)
    {
        const QChar both[2] = {QChar(a), QChar(b)};
        return qint32(std::lround(metrics_.horizontalAdvance(QString(both, 2)) * 64))
            - (advance64(a) + advance64(b));
    }

    QFont font_;
    QFontMetricsF metrics_;
    std::array<std::unique_ptr<std::array<qint32, 256>>, 256> pages_;
    std::array<qint16, 128 * 128> pairs_ascii_;
    QHash<quint32, qint32> pairs_;
};

// The fonts text was laid out in, the last used first: the box's and a window's or two.
std::vector<std::unique_ptr<Widths>>& widths_kept()
{
    static std::vector<std::unique_ptr<Widths>> known;
    return known;
}

Widths& widths_of(const QFont& font)
{
    auto& known = widths_kept();
    for (size_t i = 0; i < known.size(); ++i)
        if (known[i]->font() == font) {
            if (i != 0)
                std::swap(known[0], known[i]);
            return *known[0];
        }
    constexpr size_t Kept = 8;
    if (known.size() == Kept)
        known.pop_back();
    known.insert(known.begin(), std::make_unique<Widths>(font));
    return *known[0];
}

// A font's widths as they are, found without reordering; null when none are kept.
const Widths* widths_found(const QFont& font)
{
    for (const auto& w : widths_kept())
        if (w->font() == font)
            return w.get();
    return nullptr;
}

// Where the lines of one paragraph end: wraps at the last run of spaces that keeps a line within
// the width (the spaces at a break are dropped), else between characters. `measure(from, to)` is
// the width of the paragraph's text in [from, to); `next(at)` the end of the character at `at`.
template <typename Width, typename Measure, typename Next, typename Line>
void wrap(
    QStringView paragraph, Width width, const Measure& measure, const Next& next, const Line& line)
{
    qsizetype from = 0;
    const qsizetype size = paragraph.size();
    if (size == 0) {
        line(0, 0);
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
            if (measure(from, candidate) > width)
                break;
            good = candidate;
            if (candidate == size)
                break;
            ++candidate;
        }
        qsizetype end = good;
        if (good == -1) {
            // The largest end on a character boundary whose text fits; at least one whole
            // character, so that a glyph wider than the box still moves the text on. Wider text
            // from the same start never gets narrower, so it is found by halving.
            std::vector<qsizetype> ends;
            for (qsizetype at = next(from); at != -1 && at <= candidate; at = next(at))
                ends.push_back(at);
            end = candidate;
            if (!ends.empty()) {
                qsizetype low = 0, high = qsizetype(ends.size()) - 1;
                while (low < high) {
                    const qsizetype mid = (low + high + 1) / 2;
                    if (measure(from, ends[size_t(mid)]) <= width)
                        low = mid;
                    else
                        high = mid - 1;
                }
                end = ends[size_t(low)];
            }
        }
        line(from, end);
        from = end;
        if (good != -1)
            while (from < size && breaks_at(paragraph[from]))
                ++from;
    }
}

// Calls `line(paragraph, from, to)` for every line of `text` as laid out, trailing empty lines
// included. Known: only from widths already measured, changing nothing, so that threads may lay
// out at once; false (with some lines given) where the text needs a width not measured yet or
// is measured whole.
template <bool Known = false, typename Line>
bool lay_out(
    QStringView text, const QFont& font, int width, TextMeasuring measuring, const Line& line)
{
    const Widths* const found = Known ? widths_found(font) : nullptr;
    if (Known && !found)
        return false;
    Widths& widths = Known ? const_cast<Widths&>(*found) : widths_of(font);
    // The width of the paragraph up to each character, and the pair adjustment before each, in
    // 64ths of a pixel: kept from call to call, as a check lays out one message after another.
    thread_local std::vector<qint64> at, pair_before;
    qsizetype start = 0;
    for (;;) {
        qsizetype stop = text.indexOf(u'\n', start);
        const bool last = stop < 0;
        if (last)
            stop = text.size();
        const QStringView paragraph = text.mid(start, stop - start);
        const auto emit = [&](qsizetype from, qsizetype to) { line(paragraph, from, to); };
        bool alone = measuring == TextMeasuring::Cached;
        for (qsizetype i = 0; alone && i < paragraph.size(); ++i)
            alone = shaped_alone(paragraph[i].unicode());
        if (Known && !alone)
            return false;
        if (alone) {
            // A line [from, to) is as wide as at[to] - at[from], less the pair across `from`
            // (the line does not hold it); every value counts 64ths of a pixel, so exactly.
            const size_t n = size_t(paragraph.size());
            if (at.size() < n + 1) {
                at.resize(n + 1);
                pair_before.resize(n + 1);
            }
            qint64* const sum = at.data();
            qint64* const kerns = pair_before.data();
            const char16_t* const chars = paragraph.utf16();
            sum[0] = 0;
            kerns[0] = 0;
            for (size_t i = 0; i < n; ++i) {
                const char16_t c = chars[i];
                qint32 kern = 0, advance = 0;
                if constexpr (Known) {
                    if ((i > 0 && !found->pair64_known(chars[i - 1], c, &kern))
                        || !found->advance64_known(c, &advance))
                        return false;
                } else {
                    kern = i > 0 ? widths.pair64(chars[i - 1], c) : 0;
                    advance = widths.advance64(c);
                }
                kerns[i] = kern;
                sum[i + 1] = sum[i] + kern + advance;
            }
            const qint64 room = qint64(width) * 64;
            wrap(
                paragraph, room,
                [&](qsizetype from, qsizetype to) {
                    return to <= from ? qint64(0) : sum[to] - sum[from] - kerns[from];
                },
                [&](qsizetype i) { return i < paragraph.size() ? i + 1 : qsizetype(-1); }, emit);
        } else {
            const QString whole = paragraph.toString();
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, whole);
            wrap(
                paragraph, qreal(width),
                [&](qsizetype from, qsizetype to) {
                    return widths.metrics().horizontalAdvance(whole.mid(from, to - from));
                },
                [&](qsizetype i) {
                    finder.setPosition(i);
                    return finder.toNextBoundary();
                },
                emit);
        }
        if (last)
            break;
        start = stop + 1;
    }
    return true;
}

} // namespace

TextLayout Text_layout(
    const QString& text, const QFont& font, int width, int line_limit, TextMeasuring measuring)
{
    TextLayout layout;
    layout.limit = line_limit;
    lay_out(text, font, width, measuring, [&](QStringView paragraph, qsizetype from, qsizetype to) {
        layout.lines << paragraph.mid(from, to - from).toString();
    });
    while (!layout.lines.isEmpty() && layout.lines.back().isEmpty())
        layout.lines.removeLast();
    layout.needed = int(layout.lines.size());
    layout.fits = layout.needed <= line_limit;
    return layout;
}

TextFit Text_fit(const QString& text, const QFont& font, int width, int line_limit)
{
    TextFit fit;
    fit.limit = line_limit;
    int lines = 0;
    lay_out(
        text, font, width, TextMeasuring::Cached, [&](QStringView, qsizetype from, qsizetype to) {
            ++lines;
            if (to > from)
                fit.needed = lines; // trailing empty lines are not counted
        });
    fit.fits = fit.needed <= line_limit;
    return fit;
}

std::optional<TextFit> Text_fit_known(
    QStringView text, const QFont& font, int width, int line_limit)
{
    TextFit fit;
    fit.limit = line_limit;
    int lines = 0;
    if (!lay_out<true>(text, font, width, TextMeasuring::Cached,
            [&](QStringView, qsizetype from, qsizetype to) {
                ++lines;
                if (to > from)
                    fit.needed = lines;
            }))
        return std::nullopt;
    fit.fits = fit.needed <= line_limit;
    return fit;
}

std::optional<TextFit> Box_fit_known(QStringView text)
{
    return Text_fit_known(text, Box_text_font(), Box_width, Box_lines);
}

TextLayout Box_layout(const QString& text)
{
    return Text_layout(text, Box_text_font(), Box_width, Box_lines);
}

TextFit Box_fit(const QString& text)
{
    return Text_fit(text, Box_text_font(), Box_width, Box_lines);
}

TextFit Text_place_fit(const TextPlace& place, const QString& text)
{
    const int lines
        = std::max(1, place.height / std::max(1, QFontMetrics(place.font).lineSpacing()));
    return Text_fit(text, place.font, place.width, lines);
}

const QFont& Box_text_font()
{
    static const QFont font = Font_make(Font_gothic, 12);
    return font;
}

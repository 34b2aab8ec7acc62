// SPDX-License-Identifier: MIT
#include "Gif.h"

#include <QHash>
#include <QList>

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// One distinct color and the number of pixels that have it; the count is the weight that
// median_cut gives the color.
struct Entry {
    QRgb color;
    qint64 count;
};

// An index of 0 is red, 1 is green and anything else blue, so that loops over 0 to 2 can treat a
// color as a point on three axes.
int channel(QRgb c, int i)
{
    return i == 0 ? qRed(c) : i == 1 ? qGreen(c) : qBlue(c);
}

// Median cut: split the box with the widest channel range at its weighted median until there are
// `wanted` boxes; each box gives the weighted mean of its colors.
QList<QRgb> median_cut(QList<Entry> colors, int wanted)
{
    // A half-open range of `colors`. A split sorts inside one range only, so the other boxes keep
    // their colors. No box is empty as long as `colors` is not.
    struct Box {
        qsizetype begin, end;
    };
    QList<Box> boxes{{0, colors.size()}};
    // Returns the largest channel range in the box and stores that channel in *which. As best
    // starts at -1, *which is set even when every range is 0; on a tie the earlier channel wins.
    const auto widest = [&colors](const Box& b, int* which) {
        int best = -1;
        for (int i = 0; i < 3; ++i) {
            int lo = 255, hi = 0;
            for (qsizetype k = b.begin; k < b.end; ++k) {
                lo = std::min(lo, channel(colors[k].color, i));
                hi = std::max(hi, channel(colors[k].color, i));
            }
            if (hi - lo > best) {
                best = hi - lo;
                *which = i;
            }
        }
        return best;
    };
    while (boxes.size() < wanted) {
        int pick = -1, range = 0, axis = 0;
        for (int i = 0; i < boxes.size(); ++i) {
            int which = 0;
            // A box of one color cannot be split, so it counts as range 0 and is not picked.
            const int r = boxes[i].end - boxes[i].begin > 1 ? widest(boxes[i], &which) : 0;
            if (r > range) {
                range = r;
                pick = i;
                axis = which;
            }
        }
        if (pick < 0)
            break;
        // A copy, since boxes[pick] is overwritten and the list may be reallocated while b.end is
        // still needed.
        const Box b = boxes[pick];
        // Stable, so that colors equal on this axis keep their order and the result is repeatable.
        std::stable_sort(colors.begin() + b.begin, colors.begin() + b.end,
            [axis](const Entry& x, const Entry& y) {
                return channel(x.color, axis) < channel(y.color, axis);
            });
        qint64 total = 0, half = 0;
        for (qsizetype k = b.begin; k < b.end; ++k)
            total += colors[k].count;
        qsizetype cut = b.begin + 1;
        // Stopping before the last color leaves at least one for the second box. With counts 1, 1,
        // 6 the total is 8 and half reaches only 2, so the loop runs out with the cut after the
        // second color; with 6, 1, 1 it stops after the first.
        for (qsizetype k = b.begin; k < b.end - 1; ++k) {
            half += colors[k].count;
            cut = k + 1;
            if (2 * half >= total)
                break;
        }
        boxes[pick] = {b.begin, cut};
        boxes.push_back({cut, b.end});
    }
    QList<QRgb> palette;
    for (const Box& b : boxes) {
        double sum[3] = {0, 0, 0};
        qint64 n = 0;
        for (qsizetype k = b.begin; k < b.end; ++k) {
            for (int i = 0; i < 3; ++i)
                sum[i] += double(channel(colors[k].color, i)) * double(colors[k].count);
            n += colors[k].count;
        }
        // Every box holds a color with a count of at least 1, so n is not 0; adding 0.5 rounds the
        // mean to the nearest integer.
        palette.push_back(
            qRgb(int(sum[0] / n + 0.5), int(sum[1] / n + 0.5), int(sum[2] / n + 0.5)));
    }
    return palette;
}

// Packs codes of varying width into bytes, low bits first, as GIF wants them. Between calls fewer
// than 8 bits wait in acc_, so a code of up to 12 bits fits with room to spare.
class Bits {
public:
    void put(int code, int width)
    {
        // Putting 4, 1 and 5, each 3 bits wide, makes 4 | 1 << 3 | 5 << 6 = 0x14C: the byte 0x4C
        // goes out and one bit waits for flush(), which writes 0x01.
        acc_ |= std::uint32_t(code) << count_;
        for (count_ += width; count_ >= 8; count_ -= 8, acc_ >>= 8)
            data += char(acc_ & 0xFF);
    }
    void flush()
    {
        if (count_ > 0)
            data += char(acc_ & 0xFF);
        count_ = 0;
        acc_ = 0;
    }
    QByteArray data;

private:
    std::uint32_t acc_ = 0;
    int count_ = 0;
};

// Grows `prefix` while the table knows it with the next pixel added; otherwise writes its code,
// stores the longer string and starts again from that pixel. `pixels` must not be empty, and its
// values must be below 1 << min_size, where the clear and end codes begin.
QByteArray lzw(const QList<std::uint8_t>& pixels, int min_size)
{
    const int clear = 1 << min_size, end = clear + 1;
    Bits bits;
    QHash<std::uint32_t, int> table;
    int next = clear + 2, width = min_size + 1;
    bits.put(clear, width);
    int prefix = pixels.front();
    for (qsizetype i = 1; i < pixels.size(); ++i) {
        const int c = pixels[i];
        // The pixel takes the low 8 bits and the prefix code the bits above, so two different
        // pairs cannot share a key.
        const std::uint32_t key = std::uint32_t(prefix) << 8 | std::uint32_t(c);
        const auto found = table.constFind(key);
        if (found != table.constEnd()) {
            prefix = *found;
            continue;
        }
        bits.put(prefix, width);
        // The table is cleared one entry early: some decoders stumble on the last code.
        if (next < 4095) {
            table.insert(key, next);
            // A decoder learns an entry one code later than it is made here, so the width grows
            // only when code 1 << width is itself given out: from min_size 2, entries 6 and 7
            // leave the width at 3 and entry 8 raises it to 4.
            if (next++ == (1 << width))
                ++width;
        } else {
            // The clear code still goes out at the old width; only after it do both sides start
            // afresh.
            bits.put(clear, width);
            table.clear();
            next = clear + 2;
            width = min_size + 1;
        }
        prefix = c;
    }
    bits.put(prefix, width);
    bits.put(end, width);
    bits.flush();
    return bits.data;
}

} // namespace

// Counts the colors, settles the palette, then maps each pixel through nearest(). The histogram's
// keys and `exact` are held without alpha, so they can be compared directly.
QImage Palette_reduce(const QImage& source, bool dither, QRgb exact)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    exact &= 0xFFFFFFu;

    QHash<QRgb, qint64> histogram;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ++histogram[image.pixel(x, y) & 0xFFFFFFu];
    const bool has_exact = histogram.contains(exact);
    QList<QRgb> palette;
    bool reduced = false;
    // Sorted, so that the same picture always gives the same file whatever the hash order.
    QList<QRgb> seen = histogram.keys();
    std::sort(seen.begin(), seen.end());
    if (seen.size() <= 256) {
        palette = seen;
    } else {
        QList<Entry> colors;
        for (QRgb c : seen)
            if (!has_exact || c != exact)
                colors.push_back({c, histogram.value(c)});
        // One of the 256 places is held back for `exact`, which was left out of the colors to be
        // averaged.
        palette = median_cut(colors, has_exact ? 255 : 256);
        if (has_exact)
            palette.push_back(exact);
        reduced = true;
    }
    // The means from median_cut carry alpha 0xFF and `exact` carries 0, so this finds the entry
    // appended above even if a mean has the same red, green and blue.
    const int exact_index = has_exact ? int(palette.indexOf(exact)) : -1;

    // The nearest entry, never the exact color's entry for another color.
    QHash<QRgb, int> nearest_cache;
    const auto nearest = [&](QRgb c) {
        if (has_exact && c == exact)
            return exact_index;
        if (const auto it = nearest_cache.constFind(c); it != nearest_cache.constEnd())
            return *it;
        int best = 0;
        qint64 best_d = -1;
        for (int i = 0; i < palette.size(); ++i) {
            if (i == exact_index)
                continue;
            const qint64 dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]),
                         db = qBlue(c) - qBlue(palette[i]);
            // Squared distance with green weighing most and blue least. On a tie the lower index
            // stays.
            const qint64 d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (best_d < 0 || d < best_d) {
                best_d = d;
                best = i;
            }
        }
        nearest_cache.insert(c, best);
        return best;
    };

    static constexpr std::array<int, 16> bayer
        = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
    QImage out(w, h, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (QRgb c : palette)
        table.push_back(c | 0xFF000000u);
    // The table must be in place before setPixel, which checks an index against it.
    out.setColorTable(table);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            QRgb c = image.pixel(x, y) & 0xFFFFFFu;
            if (reduced && dither && !(has_exact && c == exact)) {
                // The 4 x 4 matrix holds 0 to 15, so t runs from -4 to 3 and repeats every four
                // pixels in both directions. An unreduced palette needs no dithering, as it has
                // every color.
                const int t = (bayer[std::size_t((y & 3) * 4 + (x & 3))] - 8) / 2;
                c = qRgb(std::clamp(qRed(c) + t, 0, 255), std::clamp(qGreen(c) + t, 0, 255),
                    std::clamp(qBlue(c) + t, 0, 255));
                if (has_exact && c == exact)
                    c = image.pixel(x, y) & 0xFFFFFFu;
            }
            out.setPixel(x, y, uint(nearest(c)));
        }
    return out;
}

QByteArray Gif_encode(const QList<QImage>& frames)
{
    if (frames.isEmpty() || frames.front().isNull())
        return {};
    const QSize size = frames.front().size();
    for (const QImage& frame : frames)
        if (frame.format() != QImage::Format_Indexed8 || frame.size() != size)
            return {};
    const int w = size.width(), h = size.height();
    const QList<QRgb> palette = frames.front().colorTable();
    // The smallest power of two that holds the palette, and at least two entries: 5 colors need 3
    // bits, so 8 entries are written, the last three black.
    int bits_needed = 1;
    while ((1 << bits_needed) < palette.size())
        ++bits_needed;

    QByteArray out("GIF89a");
    // Low byte first: 600 goes out as 0x58 0x02.
    const auto u16 = [&out](int v) {
        out += char(v & 0xFF);
        out += char((v >> 8) & 0xFF);
    };
    u16(w);
    u16(h);
    out += char(0x80 | 0x70 | (bits_needed - 1));
    out += char(0);
    out += char(0);
    for (int i = 0; i < (1 << bits_needed); ++i) {
        const QRgb c = i < palette.size() ? palette[i] : 0u;
        out += char(qRed(c));
        out += char(qGreen(c));
        out += char(qBlue(c));
    }
    // GIF allows no LZW minimum code size below 2, even for a picture of two colors.
    const int min_size = std::max(2, bits_needed);
    for (const QImage& frame : frames) {
        QList<std::uint8_t> pixels;
        pixels.reserve(qsizetype(w) * h);
        // Copied row by row because scan lines may be padded at the end.
        for (int y = 0; y < h; ++y) {
            const uchar* line = frame.constScanLine(y);
            for (int x = 0; x < w; ++x)
                pixels.push_back(line[x]);
        }
        out += char(0x2C);
        u16(0);
        u16(0);
        u16(w);
        u16(h);
        // No local color table and no interlacing: each frame uses the global table, and its own
        // is not read.
        out += char(0);
        out += char(min_size);
        const QByteArray data = lzw(pixels, min_size);
        // A sub-block's length is one byte, so 600 bytes go out as blocks of 255, 255 and 90; the
        // zero length below ends them.
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            out += char(block.size());
            out += block;
        }
        out += char(0);
    }
    out += char(0x3B);
    return out;
}

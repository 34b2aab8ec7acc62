// SPDX-License-Identifier: MIT
#include "toolkit/PictureReduce.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

// For each of `to` new pixels along one side of `from` old ones: the old pixels it covers and
// how much of each, in units of 1/`to` of an old pixel, so that every new pixel's weights add up
// to exactly `from`. Old pixel j spans [j*to, (j+1)*to), new pixel i spans [i*from, (i+1)*from).
struct Tap {
    int first = 0;
    int count = 0;
    int weights_at = 0; // into the weights
};

struct Taps {
    std::vector<Tap> taps;
    std::vector<std::uint32_t> weights;
};

Taps taps_make(int from, int to)
{
    Taps t;
    t.taps.resize(std::size_t(to));
    for (int i = 0; i < to; ++i) {
        const std::int64_t start = std::int64_t(i) * from, end = start + from;
        const int first = int(start / to);
        const int last = int((end - 1) / to);
        Tap& tap = t.taps[std::size_t(i)];
        tap.first = first;
        tap.count = last - first + 1;
        tap.weights_at = int(t.weights.size());
        for (int j = first; j <= last; ++j) {
            const std::int64_t lo = std::max(start, std::int64_t(j) * to);
            const std::int64_t hi = std::min(end, std::int64_t(j + 1) * to);
            t.weights.push_back(std::uint32_t(hi - lo));
        }
    }
    return t;
}

// One source row summed across into `out` (weights adding up to sw): exact integers, so nothing
// is rounded before the end.
// Only the new columns from `x0` to `x1` (excluded), at out[0] on.
void row_across(const QImage& in, int y, const Taps& across, int x0, int x1, std::uint32_t* out)
{
    const auto* line = reinterpret_cast<const QRgb*>(in.constScanLine(y));
    for (int x = 0; x < x1 - x0; ++x) {
        const Tap& tap = across.taps[std::size_t(x0 + x)];
        const std::uint32_t* w = across.weights.data() + tap.weights_at;
        std::uint32_t r = 0, g = 0, b = 0;
        for (int k = 0; k < tap.count; ++k) {
            const QRgb c = line[tap.first + k];
            r += w[k] * std::uint32_t(qRed(c));
            g += w[k] * std::uint32_t(qGreen(c));
            b += w[k] * std::uint32_t(qBlue(c));
        }
        out[3 * x] = r;
        out[3 * x + 1] = g;
        out[3 * x + 2] = b;
    }
}

// Across each row, then down each column: `Sum` holds 255 times the whole weight (sw * sh). A
// new row covers at most a few source rows, and each source row lies under at most two new ones,
// so the rows summed across are kept for the next new row only.
// Only the new pixels of `part`, each as the whole reduction makes it.
template <class Sum>
void reduce(const QImage& in, const Taps& across, const Taps& down, QImage& result, QRect part)
{
    const int sw = in.width(), sh = in.height();
    // A division for every channel of every pixel would cost more than all the rest: one
    // reciprocal instead. Its error is far below a half, so a flat colour still comes out exact.
    const double per_weight = 1.0 / (double(sw) * double(sh));
    const std::size_t row_size = std::size_t(part.width()) * 3;
    std::size_t most = 1;
    for (const Tap& tap : down.taps)
        most = std::max(most, std::size_t(tap.count));
    // Source row y is kept in slot y % slots.
    const std::size_t slots = most + 1;
    std::vector<std::uint32_t> kept(slots * row_size);
    std::vector<int> kept_row(slots, -1);
    std::vector<Sum> sums(row_size);
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const Tap& tap = down.taps[std::size_t(y)];
        for (int k = 0; k < tap.count; ++k) {
            const int source = tap.first + k;
            const std::size_t slot = std::size_t(source) % slots;
            std::uint32_t* row = kept.data() + slot * row_size;
            if (kept_row[slot] != source) {
                row_across(in, source, across, part.left(), part.right() + 1, row);
                kept_row[slot] = source;
            }
            const Sum w = down.weights[std::size_t(tap.weights_at + k)];
            if (k == 0)
                for (std::size_t i = 0; i < row_size; ++i)
                    sums[i] = w * row[i];
            else
                for (std::size_t i = 0; i < row_size; ++i)
                    sums[i] += w * row[i];
        }
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y)) + part.left();
        for (std::size_t x = 0; x < std::size_t(part.width()); ++x)
            line[x] = qRgb(int(double(sums[3 * x]) * per_weight + 0.5),
                int(double(sums[3 * x + 1]) * per_weight + 0.5),
                int(double(sums[3 * x + 2]) * per_weight + 0.5));
    }
}

void reduce_part(const QImage& in, const Taps& across, const Taps& down, QImage& result, QRect part)
{
    if (std::uint64_t(in.width()) * std::uint64_t(in.height()) * 255u <= UINT32_MAX)
        reduce<std::uint32_t>(in, across, down, result, part);
    else
        reduce<std::uint64_t>(in, across, down, result, part);
}

QImage rgb32(const QImage& source)
{
    return source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
        ? source
        : source.convertToFormat(QImage::Format_RGB32);
}

} // namespace

QRect Picture_reduce_covering(QSize from, QSize to, QRect source)
{
    if (from.isEmpty() || to.isEmpty())
        return {};
    source = source.intersected(QRect(QPoint(), from));
    if (source.isEmpty())
        return {};
    // New pixel i spans [i*from, (i+1)*from) in units of 1/to of an old one.
    const auto first = [](int old, int f, int t) { return int(std::int64_t(old) * t / f); };
    const auto last = [](int old_end, int f, int t) {
        return int((std::int64_t(old_end) * t + f - 1) / f) - 1;
    };
    const int x0 = first(source.left(), from.width(), to.width());
    const int y0 = first(source.top(), from.height(), to.height());
    const int x1 = std::min(to.width() - 1, last(source.right() + 1, from.width(), to.width()));
    const int y1 = std::min(to.height() - 1, last(source.bottom() + 1, from.height(), to.height()));
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

void Picture_reduce_part(const QImage& source, QImage& target, QRect part)
{
    if (source.isNull() || target.isNull() || target.width() > source.width()
        || target.height() > source.height())
        return;
    part = part.intersected(target.rect());
    if (part.isEmpty())
        return;
    const QImage in = rgb32(source);
    const Taps across = taps_make(in.width(), target.width());
    const Taps down = taps_make(in.height(), target.height());
    reduce_part(in, across, down, target, part);
}

QImage Picture_reduce(const QImage& source, QSize size)
{
    if (size.isEmpty() || source.isNull())
        return {};
    const QImage in = rgb32(source);
    const int sw = in.width(), sh = in.height();
    const int dw = std::min(size.width(), sw), dh = std::min(size.height(), sh);
    const Taps across = taps_make(sw, dw), down = taps_make(sh, dh);

    QImage result(dw, dh, QImage::Format_RGB32);
    reduce_part(in, across, down, result, result.rect());
    return result;
}

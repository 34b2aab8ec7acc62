// SPDX-License-Identifier: MIT
#include "toolkit/PictureReduce.h"

#include <algorithm>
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

} // namespace

QImage Picture_reduce(const QImage& source, QSize size)
{
    if (size.isEmpty() || source.isNull())
        return {};
    const QImage in
        = source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
        ? source
        : source.convertToFormat(QImage::Format_RGB32);
    const int sw = in.width(), sh = in.height();
    const int dw = std::min(size.width(), sw), dh = std::min(size.height(), sh);
    const Taps across = taps_make(sw, dw), down = taps_make(sh, dh);

    // Across each source row first, keeping the sums (weights add up to sw): exact integers, so
    // nothing is rounded before the end.
    std::vector<std::uint32_t> rows(std::size_t(sh) * std::size_t(dw) * 3);
    for (int y = 0; y < sh; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(in.constScanLine(y));
        std::uint32_t* out = rows.data() + std::size_t(y) * std::size_t(dw) * 3;
        for (int x = 0; x < dw; ++x) {
            const Tap& tap = across.taps[std::size_t(x)];
            std::uint32_t r = 0, g = 0, b = 0;
            for (int k = 0; k < tap.count; ++k) {
                const QRgb c = line[tap.first + k];
                const std::uint32_t w = across.weights[std::size_t(tap.weights_at + k)];
                r += w * std::uint32_t(qRed(c));
                g += w * std::uint32_t(qGreen(c));
                b += w * std::uint32_t(qBlue(c));
            }
            out[3 * x] = r;
            out[3 * x + 1] = g;
            out[3 * x + 2] = b;
        }
    }
    // Then down each column; the whole weight is sw * sh.
    QImage result(dw, dh, QImage::Format_RGB32);
    const std::uint64_t whole = std::uint64_t(sw) * std::uint64_t(sh);
    std::vector<std::uint64_t> sums(std::size_t(dw) * 3);
    for (int y = 0; y < dh; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const Tap& tap = down.taps[std::size_t(y)];
        for (int k = 0; k < tap.count; ++k) {
            const std::uint64_t w = down.weights[std::size_t(tap.weights_at + k)];
            const std::uint32_t* row
                = rows.data() + std::size_t(tap.first + k) * std::size_t(dw) * 3;
            for (std::size_t i = 0; i < sums.size(); ++i)
                sums[i] += w * row[i];
        }
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < dw; ++x)
            line[x] = qRgb(int((sums[3 * x] + whole / 2) / whole),
                int((sums[3 * x + 1] + whole / 2) / whole),
                int((sums[3 * x + 2] + whole / 2) / whole));
    }
    return result;
}

// SPDX-License-Identifier: MIT
#include "draw/DrawEffect.h"

#include "toolkit/Picture.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <vector>

QColor Mask_color(255, 0, 128);

namespace {

// One row of the picture onto one row of the stage: the key compares the color only, and what is
// written is opaque whatever alpha the file had.
void put_row(
    std::uint32_t* __restrict d, const std::uint32_t* __restrict s, int n, std::uint32_t key)
{
    for (int i = 0; i < n; ++i) {
        const std::uint32_t p = s[i];
        d[i] = ((p ^ key) & 0xFFFFFFu) ? (p | 0xFF000000u) : d[i];
    }
}

void put_row_mirrored(
    std::uint32_t* __restrict d, const std::uint32_t* __restrict s, int n, std::uint32_t key)
{
    for (int i = 0; i < n; ++i) {
        const std::uint32_t p = s[-i];
        d[i] = ((p ^ key) & 0xFFFFFFu) ? (p | 0xFF000000u) : d[i];
    }
}

void put_row_mapped(std::uint32_t* __restrict d, const std::uint32_t* __restrict s,
    const int* columns, int n, std::uint32_t key)
{
    for (int i = 0; i < n; ++i) {
        if (columns[i] < 0)
            continue;
        const std::uint32_t p = s[columns[i]];
        if ((p ^ key) & 0xFFFFFFu)
            d[i] = p | 0xFF000000u;
    }
}

// Nearest neighbour, sampling at pixel centres: index i of n destination pixels over `size`
// source pixels.
int nearest(std::int64_t i, std::int64_t n, int size)
{
    return int((2 * i + 1) * size / (2 * n));
}

void draw_bitmap(QImage& dest, int x, int y, int w, int h, const QImage& picture)
{
    const int W = picture.width(), H = picture.height();
    const bool stretched = w > 0 && h > 0;
    const std::int64_t box_w = stretched ? w : W, box_h = stretched ? h : H;

    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = int(std::min<std::int64_t>(std::int64_t(x) + box_w, dest.width()));
    const int y1 = int(std::min<std::int64_t>(std::int64_t(y) + box_h, dest.height()));
    if (x0 >= x1 || y0 >= y1)
        return;

    // The source column of each destination column, or -1 where the box stays unwritten.
    const int n = x1 - x0;
    std::vector<int> columns(std::size_t(n), -1);
    for (int i = 0; i < n; ++i) {
        const std::int64_t c = std::int64_t(x0 - x) + i; // column inside the box
        if (stretched) {
            columns[std::size_t(i)] = nearest(c, w, W);
        } else if (w < 0) {
            const std::int64_t k = W - 1 - c; // counted from the right edge
            if (k < -std::int64_t(w))
                columns[std::size_t(i)] = nearest(k, -std::int64_t(w), W);
        } else if (w > 0 && c == W - 1) {
            columns[std::size_t(i)] = 0;
        }
    }
    bool ascending = columns[0] >= 0, descending = columns[0] >= 0;
    for (int i = 1; i < n && (ascending || descending); ++i) {
        ascending = ascending && columns[std::size_t(i)] == columns[0] + i;
        descending = descending && columns[std::size_t(i)] == columns[0] - i;
    }

    const std::uint32_t key = Mask_color.rgb() & 0xFFFFFFu;
    for (int dy = y0; dy < y1; ++dy) {
        const int sy = stretched ? nearest(dy - y, h, H) : dy - y;
        const auto* s = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(sy));
        auto* d = reinterpret_cast<std::uint32_t*>(dest.scanLine(dy)) + x0;
        if (ascending)
            put_row(d, s + columns[0], n, key);
        else if (descending)
            put_row_mirrored(d, s + columns[0], n, key);
        else
            put_row_mapped(d, s, columns.data(), n, key);
    }
}

void draw_icon(QImage& dest, int x, int y, int w, int h, const QImage& icon)
{
    QPainter painter(&dest);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (w > 0 && h > 0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(x, y, w, h), icon);
    } else {
        painter.drawImage(QPoint(x, y), icon);
    }
}

} // namespace

void Draw_transparent(QImage& dest, int x, int y, int w, int h, const Picture& picture)
{
    if (picture.empty() || dest.isNull())
        return;
    if (picture.kind != Picture::Bitmap && picture.kind != Picture::Icon)
        return;
    const QImage::Format f = dest.format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32
        && f != QImage::Format_ARGB32_Premultiplied)
        dest = dest.convertToFormat(QImage::Format_RGB32);

    if (picture.kind == Picture::Icon) {
        draw_icon(dest, x, y, w, h, picture.image);
        return;
    }
    // A hand-made Picture may hold any format; the loader always gives RGB32.
    if (picture.image.format() == QImage::Format_RGB32
        || picture.image.format() == QImage::Format_ARGB32)
        draw_bitmap(dest, x, y, w, h, picture.image);
    else
        draw_bitmap(dest, x, y, w, h, picture.image.convertToFormat(QImage::Format_RGB32));
}

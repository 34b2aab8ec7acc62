// SPDX-License-Identifier: MIT
#include "draw/DrawEffect.h"

#include "toolkit/Picture.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
// Draws a picture onto a stage image, either with one color left out or, for icons, blended by
// alpha. Draw_transparent picks the way; for bitmaps draw_bitmap clips the box, works out a source
// column for each visible column, then goes row by row. Unbroken runs of columns go to a row
// kernel, and other layouts go pixel by pixel. The kernels in use are one shared choice, made on
// first use and replaced by Draw_kernel_set.
#define NEMORI_X86 1
#include <immintrin.h>
#endif

// Read anew for each bitmap drawn, so a change takes effect with the next one. Its alpha is
// ignored.
QColor Mask_color(255, 0, 128);

namespace {

// One row of the picture onto one row of the stage: the key compares the color only, and what is
// written is opaque whatever alpha the file had. The vector kernels give the same pixels several
// at a time: with AVX2 a character costs about twice a plain copy of its pixels, four times
// pixel by pixel.
inline std::uint32_t put(std::uint32_t d, std::uint32_t p, std::uint32_t key)
{
    // The XOR is zero where the bits agree, and the mask drops alpha: with key FF0080, both
    // 00FF0080 and FFFF0080 keep `d`, while 000000FF is written as FF0000FF.
    return ((p ^ key) & 0xFFFFFFu) ? (p | 0xFF000000u) : d;
}

// `s` points at the picture pixel for d[0]; a mirrored row reads the picture leftwards from it.
using Row = void (*)(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t key);

// Also finishes the last pixels of the vector rows, which may be none.
void plain_row(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t key)
{
    for (int i = 0; i < n; ++i)
        d[i] = put(d[i], s[i], key);
}

void plain_row_mirrored(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t key)
{
    for (int i = 0; i < n; ++i)
        d[i] = put(d[i], s[-i], key);
}

#if defined(__SSE2__)
// The key's top byte must be 0, because the picture's is cleared before comparing; otherwise
// nothing would match.
inline __m128i put4(__m128i d, __m128i p, __m128i key)
{
    const __m128i is_key = _mm_cmpeq_epi32(_mm_and_si128(p, _mm_set1_epi32(0xFFFFFF)), key);
    const __m128i opaque = _mm_or_si128(p, _mm_set1_epi32(int(0xFF000000u)));
    // Each lane of is_key is all ones or all zeros, so this takes the stage pixel where the key
    // matched and the picture pixel elsewhere.
    return _mm_or_si128(_mm_and_si128(is_key, d), _mm_andnot_si128(is_key, opaque));
}

void sse2_row(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t key)
{
    const __m128i k = _mm_set1_epi32(int(key));
    int i = 0;
    // Runs while four whole pixels remain: a row of 10 takes two rounds and leaves 2 to plain_row,
    // so nothing past the row is touched.
    for (; i + 4 <= n; i += 4) {
        auto* dv = reinterpret_cast<__m128i*>(d + i);
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        _mm_storeu_si128(dv, put4(_mm_loadu_si128(dv), p, k));
    }
    plain_row(d + i, s + i, n - i, key);
}

void sse2_row_mirrored(std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t key)
{
    const __m128i k = _mm_set1_epi32(int(key));
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        auto* dv = reinterpret_cast<__m128i*>(d + i);
        // The load starts three pixels to the left, so the block ends at s[-i]. Reversed, s[-3] to
        // s[0] become s[0] to s[-3], the order in which `d` needs them.
        const __m128i p = _mm_shuffle_epi32(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(s - i - 3)), _MM_SHUFFLE(0, 1, 2, 3));
        _mm_storeu_si128(dv, put4(_mm_loadu_si128(dv), p, k));
    }
    plain_row_mirrored(d + i, s - i, n - i, key);
}
#endif

#if defined(NEMORI_X86)
// Built for AVX2 whatever the rest of the build targets, so it may run only after kernels_for()
// has asked the processor.
__attribute__((target("avx2"))) inline __m256i put8(__m256i d, __m256i p, __m256i key)
{
    const __m256i is_key
        = _mm256_cmpeq_epi32(_mm256_and_si256(p, _mm256_set1_epi32(0xFFFFFF)), key);
    const __m256i opaque = _mm256_or_si256(p, _mm256_set1_epi32(int(0xFF000000u)));
    return _mm256_blendv_epi8(opaque, d, is_key);
}

__attribute__((target("avx2"))) void avx2_row(
    std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t key)
{
    const __m256i k = _mm256_set1_epi32(int(key));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        auto* dv = reinterpret_cast<__m256i*>(d + i);
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        _mm256_storeu_si256(dv, put8(_mm256_loadu_si256(dv), p, k));
    }
    plain_row(d + i, s + i, n - i, key);
}

__attribute__((target("avx2"))) void avx2_row_mirrored(
    std::uint32_t* d, const std::uint32_t* s, int n, std::uint32_t key)
{
    const __m256i k = _mm256_set1_epi32(int(key));
    // The full permute is needed since a plain 32-bit shuffle does not cross the two 128-bit
    // halves.
    const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        auto* dv = reinterpret_cast<__m256i*>(d + i);
        const __m256i p = _mm256_permutevar8x32_epi32(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s - i - 7)), reverse);
        _mm256_storeu_si256(dv, put8(_mm256_loadu_si256(dv), p, k));
    }
    plain_row_mirrored(d + i, s - i, n - i, key);
}
#endif

// Both directions are kept together, so they are switched as a pair.
struct Kernels {
    Row row;
    Row row_mirrored;
};

// Falls back step by step: Best without AVX2 gives SSE2, and a build without SSE2 gives the plain
// rows whatever was asked for.
Kernels kernels_for(DrawKernel kernel)
{
#if defined(NEMORI_X86)
    if (kernel == DrawKernel::Best && __builtin_cpu_supports("avx2"))
        return {avx2_row, avx2_row_mirrored};
#endif
#if defined(__SSE2__)
    if (kernel != DrawKernel::Plain)
        return {sse2_row, sse2_row_mirrored};
#endif
    (void)kernel;
    return {plain_row, plain_row_mirrored};
}

// Returns a reference so that Draw_kernel_set can assign through it.
Kernels& kernels()
{
    static Kernels chosen = kernels_for(DrawKernel::Best);
    return chosen;
}

void put_row_mapped(
    std::uint32_t* d, const std::uint32_t* s, const int* columns, int n, std::uint32_t key)
{
    for (int i = 0; i < n; ++i) {
        // A column of -1 leaves the stage pixel as it was.
        if (columns[i] >= 0)
            d[i] = put(d[i], s[columns[i]], key);
    }
}

// Nearest neighbour, sampling at pixel centres: index i of n destination pixels over `size`
// source pixels.
int nearest(std::int64_t i, std::int64_t n, int size)
{
    // For i from 0 to n - 1 the result stays within 0 to size - 1: four pixels over two give 0, 0,
    // 1, 1. The 64-bit factors leave room for boxes near the int limit.
    return int((2 * i + 1) * size / (2 * n));
}

void draw_bitmap(QImage& dest, int x, int y, int w, int h, const QImage& picture)
{
    const int W = picture.width(), H = picture.height();
    // Only a box positive both ways is stretched; otherwise the picture's own size is the box.
    const bool stretched = w > 0 && h > 0;
    const std::int64_t box_w = stretched ? w : W, box_h = stretched ? h : H;

    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // Added in 64 bits, as a position plus a width can pass the int range before the stage edge
    // cuts it.
    const int x1 = int(std::min<std::int64_t>(std::int64_t(x) + box_w, dest.width()));
    const int y1 = int(std::min<std::int64_t>(std::int64_t(y) + box_h, dest.height()));
    // Past this test at least one column is visible, which columns[0] below depends on.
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
            // The box is W wide here, whatever w is. With W 200 and w -200, columns run 199 down
            // to 0; with w -100, the left half stays unwritten and the right half runs 199, 197,
            // down to 1.
            const std::int64_t k = W - 1 - c; // counted from the right edge
            if (k < -std::int64_t(w))
                columns[std::size_t(i)] = nearest(k, -std::int64_t(w), W);
        } else if (w > 0 && c == W - 1) {
            // Here w is positive but h is not: only the box's last column is drawn, from the
            // picture's first. With w 0 nothing is.
            columns[std::size_t(i)] = 0;
        }
    }
    // A kernel needs neighbouring columns: 5, 6, 7 or 7, 6, 5 qualify, 0, 0, 1 does not. Unwritten
    // columns lie left of written ones, so a first column of 0 or more means no -1 follows.
    bool ascending = columns[0] >= 0, descending = columns[0] >= 0;
    for (int i = 1; i < n && (ascending || descending); ++i) {
        ascending = ascending && columns[std::size_t(i)] == columns[0] + i;
        descending = descending && columns[std::size_t(i)] == columns[0] - i;
    }

    // The alpha byte is cleared because the vector kernels compare against a zero top byte.
    const std::uint32_t key = Mask_color.rgb() & 0xFFFFFFu;
    for (int dy = y0; dy < y1; ++dy) {
        // Rows are never mirrored. At equal height nearest() would give the same row, so it is
        // skipped.
        const int sy = stretched && h != H ? nearest(dy - y, h, H) : dy - y;
        const auto* s = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(sy));
        // Moved to x0 so that d[0] belongs to columns[0]; `s` stays at the picture's left edge,
        // because the columns count from there.
        auto* d = reinterpret_cast<std::uint32_t*>(dest.scanLine(dy)) + x0;
        if (ascending)
            kernels().row(d, s + columns[0], n, key);
        else if (descending)
            kernels().row_mirrored(d, s + columns[0], n, key);
        else
            put_row_mapped(d, s, columns.data(), n, key);
    }
}

void draw_icon(QImage& dest, int x, int y, int w, int h, const QImage& icon)
{
    QPainter painter(&dest);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // A box that is not positive both ways draws the icon at its own size, unmirrored.
    if (w > 0 && h > 0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(x, y, w, h), icon);
    } else {
        painter.drawImage(QPoint(x, y), icon);
    }
}

} // namespace

void Draw_kernel_set(DrawKernel kernel)
{
    kernels() = kernels_for(kernel);
}

void Draw_transparent(QImage& dest, int x, int y, int w, int h, const Picture& picture)
{
    if (picture.empty() || dest.isNull())
        return;
    if (picture.kind != Picture::Bitmap && picture.kind != Picture::Icon)
        return;
    const QImage::Format f = dest.format();
    // This replaces the caller's image by a converted one of the same size, since the row code
    // writes 32-bit pixels.
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32
        && f != QImage::Format_ARGB32_Premultiplied)
        dest = dest.convertToFormat(QImage::Format_RGB32);

    // Icons bring their own alpha, so the key color plays no part for them.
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

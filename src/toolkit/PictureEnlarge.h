// SPDX-License-Identifier: MIT
// Bringing a picture up to a larger size, any size, keeping it sharp: what enlarging it by a whole
// factor with nearest pixels and then averaging that down over each new pixel gives, made in one
// step from the picture itself. Each new pixel covers at most two old ones on each side, so it is
// a blend of at most 2 x 2 of them with weights known per column and per row: a region of one
// colour keeps that colour to the last bit, and only the new pixels along an old pixel's edge mix
// it with its neighbour.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

class PictureEnlarge {
public:
    PictureEnlarge() = default;
    // From pictures of `from` to `to`, at least `from` on each side.
    PictureEnlarge(QSize from, QSize to);

    QSize from() const { return from_; }
    QSize to() const { return to_; }
    bool valid() const
    {
        return !from_.isEmpty() && to_.width() >= from_.width() && to_.height() >= from_.height();
    }

    // The pixels of `target` (Format_RGB32, of to()) inside `part`, from `source` (RGB32 or
    // ARGB32 read as RGB32, of from()).
    void part(const QImage& source, QImage& target, QRect part) const;
    // The whole of `source` brought up to to(), as Format_RGB32.
    QImage operator()(const QImage& source) const;

    // The new pixels along one side: the first old pixel each covers and its weight in 256ths,
    // the rest going to the old pixel after it.
    struct Side {
        std::vector<int> first;
        std::vector<int> second; // the old pixel after the first, or the first where it has all
        std::vector<std::uint16_t> weight;
        std::vector<int> inside; // per old pixel: the first new one wholly inside it, or -1
        // For the vector way, per four new pixels from a multiple of four: whether their old
        // pixels lie within four from the first one's (and inside the row), and the byte
        // shuffles that gather the first and the second old pixels of each; the second's weight
        // times 128, once per channel of each new pixel.
        std::vector<std::uint8_t> fits;
        std::vector<std::uint8_t> gather; // 32 bytes per four: the first's, then the second's
        std::vector<std::uint16_t> lanes; // 4 per new pixel
        // The widest way, per eight new pixels from a multiple of eight: where the eight old
        // pixels that hold theirs begin (-1 where they do not lie within eight), the index of
        // each one's first and second among them, and the weights as `lanes` has them, in the
        // order they are unpacked in.
        std::vector<int> base8;
        std::vector<std::int32_t> index8; // 16 per eight: the firsts', then the seconds'
        std::vector<std::uint16_t> lanes8; // 32 per eight
    };
    const Side& across() const { return across_; }
    const Side& down() const { return down_; }

    // How rows of old pixels are blended: with the widest vector instructions this processor
    // has (checked when the program runs), with 16-byte ones only, or across one pixel at a time.
    // All give the same pixels.
    enum class Across { Best, Narrow, Plain };
    static void Across_use(Across way);
    // Into how many bands of rows a large part is split, each on a thread of its own (kept
    // waiting between parts); 1 does it all on the calling thread. The pixels are the same.
    // One by default: bands make the enlargement alone two to three times as fast, but a whole
    // changed stage to screen was not faster in every run, as waking the threads and reading
    // what another processor just drew take back much of it (docs/performance.md).
    static constexpr int Bands_default = 1;
    static void Bands_use(int count);

private:
    // `part` of the target from the source, as raw rows of RGB32, on the calling thread.
    void rows(const std::uint8_t* source, qsizetype source_stride, std::uint8_t* target,
        qsizetype target_stride, QRect part) const;

    QSize from_, to_;
    Side across_, down_;
};

// One old row blended across into new pixels `x0` to `x1` (excluded), out[0] on: the plain way
// and a vector way (false where this processor has not got it), for testing one against the
// other.
void Picture_enlarge_row_plain(const std::uint32_t* row, const PictureEnlarge::Side& across, int x0,
    int x1, std::uint32_t* out);
bool Picture_enlarge_row_vector(const std::uint32_t* row, const PictureEnlarge::Side& across,
    int x0, int x1, std::uint32_t* out, PictureEnlarge::Across way = PictureEnlarge::Across::Best);

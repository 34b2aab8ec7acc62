// SPDX-License-Identifier: MIT
#include "toolkit/PictureEnlarge.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define NEMORI_ENLARGE_SSSE3 1
#endif

namespace {

// New pixel i spans [i*from, (i+1)*from) in units of 1/to of an old pixel, old pixel j spans
// [j*to, (j+1)*to): at most two old pixels under each new one while to >= from.
PictureEnlarge::Side side_make(int from, int to)
{
    PictureEnlarge::Side side;
    side.first.resize(std::size_t(to));
    side.second.resize(std::size_t(to));
    side.weight.resize(std::size_t(to));
    side.lanes.resize(std::size_t(to) * 4);
    side.inside.assign(std::size_t(from), -1);
    for (int i = 0; i < to; ++i) {
        const std::int64_t start = std::int64_t(i) * from, end = start + from;
        int first = int(start / to);
        const std::int64_t covered = std::min(std::int64_t(first + 1) * to, end) - start;
        // In 256ths, rounded; all of it where the new pixel lies inside one old one.
        auto weight = std::uint16_t((covered * 256 + from / 2) / from);
        int second = std::min(first + 1, from - 1);
        // Nothing of the first is all of the second, which keeps the vector ways' weight of the
        // second below 256.
        if (weight == 0) {
            first = second;
            weight = 256;
        }
        side.first[std::size_t(i)] = first;
        side.second[std::size_t(i)] = weight == 256 ? first : second;
        side.weight[std::size_t(i)] = weight;
        std::fill_n(
            side.lanes.begin() + std::ptrdiff_t(i) * 4, 4, std::uint16_t((256 - weight) * 128));
        if (weight == 256 && side.inside[std::size_t(first)] < 0)
            side.inside[std::size_t(first)] = i;
    }
    const int groups = (to + 3) / 4;
    side.fits.assign(std::size_t(groups), 0);
    side.gather.assign(std::size_t(groups) * 32, 0x80);
    for (int g = 0; g < groups; ++g) {
        const int x = g * 4;
        if (x + 4 > to)
            break;
        const int base = side.first[std::size_t(x)];
        if (side.second[std::size_t(x + 3)] - base > 3 || base + 4 > from)
            continue;
        side.fits[std::size_t(g)] = 1;
        std::uint8_t* gather = side.gather.data() + std::size_t(g) * 32;
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 4; ++c) {
                gather[k * 4 + c] = std::uint8_t((side.first[std::size_t(x + k)] - base) * 4 + c);
                gather[16 + k * 4 + c]
                    = std::uint8_t((side.second[std::size_t(x + k)] - base) * 4 + c);
            }
    }
    // Eights: eight old pixels loaded from where the eight new ones begin (or the row's last
    // eight), each new one's first and second picked from them by index.
    const int eights = to / 8;
    side.base8.assign(std::size_t(eights), -1);
    side.index8.assign(std::size_t(eights) * 16, 0);
    side.lanes8.assign(std::size_t(eights) * 32, 0);
    for (int g = 0; g < eights && from >= 8; ++g) {
        const int x = g * 8;
        const int base = std::min(side.first[std::size_t(x)], from - 8);
        if (side.second[std::size_t(x + 7)] - base > 7)
            continue;
        side.base8[std::size_t(g)] = base;
        std::int32_t* index = side.index8.data() + std::size_t(g) * 16;
        for (int k = 0; k < 8; ++k) {
            index[k] = side.first[std::size_t(x + k)] - base;
            index[8 + k] = side.second[std::size_t(x + k)] - base;
        }
        // In the order the lanes are unpacked in: new pixels 0, 1 | 4, 5, then 2, 3 | 6, 7.
        std::uint16_t* lanes = side.lanes8.data() + std::size_t(g) * 32;
        for (const int k : {0, 1, 4, 5, 2, 3, 6, 7})
            lanes = std::copy_n(side.lanes.begin() + std::ptrdiff_t(x + k) * 4, 4, lanes);
    }
    return side;
}

// Each channel (a * w + b * (256 - w) + 128) / 256, rounded down: two channels at a time in the
// halves of a 32-bit number, which hold it without carrying into each other.
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t w)
{
    const std::uint32_t v = 256 - w;
    const std::uint32_t rb
        = (((a & 0xFF00FFu) * w + (b & 0xFF00FFu) * v + 0x800080u) >> 8) & 0xFF00FFu;
    const std::uint32_t ag
        = ((((a >> 8) & 0xFF00FFu) * w + ((b >> 8) & 0xFF00FFu) * v + 0x800080u)) & 0xFF00FF00u;
    return rb | ag;
}

#ifdef NEMORI_ENLARGE_SSSE3
// Channels a and b in 16-bit lanes, `v` the weight of b in 256ths times 128 (below 256):
// a + ((b - a) * v + 128) / 256 rounded down, which is blend()'s (a * w + b * v + 128) / 256, in
// one multiply that rounds and keeps the high half.
__attribute__((target("ssse3"))) inline __m128i blended(__m128i a, __m128i b, __m128i v)
{
    return _mm_add_epi16(a, _mm_mulhrs_epi16(_mm_sub_epi16(b, a), v));
}

// Four new pixels at a time: the old ones under them gathered by byte shuffles from one load,
// then blended in 16-bit lanes exactly as blend() does.
__attribute__((target("ssse3"))) void row_ssse3(const std::uint32_t* row,
    const PictureEnlarge::Side& across, int x0, int x1, std::uint32_t* out)
{
    const __m128i zero = _mm_setzero_si128();
    int x = x0;
    const auto plain_to = [&](int end) {
        for (; x < end; ++x)
            out[x - x0] = blend(row[across.first[std::size_t(x)]],
                row[across.second[std::size_t(x)]], across.weight[std::size_t(x)]);
    };
    plain_to(std::min(x1, (x0 + 3) / 4 * 4));
    for (; x + 4 <= x1; x += 4) {
        const std::size_t g = std::size_t(x) / 4;
        if (!across.fits[g]) {
            const int end = x + 4;
            for (int k = x; k < end; ++k)
                out[k - x0] = blend(row[across.first[std::size_t(k)]],
                    row[across.second[std::size_t(k)]], across.weight[std::size_t(k)]);
            continue;
        }
        const __m128i old
            = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + across.first[std::size_t(x)]));
        const auto* gather = reinterpret_cast<const __m128i*>(across.gather.data() + g * 32);
        const __m128i a = _mm_shuffle_epi8(old, _mm_loadu_si128(gather));
        const __m128i b = _mm_shuffle_epi8(old, _mm_loadu_si128(gather + 1));
        const auto* lanes
            = reinterpret_cast<const __m128i*>(across.lanes.data() + std::size_t(x) * 4);
        const __m128i lo = blended(
            _mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), _mm_loadu_si128(lanes));
        const __m128i hi = blended(
            _mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), _mm_loadu_si128(lanes + 1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + (x - x0)), _mm_packus_epi16(lo, hi));
    }
    plain_to(x1);
}

__attribute__((target("avx2"))) inline __m256i blended(__m256i a, __m256i b, __m256i v)
{
    return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), v));
}

// Eight new pixels from a multiple of eight whose old pixels lie within eight (base8 not -1).
__attribute__((target("avx2"))) inline __m256i eight(
    const std::uint32_t* row, const PictureEnlarge::Side& across, std::size_t g)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + across.base8[g]));
    const auto* index = reinterpret_cast<const __m256i*>(across.index8.data() + g * 16);
    const __m256i a = _mm256_permutevar8x32_epi32(old, _mm256_loadu_si256(index));
    const __m256i b = _mm256_permutevar8x32_epi32(old, _mm256_loadu_si256(index + 1));
    const auto* lanes = reinterpret_cast<const __m256i*>(across.lanes8.data() + g * 32);
    const __m256i lo = blended(
        _mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), _mm256_loadu_si256(lanes));
    const __m256i hi = blended(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero),
        _mm256_loadu_si256(lanes + 1));
    return _mm256_packus_epi16(lo, hi);
}

// New pixels `from` to `to` inside one eight, written from out[from - x0] on: their part of the
// whole eight where it can be made at once.
__attribute__((target("avx2"))) void some_of_eight(const std::uint32_t* row,
    const PictureEnlarge::Side& across, int x0, int from, int to, std::uint32_t* out)
{
    const std::size_t g = std::size_t(from) / 8;
    if (g >= across.base8.size() || across.base8[g] < 0) {
        row_ssse3(row, across, from, to, out + (from - x0));
        return;
    }
    alignas(32) std::uint32_t all[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(all), eight(row, across, g));
    std::memcpy(out + (from - x0), all + (from - int(g) * 8), std::size_t(to - from) * 4);
}

// Eight at a time; a run that starts or ends inside an eight takes its part of the whole eight.
__attribute__((target("avx2"))) void row_avx2(const std::uint32_t* row,
    const PictureEnlarge::Side& across, int x0, int x1, std::uint32_t* out)
{
    int x = x0;
    if (x % 8) {
        const int end = std::min(x1, (x / 8 + 1) * 8);
        some_of_eight(row, across, x0, x, end, out);
        x = end;
    }
    for (; x + 8 <= x1; x += 8) {
        const std::size_t g = std::size_t(x) / 8;
        if (across.base8[g] < 0) {
            row_ssse3(row, across, x, x + 8, out + (x - x0));
            continue;
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + (x - x0)), eight(row, across, g));
    }
    if (x < x1)
        some_of_eight(row, across, x0, x, x1, out);
}

bool have_ssse3()
{
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

bool have_avx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

std::atomic<PictureEnlarge::Across> across_way{PictureEnlarge::Across::Best};

void row_across(const std::uint32_t* row, const PictureEnlarge::Side& across, int x0, int x1,
    std::uint32_t* out)
{
    const PictureEnlarge::Across way = across_way.load(std::memory_order_relaxed);
    if (way != PictureEnlarge::Across::Plain
        && Picture_enlarge_row_vector(row, across, x0, x1, out, way))
        return;
    Picture_enlarge_row_plain(row, across, x0, x1, out);
}

// Two rows blended down, channel by channel as blend() does, 16 or 32 channels at a time in the
// compiler's own vectors: vector code for any processor, the plain instructions of the oldest
// unless a newer one is known to be there.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Lanes16 = std::uint16_t __attribute__((vector_size(32)));
using Bytes32 = std::uint8_t __attribute__((vector_size(32)));
using Lanes32 = std::uint16_t __attribute__((vector_size(64)));

// The same for either width (the vectors' attributes do not pass through a template).
#define NEMORI_ROWS_DOWN(Bytes, Lanes)                                                             \
    const auto w = std::uint16_t(weight), v = std::uint16_t(256 - weight);                         \
    constexpr int width = int(sizeof(Bytes));                                                      \
    const int n = count * 4;                                                                       \
    int i = 0;                                                                                     \
    for (; i + width <= n; i += width) {                                                           \
        Bytes a, b;                                                                                \
        std::memcpy(&a, p + i, width);                                                             \
        std::memcpy(&b, q + i, width);                                                             \
        const Lanes sum = __builtin_convertvector(a, Lanes) * w                                    \
            + __builtin_convertvector(b, Lanes) * v + std::uint16_t(128);                          \
        const Bytes out = __builtin_convertvector(sum >> 8, Bytes);                                \
        std::memcpy(o + i, &out, width);                                                           \
    }                                                                                              \
    for (; i < n; ++i)                                                                             \
        o[i] = std::uint8_t((p[i] * w + q[i] * v + 128) >> 8);

void rows_down_16(
    const std::uint8_t* p, const std::uint8_t* q, std::uint32_t weight, int count, std::uint8_t* o)
{
    NEMORI_ROWS_DOWN(Bytes16, Lanes16)
}

#undef NEMORI_ROWS_DOWN

#ifdef NEMORI_ENLARGE_SSSE3
// As blended() across: the lanes unpacked and packed again within each half of the register,
// so the bytes come out in their order.
__attribute__((target("avx2"))) void rows_down_avx2(
    const std::uint8_t* p, const std::uint8_t* q, std::uint32_t weight, int count, std::uint8_t* o)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i v = _mm256_set1_epi16(std::int16_t((256 - weight) * 128));
    const int n = count * 4;
    int i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + i));
        const __m256i lo = blended(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), v);
        const __m256i hi = blended(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + i), _mm256_packus_epi16(lo, hi));
    }
    const std::uint32_t w = weight, u = 256 - weight;
    for (; i < n; ++i)
        o[i] = std::uint8_t((p[i] * w + q[i] * u + 128) >> 8);
}
#endif

void rows_down(
    const std::uint8_t* p, const std::uint8_t* q, std::uint32_t weight, int count, std::uint8_t* o)
{
#ifdef NEMORI_ENLARGE_SSSE3
    if (across_way.load(std::memory_order_relaxed) == PictureEnlarge::Across::Best && have_avx2())
        return rows_down_avx2(p, q, weight, count, o);
#endif
    rows_down_16(p, q, weight, count, o);
}

} // namespace

void Picture_enlarge_row_plain(const std::uint32_t* row, const PictureEnlarge::Side& across, int x0,
    int x1, std::uint32_t* out)
{
    for (int x = x0; x < x1; ++x)
        out[x - x0] = blend(row[across.first[std::size_t(x)]], row[across.second[std::size_t(x)]],
            across.weight[std::size_t(x)]);
}

bool Picture_enlarge_row_vector(const std::uint32_t* row, const PictureEnlarge::Side& across,
    int x0, int x1, std::uint32_t* out, PictureEnlarge::Across way)
{
#ifdef NEMORI_ENLARGE_SSSE3
    if (way == PictureEnlarge::Across::Best && have_avx2()) {
        row_avx2(row, across, x0, x1, out);
        return true;
    }
    if (way != PictureEnlarge::Across::Plain && have_ssse3()) {
        row_ssse3(row, across, x0, x1, out);
        return true;
    }
#endif
    (void)row;
    (void)across;
    (void)x0;
    (void)x1;
    (void)out;
    (void)way;
    return false;
}

void PictureEnlarge::Across_use(Across way)
{
    across_way.store(way, std::memory_order_relaxed);
}

PictureEnlarge::PictureEnlarge(QSize from, QSize to)
    : from_(from)
    , to_(to)
{
    if (!valid())
        return;
    across_ = side_make(from.width(), to.width());
    down_ = side_make(from.height(), to.height());
}

namespace {

// A few threads kept waiting for bands of one enlargement: each band writes its own rows of the
// target and reads only the source and the tables, so the pixels are the same however many run.
class Bands {
public:
    static Bands& shared()
    {
        static Bands bands;
        return bands;
    }

    // job(0) to job(count - 1), the first on the calling thread, returning when all are done.
    // A second caller at the same time (no such caller today) does its bands itself.
    void run(int count, const std::function<void(int)>& job)
    {
        std::unique_lock<std::mutex> one(running_, std::try_to_lock);
        if (!one.owns_lock() || count <= 1) {
            for (int band = 0; band < count; ++band)
                job(band);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            while (int(workers_.size()) < count - 1) {
                const int band = int(workers_.size()) + 1;
                workers_.emplace_back([this, band] { work(band); });
            }
            job_ = &job;
            count_ = count;
            left_ = count - 1;
            ++round_;
        }
        wake_.notify_all();
        job(0);
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return left_ == 0; });
        job_ = nullptr;
    }

    ~Bands()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
    }

private:
    Bands() = default;

    void work(int band)
    {
        std::uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || round_ != seen; });
            if (stop_)
                return;
            seen = round_;
            if (band >= count_)
                continue;
            const std::function<void(int)>* job = job_;
            lock.unlock();
            (*job)(band);
            lock.lock();
            if (--left_ == 0)
                done_.notify_one();
        }
    }

    std::mutex running_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> workers_;
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0, left_ = 0;
    std::uint64_t round_ = 0;
    bool stop_ = false;
};

std::atomic<int> bands_wanted{PictureEnlarge::Bands_default};

// Below this many new pixels a part is done on one thread: waking the others costs more than
// they would save (a typed character is a few hundred).
constexpr std::int64_t Band_least = 64 * 1024;

} // namespace

void PictureEnlarge::Bands_use(int count)
{
    bands_wanted.store(std::clamp(count, 1, 8), std::memory_order_relaxed);
}

void PictureEnlarge::rows(const std::uint8_t* source, qsizetype source_stride, std::uint8_t* target,
    qsizetype target_stride, QRect part) const
{
    const int x0 = part.left(), x1 = part.right() + 1, width = part.width();
    // The old rows blended across, kept for the new rows after: each old row lies under two or
    // more new ones. One that has a new row wholly inside it is blended straight into that row,
    // which then needs no copy.
    std::vector<std::uint32_t> kept(std::size_t(width) * 2);
    int kept_row[2] = {-1, -1};
    const std::uint32_t* kept_at[2] = {nullptr, nullptr};
    const auto line_of = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(target + qsizetype(y) * target_stride) + x0;
    };
    const auto across_row = [&](int y) -> const std::uint32_t* {
        const int slot = y & 1;
        if (kept_row[slot] != y) {
            const int inside = down_.inside[std::size_t(y)];
            std::uint32_t* row = inside >= part.top() && inside <= part.bottom()
                ? line_of(inside)
                : kept.data() + std::size_t(slot) * std::size_t(width);
            row_across(
                reinterpret_cast<const std::uint32_t*>(source + qsizetype(y) * source_stride),
                across_, x0, x1, row);
            kept_row[slot] = y;
            kept_at[slot] = row;
        }
        return kept_at[slot];
    };
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const std::size_t at = std::size_t(y);
        std::uint32_t* line = line_of(y);
        const std::uint32_t weight = down_.weight[at];
        const std::uint32_t* first = across_row(down_.first[at]);
        if (weight == 256) {
            if (first != line)
                std::memcpy(line, first, std::size_t(width) * 4);
            continue;
        }
        rows_down(reinterpret_cast<const std::uint8_t*>(first),
            reinterpret_cast<const std::uint8_t*>(across_row(down_.second[at])), weight, width,
            reinterpret_cast<std::uint8_t*>(line));
    }
}

void PictureEnlarge::part(const QImage& source, QImage& target, QRect part) const
{
    if (!valid() || source.size() != from_ || target.size() != to_
        || target.format() != QImage::Format_RGB32 || source.format() != QImage::Format_RGB32)
        return;
    part = part.intersected(target.rect());
    if (part.isEmpty())
        return;
    // The pixels' addresses taken here, once: the bands must not detach the image each.
    const std::uint8_t* from = source.constBits();
    std::uint8_t* to = target.bits();
    const qsizetype from_stride = source.bytesPerLine(), to_stride = target.bytesPerLine();
    int count = bands_wanted.load(std::memory_order_relaxed);
    if (std::int64_t(part.width()) * part.height() < Band_least)
        count = 1;
    count = std::min(count, part.height());
    if (count <= 1) {
        rows(from, from_stride, to, to_stride, part);
        return;
    }
    Bands::shared().run(count, [&](int band) {
        const int top = part.top() + part.height() * band / count;
        const int bottom = part.top() + part.height() * (band + 1) / count - 1;
        rows(from, from_stride, to, to_stride,
            QRect(QPoint(part.left(), top), QPoint(part.right(), bottom)));
    });
}

QImage PictureEnlarge::operator()(const QImage& source) const
{
    if (!valid() || source.size() != from_)
        return {};
    const QImage in = source.format() == QImage::Format_RGB32
        ? source
        : source.convertToFormat(QImage::Format_RGB32);
    QImage result(to_, QImage::Format_RGB32);
    part(in, result, result.rect());
    return result;
}

// SPDX-License-Identifier: MIT
// Walks the headers, blocks and segments of a picture file to where its first picture ends.
#include "toolkit/PictureFormat.h"

#include "toolkit/Picture.h"

#include <cstdint>

namespace {

const QString Cut_short = QStringLiteral("the file is cut short");

// Fields at fixed places of a file's bytes. The caller checks that a field lies inside them.
class FieldReader {
public:
    explicit FieldReader(const QByteArray& bytes)
        : bytes_(bytes)
    {
    }
    qsizetype size() const { return bytes_.size(); }
    std::uint32_t u8(qsizetype at) const { return std::uint8_t(bytes_[at]); }
    std::uint32_t le16(qsizetype at) const { return u8(at) | u8(at + 1) << 8; }
    std::uint32_t le32(qsizetype at) const { return le16(at) | le16(at + 2) << 16; }
    std::int32_t le32_signed(qsizetype at) const { return std::int32_t(le32(at)); }
    std::uint32_t be16(qsizetype at) const { return u8(at) << 8 | u8(at + 1); }
    qsizetype find(QByteArrayView what, qsizetype from) const { return bytes_.indexOf(what, from); }

private:
    const QByteArray& bytes_;
};

// ---- Bitmap ---------------------------------------------------------------------------------

// From the start of the file: the file header, then an info header whose size tells its layout.
constexpr qsizetype Bmp_data_offset = 10; // u32: where the pixels start
constexpr qsizetype Bmp_header_size = 14; // u32
// The old 12-byte header: unsigned 16-bit fields.
constexpr std::uint32_t Bmp_core_header = 12;
constexpr qsizetype Bmp_core_width = 18;
constexpr qsizetype Bmp_core_height = 20;
constexpr qsizetype Bmp_core_bits = 24;
constexpr qsizetype Bmp_core_end = 26;
// Every later header: signed 32-bit sizes, a negative height for rows stored top down.
constexpr qsizetype Bmp_width = 18;
constexpr qsizetype Bmp_height = 22;
constexpr qsizetype Bmp_bits = 28;
constexpr qsizetype Bmp_compression = 30; // u32
constexpr qsizetype Bmp_image_size = 34; // u32: the size of compressed pixel data
constexpr qsizetype Bmp_fields_end = 38; // the last field read here ends there

// Compressions whose rows are stored whole, padded to 4 bytes; the others give their size.
constexpr std::uint32_t Bmp_rgb = 0;
constexpr std::uint32_t Bmp_bitfields = 3;
constexpr std::uint32_t Bmp_alpha_bitfields = 6;

QString bmp_problem(const FieldReader& b)
{
    if (b.size() < Bmp_core_end)
        return Cut_short;
    const qint64 offset = b.le32(Bmp_data_offset);
    qint64 width, height, bits, compression = Bmp_rgb, image_size = 0;
    if (b.le32(Bmp_header_size) == Bmp_core_header) {
        width = b.le16(Bmp_core_width);
        height = b.le16(Bmp_core_height);
        bits = b.le16(Bmp_core_bits);
    } else {
        if (b.size() < Bmp_fields_end)
            return Cut_short;
        width = b.le32_signed(Bmp_width);
        height = b.le32_signed(Bmp_height);
        bits = b.le16(Bmp_bits);
        compression = b.le32(Bmp_compression);
        image_size = b.le32(Bmp_image_size);
    }
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return {}; // the decoder refuses these itself
    height = height < 0 ? -height : height;
    // Past these the picture is refused anyway (too large, or bits no decoder knows), and the
    // size below would overflow.
    if (width > Picture_max_side || height > Picture_max_side || bits > 32)
        return {};
    qint64 needed = offset;
    if (compression == Bmp_rgb || compression == Bmp_bitfields
        || compression == Bmp_alpha_bitfields)
        needed += (width * bits + 31) / 32 * 4 * height;
    else
        needed += image_size;
    return b.size() < needed ? Cut_short : QString();
}

// ---- GIF ------------------------------------------------------------------------------------

// The signature and the logical screen: its flags tell whether a global color table follows.
constexpr qsizetype Gif_screen_flags = 10;
constexpr qsizetype Gif_screen_end = 13;
// After an image separator: position and size (8 bytes), then the flags of a local table.
constexpr qsizetype Gif_descriptor_flags = 8;
constexpr qsizetype Gif_descriptor_size = 9;
constexpr qsizetype Gif_code_size = 1; // the LZW minimum code size, before the data blocks
constexpr std::uint32_t Gif_table_present = 0x80;
constexpr std::uint32_t Gif_table_size_bits = 0x07; // 2^(n + 1) colors of 3 bytes
constexpr std::uint32_t Gif_extension = 0x21;
constexpr std::uint32_t Gif_image = 0x2C;

qsizetype gif_table_size(std::uint32_t flags)
{
    return flags & Gif_table_present ? 3 * (2 << (flags & Gif_table_size_bits)) : 0;
}

// Walks to the end of the first image's data, the frame that is shown.
QString gif_problem(const FieldReader& b)
{
    const qsizetype size = b.size();
    qsizetype at = Gif_screen_end;
    if (size < at)
        return Cut_short;
    at += gif_table_size(b.u8(Gif_screen_flags));
    // Data blocks: a length byte and that many bytes, until a length of 0.
    const auto skip_blocks = [&]() {
        for (;;) {
            if (at >= size)
                return false;
            const qsizetype n = b.u8(at++);
            if (n == 0)
                return true;
            at += n;
        }
    };
    for (;;) {
        if (at >= size)
            return Cut_short;
        const std::uint32_t block = b.u8(at++);
        if (block == Gif_extension) {
            ++at; // its label
            if (!skip_blocks())
                return Cut_short;
        } else if (block == Gif_image) {
            if (at + Gif_descriptor_size + Gif_code_size > size)
                return Cut_short;
            at += Gif_descriptor_size + gif_table_size(b.u8(at + Gif_descriptor_flags))
                + Gif_code_size;
            return skip_blocks() ? QString() : Cut_short;
        } else {
            return QStringLiteral("the GIF file holds no picture");
        }
    }
}

// ---- JPEG -----------------------------------------------------------------------------------

// A marker is 0xFF, repeated or not, and its code. Those that stand alone; every other one
// starts a segment with a big-endian length that counts itself.
constexpr std::uint32_t Jpeg_fill = 0xFF;
constexpr std::uint32_t Jpeg_start = 0xD8;
constexpr std::uint32_t Jpeg_temporary = 0x01;
constexpr std::uint32_t Jpeg_restart_first = 0xD0;
constexpr std::uint32_t Jpeg_restart_last = 0xD7;
constexpr std::uint32_t Jpeg_end = 0xD9;
constexpr std::uint32_t Jpeg_scan = 0xDA; // its segment is followed by the coded data
constexpr qsizetype Jpeg_after_start = 2; // the file opens with its start marker
// Real pictures have ten or so; the decoder itself sets no limit.
constexpr int Jpeg_scan_limit = 256;

// The segments before the first scan must be whole, and the scans must reach the end marker.
QString jpeg_problem(const FieldReader& b)
{
    const qsizetype size = b.size();
    qsizetype at = Jpeg_after_start;
    for (;;) {
        while (at < size && b.u8(at) != Jpeg_fill)
            ++at; // stray bytes between segments: the decoder skips them too
        while (at < size && b.u8(at) == Jpeg_fill)
            ++at;
        if (at >= size)
            return Cut_short;
        const std::uint32_t marker = b.u8(at++);
        if (marker == Jpeg_start || marker == Jpeg_temporary
            || (marker >= Jpeg_restart_first && marker <= Jpeg_restart_last))
            continue;
        if (marker == Jpeg_end)
            return {}; // no scan at all: the decoder says so
        if (at + 2 > size)
            return Cut_short;
        at += b.be16(at);
        if (at > size)
            return Cut_short;
        if (marker == Jpeg_scan)
            break;
    }
    // A progressive picture is decoded scan after scan over the whole picture: a small file of
    // thousands of scans would hold the window for a minute. Coded data never holds a marker,
    // so each 0xFF 0xDA past the first scan starts another.
    const char scan[] = {char(Jpeg_fill), char(Jpeg_scan)};
    int scans = 1;
    for (qsizetype next = b.find(QByteArrayView(scan, 2), at); next >= 0;
         next = b.find(QByteArrayView(scan, 2), next + 2)) {
        if (++scans > Jpeg_scan_limit)
            return QStringLiteral("cannot decode the picture (more than %1 scans)")
                .arg(Jpeg_scan_limit);
    }
    const char end[] = {char(Jpeg_fill), char(Jpeg_end)};
    return b.find(QByteArrayView(end, 2), at) < 0 ? Cut_short : QString();
}

} // namespace

QString Picture_structure_problem(const QByteArray& format, const QByteArray& bytes)
{
    const FieldReader reader(bytes);
    if (format == "bmp")
        return bmp_problem(reader);
    if (format == "gif")
        return gif_problem(reader);
    if (format == "jpeg")
        return jpeg_problem(reader);
    return {}; // the icon decoder refuses a short file itself
}

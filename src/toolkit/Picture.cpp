// SPDX-License-Identifier: MIT
#include "toolkit/Picture.h"

#include "toolkit/Files.h"
#include "toolkit/Report.h"
#include "toolkit/Surface.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <list>
#include <optional>
#include <sys/stat.h>

namespace {

// Enough for a 4096 x 4096 picture at 32 bits a pixel; nothing bigger is ever decoded.
constexpr int Decode_limit_mb = 64;

std::uint32_t le16(const QByteArray& b, qsizetype at)
{
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
}

std::uint32_t le32(const QByteArray& b, qsizetype at)
{
    return le16(b, at) | le16(b, at + 2) << 16;
}

std::uint32_t be16(const QByteArray& b, qsizetype at)
{
    return std::uint32_t(std::uint8_t(b[at])) << 8 | std::uint32_t(std::uint8_t(b[at + 1]));
}

const QString Cut_short = QStringLiteral("the file is cut short");

// The decoders draw a truncated bitmap or JPEG as far as its data goes and gray or black below;
// a damaged stage picture must not pass for a good one, so the structure is checked first.

QString bmp_problem(const QByteArray& b)
{
    if (b.size() < 26)
        return Cut_short;
    const qint64 offset = le32(b, 10);
    const std::uint32_t header = le32(b, 14);
    qint64 width, height, bits, compression = 0, image_size = 0;
    if (header == 12) {
        width = le16(b, 18);
        height = le16(b, 20);
        bits = le16(b, 24);
    } else {
        if (b.size() < 38)
            return Cut_short;
        width = std::int32_t(le32(b, 18));
        height = std::int32_t(le32(b, 22));
        bits = le16(b, 28);
        compression = le32(b, 30);
        image_size = le32(b, 34);
    }
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return {}; // the decoder refuses these itself
    height = height < 0 ? -height : height;
    // Past these the picture is refused anyway (too large, or bits no decoder knows), and the
    // size below would overflow.
    if (width > Picture_max_side || height > Picture_max_side || bits > 32)
        return {};
    qint64 needed = offset;
    if (compression == 0 || compression == 3 || compression == 6)
        needed += (width * bits + 31) / 32 * 4 * height;
    else
        needed += image_size;
    return b.size() < needed ? Cut_short : QString();
}

// Walks to the end of the first image's data, the frame that is shown.
QString gif_problem(const QByteArray& b)
{
    const qsizetype size = b.size();
    qsizetype at = 13;
    if (size < at)
        return Cut_short;
    const auto table = [](int flags) { return flags & 0x80 ? 3 * (2 << (flags & 7)) : 0; };
    at += table(std::uint8_t(b[10]));
    const auto skip_blocks = [&]() {
        for (;;) {
            if (at >= size)
                return false;
            const int n = std::uint8_t(b[at++]);
            if (n == 0)
                return true;
            at += n;
        }
    };
    for (;;) {
        if (at >= size)
            return Cut_short;
        const int block = std::uint8_t(b[at++]);
        if (block == 0x21) {
            ++at;
            if (!skip_blocks())
                return Cut_short;
        } else if (block == 0x2C) {
            if (at + 10 > size)
                return Cut_short;
            at += 9 + table(std::uint8_t(b[at + 8])) + 1;
            return skip_blocks() ? QString() : Cut_short;
        } else {
            return QStringLiteral("the GIF file holds no picture");
        }
    }
}

// The segments before the first scan must be whole, and the scans must reach the end marker.
QString jpeg_problem(const QByteArray& b)
{
    const qsizetype size = b.size();
    qsizetype at = 2;
    for (;;) {
        while (at < size && std::uint8_t(b[at]) != 0xFF)
            ++at; // stray bytes between segments: the decoder skips them too
        while (at < size && std::uint8_t(b[at]) == 0xFF)
            ++at;
        if (at >= size)
            return Cut_short;
        const int marker = std::uint8_t(b[at++]);
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (marker == 0xD9)
            return {}; // no scan at all: the decoder says so
        if (at + 2 > size)
            return Cut_short;
        at += be16(b, at);
        if (at > size)
            return Cut_short;
        if (marker == 0xDA)
            break;
    }
    return b.indexOf(QByteArrayView("\xFF\xD9", 2), at) < 0 ? Cut_short : QString();
}

QString structure_problem(const QByteArray& format, const QByteArray& bytes)
{
    if (format == "bmp")
        return bmp_problem(bytes);
    if (format == "gif")
        return gif_problem(bytes);
    if (format == "jpeg")
        return jpeg_problem(bytes);
    return {}; // the icon decoder refuses a short file itself
}

QString too_large(QSize size)
{
    return QStringLiteral("the picture is too large: %1 × %2 pixels, at most %3 × %3")
        .arg(size.width())
        .arg(size.height())
        .arg(Picture_max_side);
}

// What tells one version of a file from another without reading it.
struct Stamp {
    qint64 size = 0;
    qint64 modified_ns = 0;
    qint64 changed_ns = 0;
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const Stamp&) const = default;
};

std::optional<Stamp> stamp_of(const QByteArray& path)
{
    struct stat st;
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return Stamp{
        qint64(st.st_size), ns(st.st_mtim), ns(st.st_ctim), quint64(st.st_dev), quint64(st.st_ino)};
}

// A file changed this shortly before it is read may change again unseen: file times move in
// ticks of the kernel's coarse clock, and a second write of the same size in the same tick
// leaves every time as it was.
constexpr qint64 Settled_ns = qint64(2) * 1000000000;

bool settled(const Stamp& stamp)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const qint64 now_ns = qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    return now_ns - stamp.modified_ns >= Settled_ns;
}

struct Cached {
    QByteArray path;
    Stamp stamp;
    Picture picture;
    qint64 bytes = 0;
};

struct Cache {
    std::list<Cached> entries; // most recently used first
    qint64 bytes = 0;
    qint64 limit = Picture_cache_default_limit;

    void trim()
    {
        while (bytes > limit && !entries.empty()) {
            bytes -= entries.back().bytes;
            entries.pop_back();
        }
    }

    std::list<Cached>::iterator find(const QByteArray& path)
    {
        return std::find_if(
            entries.begin(), entries.end(), [&](const Cached& c) { return c.path == path; });
    }

    const Picture* get(const QByteArray& path, const Stamp& stamp)
    {
        const auto it = find(path);
        if (it == entries.end())
            return nullptr;
        if (it->stamp != stamp) {
            bytes -= it->bytes;
            entries.erase(it);
            return nullptr;
        }
        entries.splice(entries.begin(), entries, it);
        return &entries.front().picture;
    }

    void put(const QByteArray& path, const Stamp& stamp, const Picture& picture)
    {
        const qint64 size = picture.image.sizeInBytes();
        if (size > limit || !settled(stamp))
            return;
        if (const auto it = find(path); it != entries.end()) {
            bytes -= it->bytes;
            entries.erase(it);
        }
        entries.push_front(Cached{path, stamp, picture, size});
        bytes += size;
        trim();
    }
};

Cache& cache()
{
    static Cache c;
    return c;
}

} // namespace

void Picture_cache_limit_set(qint64 bytes)
{
    cache().limit = std::max<qint64>(0, bytes);
    cache().trim();
}

qint64 Picture_cache_bytes()
{
    return cache().bytes;
}

void Picture_cache_clear()
{
    cache().entries.clear();
    cache().bytes = 0;
}

Picture Picture_decode(const QByteArray& bytes, QString* problem)
{
    auto fail = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return Picture();
    };
    if (bytes.isEmpty())
        return fail(QStringLiteral("the file is empty"));

    QImageReader::setAllocationLimit(Decode_limit_mb);
    QByteArray data = bytes; // QBuffer wants a non-const array; this shares, never copies
    QBuffer device(&data);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);

    const QByteArray format = reader.format();
    int kind = Picture::None;
    if (format == "bmp" || format == "gif" || format == "jpeg")
        kind = Picture::Bitmap;
    else if (format == "ico")
        kind = Picture::Icon;
    else if (format.isEmpty())
        return fail(QStringLiteral("not a picture (bitmap, GIF, JPEG or icon)"));
    else
        return fail(
            QStringLiteral("a %1 picture; only bitmap, GIF, JPEG and icon pictures are shown")
                .arg(QString::fromLatin1(format.toUpper())));

    const QSize declared = reader.size();
    if (declared.width() > Picture_max_side || declared.height() > Picture_max_side)
        return fail(too_large(declared));
    const QString damaged = structure_problem(format, bytes);
    if (!damaged.isEmpty())
        return fail(damaged);

    QImage image = reader.read();
    if (image.isNull())
        return fail(QStringLiteral("cannot decode the picture (%1)").arg(reader.errorString()));
    if (image.width() > Picture_max_side || image.height() > Picture_max_side)
        return fail(too_large(image.size()));

    Picture picture;
    picture.kind = kind;
    if (kind == Picture::Bitmap) {
        // A raw bitmap has no transparency: alpha, as a GIF's transparent color gives, is dropped.
        if (image.hasAlphaChannel())
            image = image.convertToFormat(QImage::Format_ARGB32);
        picture.image = image.convertToFormat(QImage::Format_RGB32);
    } else {
        picture.image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    return picture;
}

void Picture_decoders_load()
{
    QByteArray nothing;
    QBuffer device(&nothing);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    (void)reader.format();
}

Picture Picture_load(const QString& name, const QString& where)
{
    QString problem;
    const Picture picture = Picture_find(name, &problem);
    if (picture.empty())
        Report((where.isEmpty() ? QString() : where + QStringLiteral(": ")) + problem);
    return picture;
}

Picture Picture_find(const QString& name, QString* problem)
{
    const Lookup found = File_lookup(QStringLiteral("img"), name);
    QString why = found.problem;
    Picture picture;
    if (found.found()) {
        // Stamped before reading: a file that changes meanwhile is read again next time.
        const std::optional<Stamp> stamp = stamp_of(found.path);
        if (stamp) {
            if (const Picture* kept = cache().get(found.path, *stamp))
                return *kept;
        }
        if (const std::optional<QByteArray> bytes = File_read(found.path, &why, Picture_file_limit))
            picture = Picture_decode(*bytes, &why);
        if (stamp && !picture.empty())
            cache().put(found.path, *stamp, picture);
    }
    if (picture.empty() && problem)
        *problem = found.shown + QStringLiteral(": ") + why;
    return picture;
}

void Picture_show(Buffer& buffer, const Picture& picture)
{
    // A bitmap that fills the buffer exactly hides the background: the buffer shares its pixels
    // (with the cache too) instead of copying them, until something draws into it.
    if (picture.kind == Picture::Bitmap && picture.image.size() == buffer.image.size()
        && picture.image.format() == buffer.image.format()) {
        buffer.image = picture.image;
        return;
    }
    buffer.clear();
    if (picture.empty())
        return;
    QPainter painter(&buffer.image);
    painter.drawImage(0, 0, picture.image);
}

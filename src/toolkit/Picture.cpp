// SPDX-License-Identifier: MIT
#include "toolkit/Picture.h"

#include "toolkit/Files.h"
#include "toolkit/PictureFormat.h"
#include "toolkit/Report.h"
#include "toolkit/Surface.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <ctime>
#include <list>
#include <optional>
#include <sys/stat.h>

namespace {

// Enough for a 4096 x 4096 picture at 32 bits a pixel; nothing bigger is ever decoded.
constexpr int Decode_limit_mb = 64;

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
    const QString damaged = Picture_structure_problem(format, bytes);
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

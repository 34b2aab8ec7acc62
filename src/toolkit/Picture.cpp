// SPDX-License-Identifier: MIT
// Decoding a picture file by its content, loading one from img/, and showing it in a buffer.
#include "toolkit/Picture.h"

#include "toolkit/Files.h"
#include "toolkit/PictureCache.h"
#include "toolkit/PictureFormat.h"
#include "toolkit/Surface.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <optional>
#include <utility>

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

} // namespace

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
    // Converted in place where Qt can, so that a picture is not held twice or three times over
    // as it is decoded.
    if (kind == Picture::Bitmap) {
        // A raw bitmap has no transparency: alpha, as a GIF's transparent color gives, is dropped.
        if (image.hasAlphaChannel())
            image.convertTo(QImage::Format_ARGB32);
        image.convertTo(QImage::Format_RGB32);
    } else {
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    picture.image = std::move(image);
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

Picture Picture_load(const QString& name, QString* problem)
{
    const Lookup found = File_lookup(QStringLiteral("img"), name);
    QString why = found.problem;
    Picture picture;
    if (found.found()) {
        picture = Picture_cached(found.path, [&] {
            const std::optional<QByteArray> bytes = File_read(found.path, &why, Picture_file_limit);
            return bytes ? Picture_decode(*bytes, &why) : Picture();
        });
    }
    if (picture.empty() && problem)
        *problem = found.shown + QStringLiteral(": ") + why;
    return picture;
}

void Picture_show(Buffer& buffer, const Picture& picture)
{
    // A bitmap that fills the buffer exactly hides the background: the buffer shares its pixels
    // (with the cache too) instead of copying them, until something draws into it.
    if (picture.kind == Picture::Bitmap && picture.image.size() == buffer.size()
        && picture.image.format() == QImage::Format_RGB32) {
        buffer.image = picture.image;
        return;
    }
    buffer.clear();
    if (picture.empty())
        return;
    QPainter painter(&buffer.image);
    painter.drawImage(0, 0, picture.image);
}

// SPDX-License-Identifier: MIT
// The built-in artwork is kept decoded: the build turns each picture of art/ into its pixels
// (tools/artpack), so a window shows its pictures without running a picture decoder.
// A packed picture: "NMA1", then width, height, QImage::Format, bytes per line and the number
// of colors as 32-bit numbers in the machine's order, then the color table, then the rows.
#pragma once

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <cstring>

namespace art_pack {

inline constexpr char Magic[4] = {'N', 'M', 'A', '1'};
inline constexpr int Header_size = 4 + 5 * 4;
inline constexpr int Max_side = 4096;

inline bool packable(QImage::Format format)
{
    return format == QImage::Format_Indexed8 || format == QImage::Format_RGB32
        || format == QImage::Format_ARGB32;
}

} // namespace art_pack

// Pixels of an image in Indexed8, RGB32 or ARGB32; empty for any other.
inline QByteArray Art_pack(const QImage& image)
{
    using namespace art_pack;
    if (image.isNull() || !packable(image.format()))
        return {};
    const std::uint32_t fields[5] = {std::uint32_t(image.width()), std::uint32_t(image.height()),
        std::uint32_t(image.format()), std::uint32_t(image.bytesPerLine()),
        std::uint32_t(image.colorCount())};
    QByteArray out(Magic, sizeof Magic);
    out.append(reinterpret_cast<const char*>(fields), sizeof fields);
    for (const QRgb color : image.colorTable())
        out.append(reinterpret_cast<const char*>(&color), sizeof color);
    out.append(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    return out;
}

// The image that Art_pack packed; a null image for anything else.
inline QImage Art_unpack(const QByteArray& bytes)
{
    using namespace art_pack;
    if (bytes.size() < Header_size || std::memcmp(bytes.constData(), Magic, sizeof Magic) != 0)
        return {};
    std::uint32_t fields[5];
    std::memcpy(fields, bytes.constData() + sizeof Magic, sizeof fields);
    const auto [width, height, format_number, line, colors] = fields;
    const auto format = QImage::Format(format_number);
    if (width == 0 || height == 0 || width > Max_side || height > Max_side || !packable(format)
        || colors > (format == QImage::Format_Indexed8 ? 256u : 0u))
        return {};
    QImage image(int(width), int(height), format);
    if (image.isNull() || std::uint32_t(image.bytesPerLine()) != line
        || bytes.size() != Header_size + qsizetype(colors) * 4 + image.sizeInBytes())
        return {};
    const char* at = bytes.constData() + Header_size;
    if (colors > 0) {
        QList<QRgb> table(colors);
        std::memcpy(table.data(), at, colors * 4);
        image.setColorTable(table);
    }
    std::memcpy(image.bits(), at + colors * 4, image.sizeInBytes());
    return image;
}

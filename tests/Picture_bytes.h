// SPDX-License-Identifier: MIT
// Picture files made in the test: any image as BMP, JPEG or ICO bytes, and GIF bytes from a tiny
// encoder of its own (Qt writes no GIF).
#pragma once

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QList>

#include <cstdint>

inline QByteArray Encoded(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QImageWriter writer(&device, format);
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// A GIF of `frames` (one size, at most 256 colors in all), with "uncompressed" LZW data: every
// pixel its own code, the table cleared before it would grow past 9 bits.
inline QByteArray Gif_bytes(const QList<QImage>& frames)
{
    QList<QRgb> palette;
    for (const QImage& frame : frames)
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (!palette.contains(frame.pixel(x, y) & 0xFFFFFFu))
                    palette.push_back(frame.pixel(x, y) & 0xFFFFFFu);
    palette.resize(256);

    QByteArray out("GIF89a");
    const auto u16 = [&out](int v) {
        out += char(v & 0xFF);
        out += char((v >> 8) & 0xFF);
    };
    const int w = frames.front().width(), h = frames.front().height();
    u16(w);
    u16(h);
    out += char(0xF7); // a global table of 256 colors
    out += char(0);
    out += char(0);
    for (QRgb c : palette) {
        out += char(qRed(c));
        out += char(qGreen(c));
        out += char(qBlue(c));
    }
    for (const QImage& frame : frames) {
        out += char(0x2C);
        u16(0);
        u16(0);
        u16(w);
        u16(h);
        out += char(0);
        out += char(8); // minimum code size

        QByteArray data;
        std::uint32_t bits = 0;
        int count = 0;
        const auto code = [&](int c) {
            bits |= std::uint32_t(c) << count;
            for (count += 9; count >= 8; count -= 8, bits >>= 8)
                data += char(bits & 0xFF);
        };
        int run = 0;
        code(256);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (run++ == 254) {
                    code(256);
                    run = 1;
                }
                code(int(palette.indexOf(frame.pixel(x, y) & 0xFFFFFFu)));
            }
        code(257);
        if (count > 0)
            data += char(bits & 0xFF);
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            out += char(block.size());
            out += block;
        }
        out += char(0);
    }
    out += char(0x3B);
    return out;
}

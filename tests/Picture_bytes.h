// SPDX-License-Identifier: MIT
// Picture files made in the test: any image as BMP, JPEG or ICO bytes through Qt, and GIF bytes
// through the encoder of the generators in tools/ (Qt writes no GIF).
#pragma once

#include "Gif.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QList>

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

// Where a GIF from Gif_bytes has its first frame's descriptor (after the screen and the global
// table of 256 colors), and that frame's image data (after the descriptor and the code size).
inline constexpr qsizetype Gif_descriptor_at = 13 + 768;
inline constexpr qsizetype Gif_data_at = Gif_descriptor_at + 10 + 1;

// A GIF of `frames` (one size, at most 256 colors in all). Its global table always holds 256
// colors, in the order the frames first show them.
inline QByteArray Gif_bytes(const QList<QImage>& frames)
{
    QList<QRgb> palette;
    for (const QImage& frame : frames)
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (!palette.contains(frame.pixel(x, y) & 0xFFFFFFu))
                    palette.push_back(frame.pixel(x, y) & 0xFFFFFFu);
    palette.resize(256);

    QList<QImage> indexed;
    for (const QImage& frame : frames) {
        QImage out(frame.size(), QImage::Format_Indexed8);
        out.setColorTable(palette);
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                out.setPixel(x, y, uint(palette.indexOf(frame.pixel(x, y) & 0xFFFFFFu)));
        indexed.push_back(out);
    }
    return Gif_encode(indexed);
}

// A GIF from Gif_bytes cut halfway through its image data, as a copy that stopped short leaves it.
inline QByteArray Gif_cut(const QByteArray& gif)
{
    return gif.left((Gif_data_at + gif.size()) / 2);
}

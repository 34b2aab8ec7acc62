// SPDX-License-Identifier: MIT
// A small GIF writer for the bundled pictures, the built-in artwork and the tests' pictures: Qt
// reads GIF but does not write it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// The image with at most 256 colors (Format_Indexed8). Up to 256 colors are kept exactly; more are
// reduced by median cut, with ordered dithering when `dither` is set (for gradients). `exact`,
// when it occurs in the image, gets its own palette entry that no other color maps to: the
// stage's key.
QImage Palette_reduce(const QImage& image, bool dither, QRgb exact);

// The frames (Indexed8, all of the first one's size) in one file whose global color table is the
// first frame's, sized up to a power of two; no transparency, no delays. Every frame's pixels are
// indexes into that table. Empty when there is no frame or one is of another size or format.
QByteArray Gif_encode(const QList<QImage>& frames);

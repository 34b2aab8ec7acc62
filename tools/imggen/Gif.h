// SPDX-License-Identifier: MIT
// A small GIF writer for the bundled pictures: Qt reads GIF but does not write it.
#pragma once

#include <QByteArray>
#include <QImage>

// The image with at most 256 colors (Format_Indexed8). Up to 256 colors are kept exactly; more are
// reduced by median cut, with ordered dithering when `dither` is set (for gradients). `exact`,
// when it occurs in the image, gets its own palette entry that no other color maps to: the
// stage's key.
QImage Palette_reduce(const QImage& image, bool dither, QRgb exact);

// One frame of an Indexed8 image, no transparency.
QByteArray Gif_encode(const QImage& indexed);

// SPDX-License-Identifier: MIT
// The pixels under a painter, where a caller can write them itself: a raster image of 32-bit
// pixels of its own (a window's backing store, or an image drawn into), painted through a whole
// scale and a whole shift. Enlarging a picture straight into them spares Qt's scaling, which
// steps through every pixel, and any copy of the enlarged picture.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>

class QPainter;

struct PaintPixels {
    QImage* image = nullptr; // null where they cannot be written
    int scale = 1; // device pixels per logical pixel of the painter
    QPoint origin; // where the painter's (0, 0) lies in the image
    QRegion region; // what the painter may paint, in the image's pixels

    // A view of `size` pixels of the image from `at` (its pixels, as Format_RGB32: opaque
    // pixels of every accepted format are the same bytes), or null where it does not lie inside.
    QImage view(QPoint at, QSize size) const;
};

PaintPixels Paint_pixels(QPainter& p);

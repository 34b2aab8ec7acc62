// SPDX-License-Identifier: MIT
// Bringing a picture down to a smaller size by averaging what each new pixel covers, exactly: a
// region of one colour keeps that colour to the last bit, so sharp blocks stay sharp inside.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

// `source` (any format, read as RGB32) reduced to `size`, at most its own size on each side, as
// Format_RGB32: each pixel the mean of the source area it covers, weighted by how much of each
// source pixel lies in it, rounded to the nearest value. An empty image for an empty size.
QImage Picture_reduce(const QImage& source, QSize size);

// The pixels of a reduction from `from` to `to` that the `source` rectangle of old pixels reaches.
QRect Picture_reduce_covering(QSize from, QSize to, QRect source);
// Redoes the pixels of `target` (Format_RGB32, a reduction of `source`) inside `part` alone, each
// exactly as Picture_reduce makes it: for a picture changed in a part only.
void Picture_reduce_part(const QImage& source, QImage& target, QRect part);

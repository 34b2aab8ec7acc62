// SPDX-License-Identifier: MIT
// Bringing a picture down to a smaller size by averaging what each new pixel covers, exactly: a
// region of one colour keeps that colour to the last bit, so sharp blocks stay sharp inside.
#pragma once

#include <QImage>
#include <QSize>

// `source` (any format, read as RGB32) reduced to `size`, at most its own size on each side, as
// Format_RGB32: each pixel the mean of the source area it covers, weighted by how much of each
// source pixel lies in it, rounded to the nearest value. An empty image for an empty size.
QImage Picture_reduce(const QImage& source, QSize size);

// SPDX-License-Identifier: MIT
// The structure of bitmap, GIF and JPEG files, checked before decoding: a file cut short is
// refused instead of shown half drawn.
#pragma once

#include <QByteArray>
#include <QString>

// The decoders draw a truncated bitmap or JPEG as far as its data goes and gray or black below;
// a damaged stage picture must not pass for a good one. `format` is the decoder's name for the
// file's kind ("bmp", "gif", "jpeg"); gives the problem, or nothing when the file is whole or of
// a kind whose decoder refuses a short file itself.
QString Picture_structure_problem(const QByteArray& format, const QByteArray& bytes);

// SPDX-License-Identifier: MIT
// Loaded pictures: the game's extension-less bitmap, GIF, JPEG and icon files, recognised by
// their content, and loading one into a picture box buffer.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

struct Buffer;

struct Picture {
    // Only bitmaps and icons are ever drawn; an empty picture (kind None) draws nothing.
    enum Kind { None = 0, Bitmap = 1, Icon = 3 };

    int kind = None;
    // At natural size. Bitmap: Format_RGB32, any alpha of the file dropped. Icon:
    // Format_ARGB32_Premultiplied, keeping the icon's own transparency.
    QImage image;

    bool empty() const { return kind == None || image.isNull(); }
    QSize size() const { return image.size(); }
};

// Pictures are refused above this many pixels a side before anything is decoded.
constexpr int Picture_max_side = 4096;
// A picture file larger than this is refused unread (what Picture_load passes to File_read).
constexpr qint64 Picture_file_limit = qint64(64) << 20;

// Decodes a picture file from its bytes, never from its name: BMP, GIF and JPEG give a Bitmap
// (a GIF its first frame), ICO an Icon. Anything else, a file cut short or one too large gives
// an empty picture and sets `problem`.
Picture Picture_decode(const QByteArray& bytes, QString* problem);

// Loads img/`name` of the application folder, whatever the case of its name on disk. A missing
// or bad file gives an empty picture and sets `problem` ("img/back05: file not found"), for the
// caller to report with the line that asked for it. Decoded pictures are kept while their file
// is unchanged (toolkit/PictureCache.h).
Picture Picture_load(const QString& name, QString* problem);

// Loads every picture decoder now. Recognising a picture by its content asks each of them, so
// the first picture shown would otherwise wait for all of them to load.
void Picture_decoders_load();

// What a picture box shows after its picture is set: its background color, then the picture at
// the top-left corner at natural size (an icon blended over the background by its alpha).
void Picture_show(Buffer& buffer, const Picture& picture);

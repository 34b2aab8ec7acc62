// SPDX-License-Identifier: MIT
#include "toolkit/PaintPixels.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>

PaintPixels Paint_pixels(QPainter& p)
{
    QPaintEngine* engine = p.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image)
        return {};
    auto* image = static_cast<QImage*>(engine->paintDevice());
    // Opaque pixels of 32 bits whatever the format says of alpha; a shared image would detach
    // under the painter at the first write.
    const QImage::Format format = image->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
            && format != QImage::Format_ARGB32_Premultiplied)
        || !image->isDetached() || p.opacity() != 1.0
        || p.compositionMode() != QPainter::CompositionMode_SourceOver)
        return {};
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxScale || t.m11() != t.m22() || t.m11() < 1
        || t.m11() != std::floor(t.m11()) || t.dx() != std::floor(t.dx())
        || t.dy() != std::floor(t.dy()))
        return {};
    PaintPixels pixels;
    pixels.image = image;
    pixels.scale = int(t.m11());
    pixels.origin = QPoint(int(t.dx()), int(t.dy()));
    pixels.region = QRegion(image->rect());
    // The window system's part to paint, in device pixels already; the painter's own in its
    // logical ones.
    if (const QRegion system = engine->systemClip(); !system.isEmpty())
        pixels.region &= system;
    if (p.hasClipping())
        pixels.region &= t.map(p.clipRegion());
    return pixels;
}

QImage PaintPixels::view(QPoint at, QSize size) const
{
    if (!image || !image->rect().contains(QRect(at, size)))
        return {};
    const qsizetype stride = image->bytesPerLine();
    return QImage(image->bits() + qsizetype(at.y()) * stride + qsizetype(at.x()) * 4, size.width(),
        size.height(), stride, QImage::Format_RGB32);
}

// SPDX-License-Identifier: MIT
#include "toolkit/Surface.h"

#include "toolkit/Controls.h"
#include "toolkit/PaintPixels.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

Buffer::Buffer(QSize size, QColor back_color, int ratio)
    : image(size * ratio, QImage::Format_RGB32)
    , back(back_color)
{
    image.setDevicePixelRatio(ratio);
    clear();
}

Buffer Buffer::Later(QSize size, QColor back_color)
{
    Buffer buffer;
    buffer.back = back_color;
    buffer.later_ = size;
    return buffer;
}

QImage& Buffer::made()
{
    if (image.isNull() && !later_.isEmpty())
        *this = Buffer(later_, back);
    return image;
}

void Buffer::clear()
{
    made().fill(back);
}

Surface::Surface(QWidget* parent, QSize size, QColor back, int border, SurfacePixels pixels)
    : QWidget(parent)
    , border_(border)
    , pixels_(pixels)
{
    // Made at the first drawing or paint, at the window's ratio then: a window opens sooner
    // without its pictures' pages, and the ratio is the shown window's.
    buffer_ = Buffer::Later(QSize(size.width() - 2 * border, size.height() - 2 * border), back);
    resize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {

// The dynamic property that holds a widget's own device pixels per pixel.
const char* const Ratio_property = "nemori_device_ratio";

} // namespace

void Surface::Ratio_set(QWidget* widget, std::optional<int> ratio)
{
    widget->setProperty(Ratio_property, ratio ? QVariant(*ratio) : QVariant());
}

int Surface::device_ratio() const
{
    if (pixels_ == SurfacePixels::Logical)
        return 1;
    // Drawn through a scale of its own (fullscreen), the content says how many.
    for (const QWidget* w = this; w; w = w->parentWidget()) {
        const QVariant ratio = w->property(Ratio_property);
        if (ratio.isValid())
            return std::max(1, ratio.toInt());
    }
    // The window's ratio is whole (the toolkit rounds it), but a screen may still report a
    // fraction; text at its next whole number stays sharp when reduced.
    return std::max(1, int(std::ceil(devicePixelRatioF() - 0.01)));
}

QImage& Surface::image()
{
    const int ratio = device_ratio();
    if (buffer_.image.isNull()) {
        buffer_ = Buffer(buffer_.size(), buffer_.back, ratio);
        return buffer_.image;
    }
    if (qRound(buffer_.image.devicePixelRatio()) != ratio) {
        const QImage old = buffer_.image;
        const QSize size = old.deviceIndependentSize().toSize();
        Buffer fresh(size, buffer_.back, ratio);
        if (redraw) {
            redraw(fresh.image);
            buffer_.image = fresh.image;
            return buffer_.image;
        }
        QPainter p(&fresh.image);
        // What it held is text: smoothed, it reads better than in uneven blocks until the next
        // message draws sharp again.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(QPoint(), size), old);
        p.end();
        buffer_.image = fresh.image;
    }
    return buffer_.image;
}

void Surface::paintEvent(QPaintEvent*)
{
    image(); // at the window's ratio now, should it have moved
    QPainter p(this);
    picture_draw(p);
    if (border_ > 0) {
        // The sunken frame of a bordered picture box: dark above and left, light below and right.
        // Lines as 1-pixel rectangles, which stay on their pixels at every scale (a line's pen
        // would straddle them).
        const int w = width(), h = height();
        const auto line = [&p](int x, int y, int width, int height, QColor color) {
            p.fillRect(QRect(x, y, width, height), color);
        };
        line(0, 0, w, 1, QColor(128, 128, 128));
        line(0, 0, 1, h, QColor(128, 128, 128));
        line(0, h - 1, w, 1, Qt::white);
        line(w - 1, 0, 1, h, Qt::white);
        if (border_ > 1) {
            line(1, 1, w - 2, 1, QColor(64, 64, 64));
            line(1, 1, 1, h - 2, QColor(64, 64, 64));
            line(1, h - 2, w - 2, 1, Face_color);
            line(w - 2, 1, 1, h - 2, Face_color);
        }
    }
}

void Surface::picture_draw(QPainter& p)
{
    const QImage& image = buffer_.image;
    const int ratio = qRound(image.devicePixelRatio());
    // A picture of logical pixels in a window of 2 or 3 device pixels each: its nearest pixels
    // (what Qt's scaling gives unless asked to smooth), written into the paint's own as a copy of
    // whole rows and columns (Qt's scaling steps through every pixel at about four times a copy's
    // cost).
    if (const PaintPixels device = Paint_pixels(p); image.format() == QImage::Format_RGB32
        && device.scale > ratio && device.scale % ratio == 0
        && !p.testRenderHint(QPainter::SmoothPixmapTransform)) {
        const int factor = device.scale / ratio;
        const QPoint at = device.origin + QPoint(border_, border_) * device.scale;
        if (QImage view = device.view(at, image.size() * factor); !view.isNull()) {
            if (enlarge_.from() != image.size() || enlarge_.to() != view.size())
                enlarge_ = PictureEnlarge(image.size(), view.size());
            for (const QRect& part : device.region.translated(-at))
                enlarge_.part(image, view, part.intersected(view.rect()));
            return;
        }
    }
    p.drawImage(border_, border_, image);
}

void Surface::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void Surface::mouseReleaseEvent(QMouseEvent* event)
{
    const bool was_pressed = pressed_;
    pressed_ = false;
    if (was_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

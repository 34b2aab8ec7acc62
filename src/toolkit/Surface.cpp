// SPDX-License-Identifier: MIT
#include "toolkit/Surface.h"

#include "toolkit/Controls.h"

#include <QMouseEvent>
#include <QPainter>

Buffer::Buffer(QSize size, QColor back_color)
    : image(size, QImage::Format_RGB32)
    , back(back_color)
{
    clear();
}

void Buffer::clear()
{
    image.fill(back);
}

Surface::Surface(QWidget* parent, QSize size, QColor back, int border)
    : QWidget(parent)
    , buffer_(QSize(size.width() - 2 * border, size.height() - 2 * border), back)
    , border_(border)
{
    resize(size);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Surface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(border_, border_, buffer_.image);
    if (border_ > 0) {
        // The sunken frame of a bordered picture box: dark above and left, light below and right.
        const int w = width(), h = height();
        p.setPen(QColor(128, 128, 128));
        p.drawLine(0, 0, w - 1, 0);
        p.drawLine(0, 0, 0, h - 1);
        p.setPen(QColor(255, 255, 255));
        p.drawLine(0, h - 1, w - 1, h - 1);
        p.drawLine(w - 1, 0, w - 1, h - 1);
        if (border_ > 1) {
            p.setPen(QColor(64, 64, 64));
            p.drawLine(1, 1, w - 2, 1);
            p.drawLine(1, 1, 1, h - 2);
            p.setPen(Face_color);
            p.drawLine(1, h - 2, w - 2, h - 2);
            p.drawLine(w - 2, 1, w - 2, h - 2);
        }
    }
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

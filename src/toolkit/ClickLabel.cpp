// SPDX-License-Identifier: MIT
#include "toolkit/ClickLabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

void ClickLabel::paintEvent(QPaintEvent* event)
{
    const QPixmap shown = pixmap();
    if (shown.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    // A label smooths the picture it enlarges for a screen of more device pixels; drawn here,
    // each of its pixels becomes a whole block, as every picture of the game does.
    QPainter p(this);
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    p.drawPixmap(QStyle::alignedRect(layoutDirection(), align,
                     shown.deviceIndependentSize().toSize(), contentsRect()),
        shown);
}

void ClickLabel::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool was_pressed = pressed_;
    pressed_ = false;
    event->accept();
    if (was_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

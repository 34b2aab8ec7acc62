// SPDX-License-Identifier: MIT
#include "toolkit/DrawnPicture.h"

#include <QPainter>
#include <QWidget>

DrawnPicture::DrawnPicture(QWidget* window, const QRect& place, const QPixmap& picture)
    : window_(window)
    , place_(place)
    , picture_(picture)
{
}

void DrawnPicture::setHidden(bool hidden)
{
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    window_->update(place_);
}

void DrawnPicture::paint(QPainter& painter) const
{
    if (hidden_ || picture_.isNull())
        return;
    // At its natural size from the top-left corner of its place, as a label shows a picture;
    // the painter enlarges it without smoothing.
    painter.drawPixmap(
        QRect(place_.topLeft(), picture_.deviceIndependentSize().toSize()), picture_);
}

// SPDX-License-Identifier: MIT
#include "toolkit/PictureButton.h"

#include <QStyleOptionFocusRect>
#include <QStylePainter>

PictureButton::PictureButton(const QString& caption, const QPixmap& picture, QWidget* parent)
    : QPushButton(caption, parent)
    , picture_(picture)
{
}

// The base paintEvent is not called, so background, edge, caption and focus mark all have to be
// drawn here, later ones over earlier.
void PictureButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    const QRect r = rect();
    const int shift = isDown() ? 1 : 0;
    p.fillRect(r, palette().color(QPalette::Button));
    // A picture larger than the button gets a negative offset: 140 pixels on a width of 100 start
    // at 49 - 69 = -20, losing 20 on each side.
    p.drawPixmap(r.center() - picture_.rect().center() + QPoint(shift, shift), picture_);
    const QColor light = isDown() ? QColor(64, 64, 64) : Qt::white;
    const QColor dark = isDown() ? Qt::white : QColor(64, 64, 64);
    p.setPen(light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn after the light lines, so the two shared corners take this color.
    p.setPen(dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(r.translated(shift, shift), Qt::AlignCenter, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // Set after initFrom, which fills in the whole widget's rectangle.
        focus.rect = r.adjusted(3, 3, -3, -3);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

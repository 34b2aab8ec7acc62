// SPDX-License-Identifier: MIT
#include "toolkit/Controls.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include <algorithm>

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

Picture_button::Picture_button(const QString& caption, const QPixmap& picture, QWidget* parent)
    : QPushButton(caption, parent)
    , picture_(picture)
{
}

void Picture_button::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    const QRect r = rect();
    const int shift = isDown() ? 1 : 0;
    p.fillRect(r, palette().color(QPalette::Button));
    p.drawPixmap(r.center() - picture_.rect().center() + QPoint(shift, shift), picture_);
    const QColor light = isDown() ? QColor(64, 64, 64) : Qt::white;
    const QColor dark = isDown() ? Qt::white : QColor(64, 64, 64);
    p.setPen(light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(r.translated(shift, shift), Qt::AlignCenter, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = r.adjusted(3, 3, -3, -3);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void Label_place(QLabel* label, const QRect& rect, const Label_look& look)
{
    label->setFont(look.font);
    label->setAlignment(look.align);
    label->setMargin(0);
    label->setIndent(0);
    label->setContentsMargins(0, 0, 0, 0);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, look.text);
    pal.setColor(QPalette::Window, look.back.alpha() == 0 ? Qt::transparent : look.back);
    label->setPalette(pal);
    label->setAutoFillBackground(look.back.alpha() != 0);
    if (look.border)
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    if (rect.size().isEmpty()) {
        label->move(rect.topLeft());
        label->adjustSize();
    } else {
        label->setGeometry(rect);
    }
}

void Label_fit(QLabel* label, int width)
{
    QFont font = label->font();
    const int natural = QFontMetrics(font).horizontalAdvance(label->text());
    if (natural <= width || natural == 0)
        return;
    font.setStretch(std::max(50, width * 100 / natural));
    label->setFont(font);
    label->adjustSize();
    label->resize(std::min(label->width(), width), label->height());
}

QColor Colorref(unsigned value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// SPDX-License-Identifier: MIT
#include "toolkit/Controls.h"

#include <QFontMetrics>
#include <QMouseEvent>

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

// SPDX-License-Identifier: MIT
#include "toolkit/Controls.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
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

namespace {

// Sizes its label to the text the first time the label shows, then goes.
class Autosize final : public QObject {
public:
    Autosize(QLabel* label, int fit)
        : QObject(label)
        , label_(label)
        , fit_(fit)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == label_ && event->type() == QEvent::Show) {
            size();
            deleteLater();
            label_->removeEventFilter(this);
        }
        return false;
    }

private:
    void size()
    {
        label_->adjustSize();
        if (fit_ <= 0 || label_->width() <= fit_)
            return;
        QFont font = label_->font();
        const int natural = QFontMetrics(font).horizontalAdvance(label_->text());
        if (natural <= fit_)
            return;
        font.setStretch(std::max(50, fit_ * 100 / natural));
        label_->setFont(font);
        label_->adjustSize();
        label_->resize(std::min(label_->width(), fit_), label_->height());
    }

    QLabel* label_;
    int fit_;
};

}  // namespace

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
        label->installEventFilter(new Autosize(label, look.fit));
    } else {
        label->setGeometry(rect);
    }
}

void Window_center(QWidget* window)
{
    const QWidget* parent = window->parentWidget();
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

QColor Colorref(unsigned value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

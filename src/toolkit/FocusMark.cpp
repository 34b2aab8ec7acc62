// SPDX-License-Identifier: MIT
#include "toolkit/FocusMark.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>

FocusMark::FocusMark(QWidget* window)
    : QWidget(window)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Another window's focus leaves this one's where it was.
        if (now && now->window() == this->window())
            follow(now);
    });
    window->installEventFilter(this);
}

void FocusMark::follow(QWidget* focus)
{
    if (target_ != focus) {
        if (target_)
            target_->removeEventFilter(this);
        target_ = focus;
        // Keys go to the focused control first; a key held from another window never gets
        // here (desktop/KeyGate.h).
        target_->installEventFilter(this);
    }
    place();
}

void FocusMark::place()
{
    if (!keys_used_ || !target_ || !target_->isVisible() || target_ == window()) {
        hide();
        return;
    }
    const QRect control(target_->mapTo(window(), QPoint(0, 0)), target_->size());
    setGeometry(control.adjusted(-Margin, -Margin, Margin, Margin));
    raise();
    show();
    update();
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        keys_used_ = true;
        if (watched == window() && !target_)
            return false;
        place();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == target_)
            place();
        break;
    default:
        break;
    }
    return false;
}

void FocusMark::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Whole logical pixels, which stay on their pixels at every scale: a dark outer line, then
    // two of the bright color.
    const QRect r = rect();
    const auto ring = [&p](const QRect& at, int width, const QColor& color) {
        p.fillRect(QRect(at.left(), at.top(), at.width(), width), color);
        p.fillRect(QRect(at.left(), at.bottom() - width + 1, at.width(), width), color);
        p.fillRect(QRect(at.left(), at.top(), width, at.height()), color);
        p.fillRect(QRect(at.right() - width + 1, at.top(), width, at.height()), color);
    };
    ring(r, 1, Edge);
    ring(r.adjusted(1, 1, -1, -1), 2, Color);
}

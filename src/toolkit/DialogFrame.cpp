// SPDX-License-Identifier: MIT
#include "toolkit/DialogFrame.h"

#include "toolkit/Controls.h"

#include <QEvent>
#include <QPainter>

DialogFrame::DialogFrame(QWidget* window)
    : QWidget(window)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window->rect());
    raise();
    // Children made or raised later would cover it.
    window->installEventFilter(this);
}

bool DialogFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize)
        setGeometry(static_cast<QWidget*>(watched)->rect());
    else if (event->type() == QEvent::ChildAdded || event->type() == QEvent::Show)
        raise();
    return false;
}

void DialogFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect());
}

void DialogFrame::paint(QPainter& p, const QRect& r)
{
    // From the outside in: face and dark shadow, white and shadow, then the face.
    const struct {
        QColor top_left, bottom_right;
    } lines[Width] = {
        {Face_color, QColor(64, 64, 64)},
        {Qt::white, QColor(128, 128, 128)},
        {Face_color, Face_color},
    };
    // Lines as 1-pixel rectangles, which stay on their pixels at every scale.
    for (int i = 0; i < Width; ++i) {
        const QRect edge = r.adjusted(i, i, -i, -i);
        p.fillRect(QRect(edge.left(), edge.top(), edge.width(), 1), lines[i].top_left);
        p.fillRect(QRect(edge.left(), edge.top(), 1, edge.height()), lines[i].top_left);
        p.fillRect(QRect(edge.left(), edge.bottom(), edge.width(), 1), lines[i].bottom_right);
        p.fillRect(QRect(edge.right(), edge.top(), 1, edge.height()), lines[i].bottom_right);
    }
}

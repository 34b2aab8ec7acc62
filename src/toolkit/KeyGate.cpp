// SPDX-License-Identifier: MIT
#include "toolkit/KeyGate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

KeyGate::KeyGate(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

KeyGate::~KeyGate()
{
    qApp->removeEventFilter(this);
}

bool KeyGate::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        // What was pressed before goes to another window from now on.
        if (widget->isWindow())
            pressed_.remove(widget);
        return false;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        QSet<int>& pressed = pressed_[widget->window()];
        if (!key->isAutoRepeat()) {
            pressed.insert(key->key());
            return false;
        }
        return !pressed.contains(key->key());
    }
    case QEvent::KeyRelease: {
        // A key stays known to its window until the window goes inactive: forgetting it at
        // its release would refuse the release again as the event travels up to the parents.
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto it = pressed_.constFind(widget->window());
        return it == pressed_.constEnd() || !it->contains(key->key());
    }
    default:
        return false;
    }
}

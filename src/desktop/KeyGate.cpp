// SPDX-License-Identifier: MIT
#include "desktop/KeyGate.h"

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
    // Gone already when the gate goes with the application it was made for.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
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
        // The X server repeats a held key as a release and a press of the same time. Qt marks
        // the press as a repeat only when both were queued at once, which a busy window misses.
        const auto released = released_at_.constFind(key->key());
        const bool repeat = key->isAutoRepeat()
            || (key->timestamp() != 0 && released != released_at_.constEnd()
                && *released == key->timestamp());
        if (!repeat) {
            pressed.insert(key->key());
            return false;
        }
        return !pressed.contains(key->key());
    }
    case QEvent::KeyRelease: {
        // A key stays known to its window until the window goes inactive: forgetting it at
        // its release would refuse the release again as the event travels up to the parents.
        const auto* key = static_cast<QKeyEvent*>(event);
        released_at_.insert(key->key(), key->timestamp());
        const auto it = pressed_.constFind(widget->window());
        return it == pressed_.constEnd() || !it->contains(key->key());
    }
    default:
        return false;
    }
}

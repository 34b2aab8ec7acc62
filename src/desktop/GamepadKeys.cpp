// SPDX-License-Identifier: MIT
#include "desktop/GamepadKeys.h"

#include "desktop/ContextMenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace {

// Turns pad buttons into the key and context menu events that widgets already handle. A source's
// button signal reaches press(), which gets one widget from key_target(), treats B and Start by
// the window that widget is in, and sends the other buttons as the key from key_of(). Delivery is
// synchronous, and sending_ is set meanwhile so that the application-wide event filter does not
// take these keys for the keyboard's. This pointer clears itself when the object is destroyed, and
// Gamepad_keys() then returns null.
QPointer<GamepadKeys> installed;

const char* const B_closes = "nemori_pad_b_closes";

// Where a key goes: the open menu, the focused control, the active window, else the window on top.
QWidget* key_target()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup;
    // A dialog that holds the others takes the keys, even before it is made the active window.
    QWidget* modal = QApplication::activeModalWidget();
    QWidget* focus = QApplication::focusWidget();
    // With the focus still in a window beneath a modal dialog, the key goes to the dialog's own
    // focus widget, or to the dialog itself while it has none.
    if (modal && (!focus || focus->window() != modal))
        return modal->focusWidget() ? modal->focusWidget() : modal;
    if (focus)
        return focus;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Reached when nothing has the focus and no window is active. Hidden windows are passed over,
    // so null means that no window shows.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->isVisible())
            return *it;
    return nullptr;
}

int key_of(PadButton b)
{
    switch (b) {
    case PadButton::A:
        return Qt::Key_Return;
    case PadButton::Y:
        return Qt::Key_Delete;
    case PadButton::Select:
        return Qt::Key_F11;
    case PadButton::Left_shoulder:
        return Qt::Key_PageUp;
    case PadButton::Right_trigger:
        return Qt::Key_Control;
    case PadButton::Up:
        return Qt::Key_Up;
    case PadButton::Down:
        return Qt::Key_Down;
    case PadButton::Left:
        return Qt::Key_Left;
    case PadButton::Right:
        return Qt::Key_Right;
    // press() deals with these two before it asks for a key, so the 0 is not sent for them.
    case PadButton::B:
    case PadButton::Start:
        break;
    }
    return 0;
}

} // namespace

const QList<PadAction>& Gamepad_mapping()
{
    // press() does not read this list, so a key changed there or in key_of() must be changed here
    // too. Up stands for all four directions.
    static const QList<PadAction> mapping{
        {PadButton::A, QStringLiteral("A"), QStringLiteral("advance or press (as Enter)")},
        {PadButton::B, QStringLiteral("B"),
            QStringLiteral("the menu, or close what is open (as a right click, or Escape in a "
                           "menu)")},
        {PadButton::Up, QStringLiteral("D-pad, left stick"),
            QStringLiteral("move the focus (as the arrow keys)")},
        {PadButton::Left_shoulder, QStringLiteral("Left shoulder"),
            QStringLiteral("the backlog (as Page Up)")},
        {PadButton::Right_trigger, QStringLiteral("Right trigger (held)"),
            QStringLiteral("skip read text (as Ctrl held)")},
        {PadButton::Y, QStringLiteral("Y"), QStringLiteral("hide the message box (as Delete)")},
        {PadButton::Start, QStringLiteral("Start"), QStringLiteral("the settings (as F1)")},
        {PadButton::Select, QStringLiteral("Select"), QStringLiteral("fullscreen (as F11)")},
    };
    return mapping;
}

void Gamepad_b_closes(QWidget* window)
{
    // press() looks for this mark on the target's top-level window, so one set on a child widget
    // has no effect.
    window->setProperty(B_closes, true);
}

GamepadKeys* Gamepad_keys()
{
    return installed;
}

GamepadKeys::GamepadKeys(GamepadSource* source, QObject* parent)
    : QObject(parent)
{
    installed = this;
    set_source(source);
    qApp->installEventFilter(this);
}

void GamepadKeys::set_source(GamepadSource* source)
{
    // A null source connects nothing, which lets the object be made before the pads are opened.
    if (source)
        connect(source, &GamepadSource::button, this, &GamepadKeys::press);
}

void GamepadKeys::press(PadButton which, bool down)
{
    pad_last_ = true;
    QWidget* target = key_target();
    if (!target)
        return;
    sending_ = true;
    // These two act on the press alone; their release sends nothing.
    if (which == PadButton::B || which == PadButton::Start) {
        QWidget* window = target->window();
        if (!down) {
        } else if (qobject_cast<QMenu*>(window)
            || (which == PadButton::B && window->property(B_closes).toBool())) {
            // A menu open: B closes it, as Escape does; Start too. B closes the windows that
            // asked for it.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &escape);
        } else if (which == PadButton::B) {
            // As a right click on the focused control: the menu, or the backlog closes.
            const QPoint at = target->rect().center();
            // There is no pointer position to use, so the middle of the widget serves: (49, 9) in
            // one of 100 by 20.
            QContextMenuEvent right(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
            QCoreApplication::sendEvent(target, &right);
        } else {
            // Start: the settings window, as F1 opens it in every window.
            QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &f1);
        }
        sending_ = false;
        return;
    }
    const int key = key_of(which);
    // The trigger going down is Key_Control with the Ctrl modifier, and coming up is Key_Control
    // with none.
    const Qt::KeyboardModifiers modifiers
        = which == PadButton::Right_trigger && down ? Qt::ControlModifier : Qt::NoModifier;
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(target, &event);
    sending_ = false;
}

bool GamepadKeys::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
        if (!sending_)
            pad_last_ = false;
        break;
    default:
        break;
    }
    return false;
}

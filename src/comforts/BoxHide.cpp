// SPDX-License-Identifier: MIT
#include "comforts/BoxHide.h"

#include "player/Form1.h"
#include "toolkit/ClickLabel.h"
#include "toolkit/Language.h"
#include "toolkit/Surface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

BoxHide::BoxHide(Form1& game)
    : game_(game)
{
    game.installEventFilter(this);
    // The reading goes on, or the window goes: the reader must see the box.
    connect(&game, &Form1::Box_cleared, this, &BoxHide::show);
    connect(&game, &Form1::Window_closing, this, &BoxHide::show);
    game.Menu_entries_join(
        MenuPlace::Screen, this, [this](QMenu* menu) { Menu_entries_add(menu); });
}

BoxHide::~BoxHide()
{
    if (hidden())
        qApp->removeEventFilter(this);
}

void BoxHide::hide()
{
    if (game_.closed() || hidden() || game_.typing())
        return;
    const MessageWindow& m = game_.message;
    for (QWidget* w : {static_cast<QWidget*>(m.Label2), static_cast<QWidget*>(m.msg0),
             static_cast<QWidget*>(m.msg1), static_cast<QWidget*>(m.lbl_Next),
             static_cast<QWidget*>(m.huki)}) {
        if (w->isVisible()) {
            hidden_ << w;
            w->hide();
        }
    }
    if (hidden())
        qApp->installEventFilter(this);
}

void BoxHide::show()
{
    if (!hidden())
        return;
    qApp->removeEventFilter(this);
    for (QWidget* w : std::as_const(hidden_))
        w->show();
    hidden_.clear();
}

bool BoxHide::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (!hidden()) {
        if (watched != &game_ || type != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Delete)
            return false;
        if (!key->isAutoRepeat())
            hide();
        return true;
    }
    // While the box is hidden, the next key or click in the window only brings it back.
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::ContextMenu)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &game_)
        return false;
    show();
    return true;
}

void BoxHide::Menu_entries_add(QMenu* menu)
{
    QAction* entry = menu->addAction(Tr("Hide the message box") + QStringLiteral("\tDelete"));
    entry->setEnabled(!game_.typing() && !hidden());
    // Once the menu has closed, so that the click that chose the entry does not bring it back.
    connect(entry, &QAction::triggered, this,
        [this] { QMetaObject::invokeMethod(this, &BoxHide::hide, Qt::QueuedConnection); });
}

// SPDX-License-Identifier: MIT
#include "comforts/TypingFinish.h"

#include "comforts/ReaderFlags.h"
#include "player/Form1.h"
#include "toolkit/Surface.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

// Ends a message still being typed on Space, Return, Enter or a left click on the message area,
// while the reader's flag is on. The constructor puts one event filter on the game window, for
// keys, and on three message widgets, for clicks, and joins a checkable entry to the Reading menu.
// A key that finished a message is swallowed and remembered, so that its repeats are swallowed too
// until it is pressed afresh.
TypingFinish::TypingFinish(Form1& game)
    : game_(game)
{
    game.installEventFilter(this);
    for (QWidget* area : {static_cast<QWidget*>(game.message.Label2),
             static_cast<QWidget*>(game.message.msg0), static_cast<QWidget*>(game.message.msg1)})
        area->installEventFilter(this);
    game.Menu_entries_join(
        MenuPlace::Reading, this, [this](QMenu* menu) { Menu_entries_add(menu); });
}

bool TypingFinish::on()
{
    // The store is read again only when the count of writes has moved, so a change made elsewhere
    // is still noticed.
    if (!on_ || writes_ != Settings_writes()) {
        writes_ = Settings_writes();
        on_ = Reader_flag_on(Reader_finish_typing);
    }
    return *on_;
}

bool TypingFinish::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (watched != &game_)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const int code = key->key();
        if (code != Qt::Key_Space && code != Qt::Key_Return && code != Qt::Key_Enter)
            return false;
        // The X server repeats a held key as a release and a press of the same time, which Qt
        // does not always mark as a repeat.
        const bool repeat
            = key->isAutoRepeat() || (key->timestamp() != 0 && key->timestamp() == released_at_);
        // Space finishes a message and is held: a release at time 600 and a press at 600 count as
        // a repeat and stop here. A press at 900 is a new one and goes on below.
        if (code == finished_by_ && repeat)
            return true;
        finished_by_ = 0;
        if (!game_.typing() || !on())
            return false;
        game_.Typing_finish();
        finished_by_ = code;
        return true;
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched == &game_ && key->key() == finished_by_)
            released_at_ = key->timestamp();
        return false;
    }
    case QEvent::MouseButtonPress:
        // The click is not swallowed: the widget under it still receives it.
        if (watched != &game_ && game_.typing() && on()
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            game_.Typing_finish();
        return false;
    default:
        return false;
    }
}

void TypingFinish::Menu_entries_add(QMenu* menu)
{
    QAction* entry
        = menu->addAction(Tr(Reader_finish_typing.caption) + QStringLiteral("\tEnter, Space"));
    entry->setCheckable(true);
    entry->setChecked(Reader_flag_on(Reader_finish_typing));
    connect(entry, &QAction::triggered, this, [this](bool on) {
        Reader_flag_write(Reader_finish_typing, on);
        on_ = on;
        // Taken after the write, so that this change does not make on() read the store again.
        writes_ = Settings_writes();
    });
}

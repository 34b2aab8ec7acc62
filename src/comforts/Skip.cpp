// SPDX-License-Identifier: MIT
#include "comforts/Skip.h"

#include "comforts/ReaderFlags.h"
#include "player/Form1.h"
#include "state/Module1.h"
#include "toolkit/Language.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMenu>

// Ties a held Ctrl to the window's reading. The key filter sets held_, each opened chapter and
// waiting message sets at_unread_ from the lines read, and hurry() passes the result to the
// window. When the reading stops, go_on() starts the glimpse; its callback asks active() again, as
// Ctrl may have been released meanwhile.
Skip::Skip(Form1& game)
    : game_(game)
    , glimpse_(game.services().clock, [this] {
        if (active() && game_.Key_preview)
            game_.Advance();
    })
{
    glimpse_.set_interval(Glimpse_ms);
    game.installEventFilter(this);
    connect(&game, &Form1::Chapter_opened, this,
        [this](int, const QString& shown, const QByteArray& digest) {
            Chapter_opened(shown, digest);
        });
    connect(&game, &Form1::Message_begins, this, [this](int line, const MessageArg&, bool waits) {
        if (waits && game_.pace() != Pace::Timeless) // only a message that shows
            Message_begins(line);
    });
    connect(&game, &Form1::Message_shown, this, &Skip::Message_shown);
    connect(&game, &Form1::Reading_stopped, this, &Skip::Reading_stopped);
    connect(&game, &Form1::Reading_held, this, &Skip::stop); // under a dialog or the backlog
    connect(&game, &Form1::Chapter_ended, this, &Skip::Chapter_ended);
    connect(&game, &Form1::Window_closing, this, &Skip::Window_closing);
    game.Menu_entries_join(
        MenuPlace::Reading, this, [this](QMenu* menu) { Menu_entries_add(menu); });
}

Skip::~Skip()
{
    read.save();
}

bool Skip::game_closed() const
{
    return game_.closed();
}

bool Skip::active() const
{
    return held_ && !at_unread_ && !game_.closed();
}

void Skip::Chapter_opened(const QString& shown, const QByteArray& digest)
{
    // The store is loaded once, at the first chapter, and before chapter_set.
    if (!loaded_) {
        loaded_ = true;
        read.load();
    }
    read.chapter_set(shown, digest);
    line_ = 0;
    // A chapter never read is unread from its first line: its title and waits show as usual.
    at_unread_ = !unread_too_ && !read.chapter_read();
    hurry();
}

void Skip::Message_begins(int line)
{
    line_ = line;
    at_unread_ = !unread_too_ && !read.contains(line);
    hurry();
}

// Marks the line after Message_begins has judged it. at_unread_ is not judged again here, so a new
// message does not become skippable by having just been shown.
void Skip::Message_shown()
{
    if (line_ > 0)
        read.insert(line_);
}

void Skip::Reading_stopped()
{
    go_on();
}

void Skip::Chapter_ended()
{
    read.save();
    if (Game_state.Chapter_no == Epilogue)
        stop(); // the end panel
}

// Clearing held_ is enough even while the key is still down: the filter ignores repeated presses,
// so a fresh one is needed.
void Skip::stop()
{
    held_ = false;
    glimpse_.set_enabled(false);
    hurry();
}

void Skip::Window_closing()
{
    stop();
    read.save();
}

void Skip::hurry()
{
    game_.set_hurried(active());
    if (changed)
        changed();
}

// Also called as Ctrl goes down, so a message already waiting gets its glimpse without another
// stop of the reading.
void Skip::go_on()
{
    hurry();
    if (active() && game_.Key_preview)
        glimpse_.set_enabled(true);
}

bool Skip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &game_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Control && !key->isAutoRepeat() && !held_) {
            held_ = true;
            unread_too_ = Reader_flag_on(Reader_skip_unread);
            // Lets go of the unread text showing now, which was judged before Ctrl went down.
            if (unread_too_)
                at_unread_ = false;
            go_on();
        }
        // The key is watched, not taken: the window still receives it.
        return false;
    }
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control)
            stop();
        return false;
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        // The release may go to another window, or never come.
        stop();
        return false;
    default:
        return false;
    }
}

void Skip::Menu_entries_add(QMenu* menu)
{
    menu->addSeparator();
    QAction* skip = menu->addAction(Tr("Skip read text") + QLatin1Char('\t') + Tr("Ctrl (hold)"));
    skip->setEnabled(false); // it says which key to hold
    QAction* unread = menu->addAction(Tr(Reader_skip_unread.caption));
    unread->setCheckable(true);
    unread->setChecked(Reader_flag_on(Reader_skip_unread));
    // Takes effect at once for what comes next, but at_unread_ keeps its value until another
    // message, chapter or press of Ctrl.
    connect(unread, &QAction::triggered, this, [this](bool on) {
        Reader_flag_write(Reader_skip_unread, on);
        unread_too_ = on;
    });
}

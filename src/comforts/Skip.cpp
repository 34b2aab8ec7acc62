// SPDX-License-Identifier: MIT
#include "comforts/Skip.h"

#include "comforts/ReaderFlags.h"
#include "player/Form1.h"
#include "state/Module1.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMenu>

Skip::Skip(Form1& form, Clock& clock)
    : form_(form)
    , glimpse_(clock, [this] {
        if (active() && form_.Key_preview)
            form_.Advance();
    })
{
    glimpse_.set_interval(Glimpse_ms);
    form.installEventFilter(this);
    form.message.hurry = [this] { return active(); };
}

Skip::~Skip()
{
    read.save();
}

bool Skip::active() const
{
    return held_ && !at_unread_ && !form_.closed();
}

void Skip::Chapter_opened(const QString& shown, const QByteArray& digest)
{
    if (!loaded_) {
        loaded_ = true;
        read.load();
    }
    read.chapter_set(shown, digest);
    line_ = 0;
    // A chapter never read is unread from its first line: its title and waits show as usual.
    at_unread_ = !unread_too_ && !read.chapter_read();
}

void Skip::Message_begins(int line)
{
    line_ = line;
    at_unread_ = !unread_too_ && !read.contains(line);
}

void Skip::Reading_stopped()
{
    if (form_.Key_preview && line_ > 0)
        read.insert(line_); // the waiting message has been shown whole
    go_on();
}

void Skip::Chapter_ended()
{
    read.save();
    if (Game_state.Chapter_no == Epilogue)
        Stop(); // the end panel
}

void Skip::Stop()
{
    held_ = false;
    glimpse_.set_enabled(false);
}

void Skip::Closed()
{
    Stop();
    read.save();
}

void Skip::go_on()
{
    if (!active())
        return;
    if (form_.message.typing())
        form_.message.Typing_finish();
    else if (form_.tm_Wait.enabled())
        form_.tm_Wait.set_interval(1); // at once, once the reading has returned to the loop
    else if (form_.tm_Next.enabled())
        form_.tm_Next.set_interval(1);
    else if (form_.Key_preview)
        glimpse_.set_enabled(true);
}

bool Skip::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &form_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Control && !key->isAutoRepeat() && !held_) {
            held_ = true;
            unread_too_ = Reader_flag_on(Reader_skip_unread);
            if (unread_too_)
                at_unread_ = false;
            go_on();
        }
        return false;
    }
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Control)
            Stop();
        return false;
    case QEvent::FocusOut:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        // The release may go to another window, or never come.
        Stop();
        return false;
    default:
        return false;
    }
}

void Skip::Menu_entries_add(QMenu* menu)
{
    menu->addSeparator();
    QAction* skip = menu->addAction(QStringLiteral("Skip read text\tCtrl (hold)"));
    skip->setEnabled(false); // it says which key to hold
    QAction* unread = menu->addAction(QString::fromLatin1(Reader_skip_unread.caption));
    unread->setCheckable(true);
    unread->setChecked(Reader_flag_on(Reader_skip_unread));
    connect(unread, &QAction::triggered, this, [this](bool on) {
        Reader_flag_write(Reader_skip_unread, on);
        unread_too_ = on;
    });
}

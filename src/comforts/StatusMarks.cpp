// SPDX-License-Identifier: MIT
#include "comforts/StatusMarks.h"

#include "comforts/Skip.h"
#include "player/Form1.h"
#include "state/Module1.h"
#include "toolkit/Controls.h"
#include "toolkit/Fonts.h"
#include "toolkit/Language.h"

#include <QEvent>
#include <QLabel>

namespace {

QLabel* label_make(QWidget* parent)
{
    auto* label = new QLabel(parent);
    Label_place(label, QRect(0, 0, 0, 0),
        {.font = Font_make(Font_pgothic, 9.75), .text = Qt::white, .back = QColor(40, 40, 40)});
    label->setMargin(3);
    // A click on a mark is a click on the stage under it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->hide();
    return label;
}

} // namespace

StatusMarks::StatusMarks(Form1& game, Skip& skip)
    : mark(label_make(game.content))
    , note(label_make(game.content))
    , game_(game)
    , skip_(skip)
    , note_timer_(game.services().clock, [this] { note->hide(); })
{
    note_timer_.set_interval(Note_ms);
    skip.changed = [this] { update(); };
    // Automatic mode is the game's option: it may change in the options at any stop.
    connect(&game, &Form1::Message_shown, this, &StatusMarks::update);
    connect(&game, &Form1::Box_cleared, this, &StatusMarks::update);
    connect(&game, &Form1::Reading_stopped, this, &StatusMarks::update);
    game.installEventFilter(this);
    // Nothing of the window's runs once it closes.
    connect(&game, &Form1::Window_closing, this, [this] {
        note_timer_.set_enabled(false);
        note->hide();
        mark->hide();
    });
}

void StatusMarks::update()
{
    if (game_.closed())
        return;
    const QRect stage = game_.stage.main->geometry();
    QString text;
    if (skip_.active())
        text = Tr("Skip ▶▶");
    else if (Game_state.Message_type == 1)
        text = Tr("Auto ▶");
    if (text.isEmpty()) {
        mark->hide();
    } else {
        mark->setText(text);
        mark->adjustSize();
        mark->move(stage.right() - 6 - mark->width(), stage.top() + 6);
        mark->show();
        mark->raise();
    }

    if (!skip_.held()) {
        note_said_ = false; // said again at the next press
    } else if (skip_.held_at_unread() && !note_said_) {
        note_said_ = true;
        note->setText(Tr("unread text: skip stops here; Settings → Reading to skip it too"));
        note->adjustSize();
        note->move(stage.left() + 6, stage.top() + 6);
        note->show();
        note->raise();
        note_timer_.set_enabled(true);
    }
}

bool StatusMarks::eventFilter(QObject* watched, QEvent* event)
{
    // Back from the options, which may have turned automatic mode on or off.
    if (watched == &game_ && event->type() == QEvent::WindowActivate)
        update();
    return false;
}

// SPDX-License-Identifier: MIT
#include "comforts/Rollback.h"

#include "comforts/Backlog.h"
#include "player/Form1.h"
#include "toolkit/Language.h"
#include "toolkit/Report.h"
#include "toolkit/Text.h"

#include <QKeyEvent>
#include <QLabel>

Rollback::Rollback(Form1& game, Backlog& backlog)
    : game_(game)
    , backlog_(backlog)
{
    game.installEventFilter(this);
    connect(&game, &Form1::Chapter_opened, this,
        [this](int chapter, const QString&, const QByteArray&) { Chapter_opened(chapter); });
    connect(&game, &Form1::Message_begins, this, [this](int, const MessageArg&, bool waits) {
        if (waits && game_.pace() != Pace::Timeless)
            at_message_ = true;
    });
    connect(&game, &Form1::Box_cleared, this, [this] {
        if (game_.pace() != Pace::Timeless)
            at_message_ = false;
    });
    backlog.on_return = [this](qsizetype entry) { return_to(entry); };
}

void Rollback::Chapter_opened(int chapter)
{
    if (reopening_ != chapter) {
        // Read on to: what the chapter found, for a return to a place in it. The first chapter
        // of the window finds the stage as a new window has it.
        Start& start = starts_[chapter];
        start = {opened_ > 0 ? std::optional(game_.stage.keep()) : std::nullopt, ++opened_,
            Game_state.Chara_tbl, Game_state.Chara_cnt, game_.lbl_Chapter->text(),
            !game_.lbl_Chapter->isHidden()};
        for (auto& [n, other] : starts_)
            if (other.opened <= opened_ - Stages_kept)
                other.stage.reset();
        return;
    }
    reopening_.reset();
    const auto found = starts_.find(chapter);
    if (found == starts_.end())
        return; // opened before this window read it: as a new window has it
    const Start& start = found->second;
    if (start.stage)
        game_.stage.restore(*start.stage);
    Game_state.Chara_tbl = start.tbl;
    Game_state.Chara_cnt = start.cnt;
    game_.lbl_Chapter->setText(start.title);
    game_.lbl_Chapter->setVisible(start.title_shown);
}

bool Rollback::step_back()
{
    const auto& entries = backlog_.history().entries();
    qsizetype at = qsizetype(entries.size());
    // The message at hand is the last one waiting, while it shows.
    for (int skip = at_message_ ? 1 : 0; skip >= 0; --skip) {
        do
            --at;
        while (at >= 0 && entries[std::size_t(at)].line == 0);
        if (at < 0)
            return false;
    }
    return return_to(at);
}

bool Rollback::return_to(qsizetype entry)
{
    const auto& entries = backlog_.history().entries();
    if (entry < 0 || entry >= qsizetype(entries.size()))
        return false;
    const BacklogEntry place = entries[std::size_t(entry)];
    if (place.line == 0 || place.chapter < 0)
        return false;
    backlog_.cut_from(entry);
    reopening_ = place.chapter;
    if (game_.Reopen_at(place.chapter, place.line))
        return true;
    reopening_.reset();
    backlog_.uncut();
    Report(Tr("dat/n%1: changed since it was read; line %2 is no message to return to")
               .arg(NN(place.chapter))
               .arg(place.line));
    return false;
}

bool Rollback::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &game_ || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Backspace || key->modifiers() != Qt::NoModifier)
        return false;
    step_back();
    return true; // nothing to go back to: nothing happens
}

// SPDX-License-Identifier: MIT
// Going back in the reading: Backspace in the game window returns to the waiting message before
// the one at hand, and an entry chosen in the backlog returns to that entry. The window is
// reopened at the place (Form1::Reopen_at): the stage rebuilt as it was when the message was
// first shown, nothing sounding on the way, and the reading goes on from there as usual. The
// name entry and the options that end the prologue come again as the reading reaches them;
// what they stored stays as it is, and the progress stored is never lowered.
#pragma once

#include "player/Stage.h"
#include "state/Module1.h"

#include <QObject>
#include <QString>

#include <array>
#include <map>
#include <optional>

class Backlog;
class Form1;

class Rollback final : public QObject {
public:
    Rollback(Form1& game, Backlog& backlog);

    // Backspace: back to the waiting message before the one the reader is at, or to the last
    // one when the reading has gone on from it. False, nothing done, when there is none.
    bool step_back();
    // Back to entry `entry` of the backlog's history; false when it is no waiting message.
    bool return_to(qsizetype entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Chapter_opened(int chapter);

    // What a chapter opened onto: a chapter may begin over the stage the one before left, and
    // show characters from its list. The stage is kept only for the chapter read on to last
    // (a megabyte or two that nothing else holds): going back into an earlier chapter, and in
    // the chapter this window opened first, the stage begins as a new window has it, as for a
    // resume.
    static constexpr int Stages_kept = 1;
    struct Start {
        std::optional<Stage::Kept> stage;
        int opened = 0; // the order chapters were opened in
        std::array<std::int16_t, Chara_tbl_size> tbl;
        std::int16_t cnt = 0;
        QString title;
        bool title_shown = false;
    };

    Form1& game_;
    Backlog& backlog_;
    std::map<int, Start> starts_; // by chapter, as this window last opened it
    int opened_ = 0; // chapters opened so far
    std::optional<int> reopening_; // the chapter asked for, until it opens
    bool at_message_ = false; // a waiting message shows, or types
};

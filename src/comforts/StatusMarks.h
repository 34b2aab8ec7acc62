// SPDX-License-Identifier: MIT
// What the reader can see of how the reading goes: a small mark in the stage's top right corner
// while the skip runs or automatic mode advances the messages, and a brief note when Ctrl is
// held at text never read, which the skip waits on, instead of nothing happening.
#pragma once

#include "toolkit/Clock.h"

#include <QObject>

class Form1;
class QLabel;
class Skip;

class StatusMarks final : public QObject {
public:
    // How long the note of unread text shows.
    static constexpr int Note_ms = 4000;

    StatusMarks(Form1& game, Skip& skip);

    QLabel* mark; // "Skip" or "Auto", hidden when neither runs
    QLabel* note; // the note of unread text

    // Shows what runs now.
    void update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Form1& game_;
    Skip& skip_;
    ClockTimer note_timer_;
    bool note_said_ = false; // for this press of Ctrl
};

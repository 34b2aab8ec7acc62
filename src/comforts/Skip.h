// SPDX-License-Identifier: MIT
// Holding Ctrl in the game window skips what the reader has read: a typing message completes at
// once, a waiting message advances after a glimpse, timed waits, the step between chapters and
// synchronous sounds are not waited for. Text never read (unless the reader chose to skip it
// too) reads as usual, Ctrl held or not, until the reading comes back to read text. The name
// entry, the options that end the prologue, the backlog and the end panel stop it until Ctrl is
// pressed anew.
#pragma once

#include "comforts/ReadLines.h"
#include "toolkit/Clock.h"

#include <QObject>

#include <functional>

class Form1;
class QMenu;

class Skip final : public QObject {
public:
    // How long each waiting message shows while skipping, so the stage can be followed.
    static constexpr int Glimpse_ms = 100;

    explicit Skip(Form1& game);
    ~Skip() override;

    // Ctrl is held, and what comes now may be skipped.
    bool active() const;
    // Ends the skip until Ctrl is pressed anew.
    void stop();

    void Menu_entries_add(QMenu* menu);

    // Ctrl is held, whether or not what comes now may be skipped.
    bool held() const { return held_; }
    // Ctrl is held at text never read, which the skip waits on.
    bool held_at_unread() const { return held_ && at_unread_ && !game_closed(); }
    // Told whenever active() or held_at_unread() may have changed (the marks of the stage).
    std::function<void()> changed;

    ReadLines read;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the game window tells.
    void Chapter_opened(const QString& shown, const QByteArray& digest);
    void Message_begins(int line);
    void Message_shown();
    void Reading_stopped();
    void Chapter_ended();
    void Window_closing();

    bool game_closed() const;
    // Tells the window whether to hurry, and whoever listens to changed.
    void hurry();
    // Tells the window whether to hurry, and lets a waiting message go after its glimpse.
    void go_on();

    Form1& game_;
    ClockTimer glimpse_;
    bool held_ = false;
    bool unread_too_ = false; // read from the store as Ctrl goes down
    bool at_unread_ = false; // the reading reached text never read: skipping waits for read text
    int line_ = 0; // of the waiting message now
    bool loaded_ = false;
};

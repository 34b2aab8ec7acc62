// SPDX-License-Identifier: MIT
// Holding Ctrl in the game window skips what the reader has read: a typing message completes at
// once, a waiting message advances after a glimpse, timed waits, the step between chapters and
// synchronous sounds are not waited for. Text never read (unless the reader chose to skip it
// too) reads as usual, Ctrl held or not, until the reading comes back to read text. The name
// entry, the options that end the prologue and the end panel stop it until Ctrl is pressed anew.
#pragma once

#include "comforts/ReadLines.h"
#include "toolkit/Clock.h"

#include <QObject>

class Form1;
class QMenu;

class Skip final : public QObject {
public:
    // How long each waiting message shows while skipping, so the stage can be followed.
    static constexpr int Glimpse_ms = 100;

    Skip(Form1& form, Clock& clock);
    ~Skip() override;

    // Ctrl is held, and what comes now may be skipped.
    bool active() const;

    // What the game window tells: a chapter file opened (`shown` is "dat/n01", `digest` that of
    // the bytes it read, ChapterFile::Digest), a waiting message begins at `line`, the reading
    // stopped to wait (for a message, a timed wait or the next chapter), a chapter ended, a
    // dialog opens, the window closes.
    void Chapter_opened(const QString& shown, const QByteArray& digest);
    void Message_begins(int line);
    void Reading_stopped();
    void Chapter_ended();
    void Stop();
    void Closed();

    void Menu_entries_add(QMenu* menu);

    ReadLines read;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void go_on();

    Form1& form_;
    ClockTimer glimpse_;
    bool held_ = false;
    bool unread_too_ = false; // read from the store as Ctrl goes down
    bool at_unread_ = false; // the reading reached text never read: skipping waits for read text
    int line_ = 0; // of the waiting message now
    bool loaded_ = false;
};

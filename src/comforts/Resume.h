// SPDX-License-Identifier: MIT
// Resume where you closed: a game window closed in the middle of a chapter remembers the message
// the reader was at (comforts/ResumePoint.h), and a window opened to resume it rebuilds the stage
// as it was there by running the chapter from its start without time (no typing, waits, sounds
// or name entry), then reads on from that message as usual. The place is kept as the reading
// goes too, so that a window that never closes (a lost display, a killed process) loses at
// most a minute of it.
#pragma once

#include "comforts/ResumePoint.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class Form1;
class QMenu;
class QObject;
class QWidget;
struct Services;

// The game window's part: it follows the reading, and stores the place as the window closes,
// as it loses the focus, and as a message begins a minute or more after the last store.
class Resume final : public QObject {
public:
    static constexpr qint64 Keep_every_ms = 60000;

    explicit Resume(Form1& game);

    // The window opens at `point`, its Game_state set by Resume_prepare.
    void set_point(const ResumePoint& point) { point_ = point; }
    // Told each time the place is stored: the window's checkpoints keep it too, with what finds
    // its message again in a changed chapter (Slot::automatic).
    std::function<void()> stored;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the game window tells. A chapter opened to resume it is run without time to the
    // message of its point, which is read: reading goes on from there, not from the start.
    void Chapter_opened(int chapter);
    // A message with a wait, at `line` of the chapter file, begins.
    void Message_begins(int line);
    // A stored place in the chapter ended is forgotten.
    void Chapter_ended();
    // Closed in the middle of a chapter, after one of its waiting messages began, the place is
    // stored.
    void Window_closing();

    // Stores the place the reader is at, if any; unless `always`, only when it is not the one
    // this window stored last.
    void store(bool always);

    Form1& game_;
    std::optional<ResumePoint> point_;
    std::optional<FileStamp> stamp_; // of the chapter file open
    int message_line_ = 0;
    std::optional<ResumePoint> stored_; // by this window, last
    qint64 stored_at_ = 0; // then, or as the window opened
};

// "Resume chapter 3 where you left it", "Resume the prologue where you left it", "Resume the
// epilogue where you left it".
QString Resume_caption(int chapter);

// What the menus can offer: the stored place when it can be resumed; else why not, in a line
// (its chapter file changed or is missing), or nothing when none is stored or it is damaged.
struct ResumeOffer {
    std::optional<ResumePoint> point;
    QString note;
    // When the chapter changed and the message was found again: where, in a line ("dat/n02
    // changed since this save; the message was found again at line 812"); `point` then holds
    // that line and the file's stamp now.
    QString found_again;
};
ResumeOffer Resume_offer();

// Adds to `menu` the entry that resumes the stored place, or a disabled one saying why it
// cannot be, or nothing. `choose` runs on `context` once the menu has closed.
void Resume_entry_add(QMenu* menu, QObject* context, std::function<void()> choose);

// Sets Game_state as the window closed at `point` had it: the stored options, as a replay from
// the chapter select reads them, then the point's chapter, replay flag and name.
void Resume_prepare(const ResumePoint& point);

// Opens the game window at the stored place, modally over `parent`; false when there is none
// to resume.
bool Resume_play(Services& services, QWidget* parent);

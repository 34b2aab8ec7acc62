// SPDX-License-Identifier: MIT
// Checkpoints in the game window: F5 keeps the place in the quick slot and F9 loads it, F2 and F3
// open the save and load panels (comforts/SavePanel.h). A checkpoint loads as a resume does: the
// chapter is read without time to the place, with the checkpoint's name and replay flag and the
// reader's current options, and the stored progress is never lowered from there. From the title
// or the chapter select a game window opens at the place; in a game window its reading moves
// there (Form1::Reopen_at).
#pragma once

#include "comforts/Checkpoint.h"
#include "player/Script.h"
#include "toolkit/Clock.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class Form1;
class QLabel;
class QMenu;
class QWidget;
struct Services;

class Saves final : public QObject {
public:
    explicit Saves(Form1& game);

    // The place the reader is at, the stage's picture included; nullopt, with `problem` set, when
    // no waiting message shows.
    std::optional<Checkpoint> here(QString* problem) const;
    // F5 and F9.
    void quick_save();
    void quick_load();
    // Keeps the place in the automatic slot beside the resume place, silently: a failure costs
    // only the finding again of a changed chapter.
    void keep_automatic();
    // F2 and F3.
    void save_panel();
    void load_panel();
    // Loads `point` from this window: by default reopen(). Tests replace it.
    std::function<void(const Checkpoint& point)> load;
    // Moves this window's reading to `point`, rebuilt as reading there would leave it, with its
    // name and replay flag and the reader's options as they are; a chapter end from there never
    // lowers the stored progress. A place that cannot load is reported and nothing changes.
    void reopen(const Checkpoint& point);
    // Told as a load is about to move this window's reading (true), and again (false) when it
    // could not move after all: what the window showed on the way here is no longer the way.
    std::function<void(bool moving)> moving;

    // The window opens at `line` of a chapter file of `digest`; another version is read from
    // its start, as it changed between the choice and the reading.
    void set_place(int line, const QByteArray& digest);

    // Says `text` briefly over the stage, as the screenshot's note does.
    void note(const QString& text);
    QLabel* note_label() const { return note_; }

    void Menu_entries_add(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool reopen_at(int chapter, int line, std::int16_t replay, const QString& name);
    void Chapter_opened(int chapter, const QString& shown, const QByteArray& digest);

    Form1& game_;
    QString shown_; // of the chapter file open: "dat/n02"
    QByteArray digest_;
    int line_ = 0; // of the waiting message showing, 0 when none
    MessageArg message_;
    std::optional<std::pair<int, QByteArray>> place_; // to run to as the chapter opens
    QLabel* note_;
    ClockTimer note_timer_;
};

// Where `point` loads now, its chapter file read (and the place found again when it changed);
// `found.problem` says why it cannot.
struct CheckpointOffer {
    PlaceFound found;
    QByteArray digest;
};
CheckpointOffer Checkpoint_offer(const Checkpoint& point);

// Sets Game_state for a window opened at `point`: the reader's options as stored, the point's
// chapter, replay flag and name. Nullopt, with the reason reported, when it cannot be loaded.
std::optional<CheckpointOffer> Checkpoint_prepare(const Checkpoint& point);

// Opens a game window at `point`, modally over `parent`: false, with the reason reported, when
// the place cannot be loaded. A note of where a changed chapter's message was found again
// shows in the window.
bool Checkpoint_play(Services& services, QWidget* parent, const Checkpoint& point);

// The load panel over `parent` (the title, the chapter select), and the game window at the slot
// chosen; false when none was.
bool Load_panel_play(Services& services, QWidget* parent);
// Adds "Load…" to `menu`; `choose` runs on `context` once the menu has closed.
void Load_entry_add(QMenu* menu, QObject* context, std::function<void()> choose);

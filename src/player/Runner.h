// SPDX-License-Identifier: MIT
// The paces the game window reads at, and what a reading without time leaves behind. One runner
// reads every line, whatever the pace: the pace decides only what waits and what is drawn.
#pragma once

#include "player/Script.h"
#include "player/Stage.h"

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class ChapterFile;
class MessageWindow;
class QLabel;

enum class Pace {
    Normal, // as the game reads: the text typed, every wait and synchronous sound waited for
    Hurried, // a typing message completes at once, synchronous sounds are not waited for, and
             // timed waits and the step to the next chapter take a moment
    Timeless, // to a place: nothing types, waits, sounds or opens; the lines leave their state
              // in a TimelessRecord, drawn once at the place
};

// A line of the chapter, as a report names it.
struct LinePlace {
    int number = 0;
    QString text;
};

// What the lines read in the timeless pace leave: for each target of the stage its last state
// (the background, the event picture and its overlay flag, the stage color, each character
// holder, the characters put since the stage was last drawn whole), the chapter title, and the
// messages in the box. draw() then draws only what shows at the place, once, so that the stage
// and its buffers end as reading every line would have left them, at the cost of a few
// pictures however long the way there. The list of characters is the game's state
// (Game_state.Chara_tbl) and is kept as the lists come.
class TimelessRecord {
public:
    // Pictures go to `stage`; `report` gets each problem of one with the line that asked for
    // it, the picture problems in the order of their lines, at the place (the way's other
    // problems are reported as their lines are read, before these).
    using Reporter = std::function<void(const QString& problem, const LinePlace& at)>;
    TimelessRecord(Stage& stage, Reporter report);

    // The stage commands, noted instead of drawn.
    void Back_show(int n, const LinePlace& at);
    void Event_show(int n, const LinePlace& at);
    void Clear(); // the clear command: the stage black, the box empty
    void Chara_put(int code, int n);
    void Chara_load(const std::vector<std::int16_t>& ids, const LinePlace& at);
    void Title_show(const QString& text);
    void Title_hide();
    // A message without wait is drawn into the box; the box is emptied as the reading goes on.
    void Message_draw(const MessageArg& message);
    void Box_clear() { box_.clear(); }

    // Draws what was noted onto the stage, `message` and `title`.
    void draw(MessageWindow& message, QLabel* title);

private:
    struct Picked {
        int n = 0;
        LinePlace at;
    };
    // A character put since the stage was last drawn whole, and the holder it was drawn from.
    struct Put {
        int code = 0;
        int n = 0;
        int slot = -1; // no picture when outside the holders
        std::int16_t holder_id = -1; // what the holder held then; -1: what it held before
        LinePlace at; // the list that loaded the holder with it, when holder_id names one
    };
    // A character put draws over its own column only, unless mirrored: a mirrored picture
    // wider than the column reaches past it, so those stay noted. Past this many, the stage is
    // drawn as noted so far and noting starts again from there.
    static constexpr std::size_t Puts_kept = 64;
    // The messages without wait drawn in the box at most; older ones are let go. A glyph drawn
    // again over itself darkens its soft edges until they settle, and a few hundred draws
    // settle them: the older messages change nothing the later ones do not.
    static constexpr std::size_t Box_kept = 256;

    // Draws the stage as noted, and notes from there on.
    void stage_draw();

    Stage& stage_;
    Reporter report_;
    std::optional<Picked> back_; // the last background picture
    std::optional<Picked> view_; // the last event picture, its sign the overlay's
    std::optional<std::int16_t> overlay_; // of the last event line
    std::optional<QColor> color_; // of the last line that cleared the stage
    Op whole_ = Op::Skip; // the last line that drew the whole stage; Skip for none
    int whole_number_ = 0;
    std::vector<Put> puts_;
    std::array<std::int16_t, Stage::Chara_holders> holder_id_; // -1: as the stage holds it
    std::array<LinePlace, Stage::Chara_holders> holder_at_;
    int listed_top_ = -1; // the holders 0 to this were filled by a list since the stage was drawn
    std::optional<QString> title_text_;
    std::optional<bool> title_shown_;
    std::deque<MessageArg> box_; // as they draw: cut to what the box shows
};

// Whether line `target` of `file`, read on from where it stands, is a message with a wait. The
// file is a copy: the one read from stays where it is.
bool Waiting_message_at(ChapterFile file, int target);

// SPDX-License-Identifier: MIT
// The one record of the running game, shared by every window, and its trips to the store.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

// Chapters: 0 the prologue, 1 to 4, and the epilogue; the store never holds a later one.
constexpr std::int16_t Epilogue = 5;
// The longest character list.
constexpr int Chara_tbl_size = 21;

struct GameState {
    std::int16_t Chapter_no = 0; // 0 prologue, 1 to 4 chapters, 5 (Epilogue) epilogue
    QString Chara_nm; // the hero's name, put in for "＠"
    std::int16_t Message_speed = 0; // 0 fast, 1 normal, 2 slow, 3 instant (Typing_step_ms)
    std::int16_t Message_type = 0; // 0 manual advance, 1 automatic
    std::int16_t Message_timer = 0; // seconds before an automatic advance
    std::int16_t Sound_use = 0; // 1 sound effects on
    std::int16_t Replay_flag = 0; // 1 when the chapter was started from the chapter select
    std::array<std::int16_t, Chara_tbl_size> Chara_tbl{}; // ids of the loaded character pictures
    std::int16_t Chara_cnt = 0; // highest index of Chara_tbl the last list filled
};

extern GameState Game_state;

// The four numeric options: their key in the store, their field, what the game ever writes
// and what a new game starts with. A stored value outside low to high reads as `initial`.
struct OptionSpec {
    const char* key;
    std::int16_t GameState::*field;
    std::int16_t low;
    std::int16_t high;
    std::int16_t initial;
};
inline constexpr OptionSpec Option_speed{"Message_speed", &GameState::Message_speed, 0, 3, 1};
inline constexpr OptionSpec Option_type{"Message_type", &GameState::Message_type, 0, 1, 0};
inline constexpr OptionSpec Option_timer{"Message_timer", &GameState::Message_timer, 1, 10, 3};
inline constexpr OptionSpec Option_sound{"Sound_use", &GameState::Sound_use, 0, 1, 1};
inline constexpr OptionSpec Options[] = {Option_speed, Option_type, Option_timer, Option_sound};

extern const QString Default_name; // "ラドヴィーク"

// A new game: default options whatever is stored. Writes nothing.
void Game_reset();
// Reads the five options into Game_state; a value that is absent, empty, not a number or
// outside what the game ever writes reads as its default.
void Setting_load();
// Writes the five options from Game_state.
void Setting_save();
// The stored progress, 0 to Epilogue; read afresh at every call.
std::int16_t Progress_read();
// Writes the progress, telling the hook first (the progress it replaces is still stored then).
// Nothing when a Progress_kept_high lives and `chapter` is below the stored progress.
void Progress_write(std::int16_t chapter);
// While alive, no progress write lowers the stored progress (a game window opened at a
// checkpoint).
struct Progress_kept_high {
    Progress_kept_high();
    ~Progress_kept_high();
    Progress_kept_high(const Progress_kept_high&) = delete;
    Progress_kept_high& operator=(const Progress_kept_high&) = delete;
};
// Told of every progress write before it is made: the comforts keep the highest chapter
// reached (comforts/ChapterHighest.h). Pass nullptr to remove.
void Progress_write_hook_set(std::function<void(std::int16_t chapter)> hook);
void Name_write(const QString& name);

// The pause after each typed character at text speed 0, 1 or 2: 50, 100 or 150 ms.
constexpr int Typing_step_ms(int speed)
{
    return (speed + 1) * 50;
}

// 16-bit arithmetic as the original did it: the product wraps.
inline std::int16_t Int16_mul(int a, int b)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(a * b));
}

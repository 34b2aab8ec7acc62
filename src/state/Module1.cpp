// SPDX-License-Identifier: MIT
#include "state/Module1.h"

#include "toolkit/Store.h"
#include "toolkit/Text.h"

GameState Game_state;

const QString Default_name = QStringLiteral("ラドヴィーク");

namespace {

std::int16_t read_number(const QString& key, std::int16_t fallback, int low, int high)
{
    const std::optional<QString> text = Store_read(key);
    if (!text)
        return fallback;
    const std::optional<std::int16_t> value = Int16_parse(*text);
    if (!value || *value < low || *value > high)
        return fallback;
    return *value;
}

void write_number(const QString& key, std::int16_t value)
{
    Store_write(key, QString::number(value));
}

} // namespace

void Game_reset()
{
    Game_state.Replay_flag = 0;
    Game_state.Chapter_no = 0;
    Game_state.Chara_nm = Default_name;
    Game_state.Message_speed = 1;
    Game_state.Message_type = 0;
    Game_state.Message_timer = 3;
    Game_state.Sound_use = 1;
}

void Setting_load()
{
    const std::optional<QString> name = Store_read(QStringLiteral("Chara_nm"));
    // The game never stores an empty name, so an empty one is damage, not a choice.
    Game_state.Chara_nm = name && !name->isEmpty() ? *name : Default_name;
    Game_state.Message_speed = read_number(QStringLiteral("Message_speed"), 1, 0, 3);
    Game_state.Message_type = read_number(QStringLiteral("Message_type"), 0, 0, 1);
    Game_state.Message_timer = read_number(QStringLiteral("Message_timer"), 3, 1, 10);
    Game_state.Sound_use = read_number(QStringLiteral("Sound_use"), 1, 0, 1);
}

void Setting_save()
{
    Store_write(QStringLiteral("Chara_nm"), Game_state.Chara_nm);
    write_number(QStringLiteral("Message_speed"), Game_state.Message_speed);
    write_number(QStringLiteral("Message_type"), Game_state.Message_type);
    write_number(QStringLiteral("Message_timer"), Game_state.Message_timer);
    write_number(QStringLiteral("Sound_use"), Game_state.Sound_use);
}

std::int16_t Progress_read()
{
    // Progress past the epilogue is never written; reading it as the epilogue keeps the menus
    // to the buttons that exist.
    const std::optional<QString> text = Store_read(QStringLiteral("Chapter_no"));
    if (!text)
        return 0;
    const std::optional<std::int16_t> value = Int16_parse(*text);
    if (!value || *value < 0)
        return 0;
    return std::min<std::int16_t>(*value, 5);
}

void Progress_write(std::int16_t chapter)
{
    write_number(QStringLiteral("Chapter_no"), chapter);
}

void Name_write(const QString& name)
{
    Store_write(QStringLiteral("Chara_nm"), name);
}

// SPDX-License-Identifier: MIT
#include "state/Module1.h"

#include "toolkit/Store.h"
#include "toolkit/Text.h"

GameState Game_state;

const QString Default_name = QStringLiteral("ラドヴィーク");

namespace {

std::int16_t read_option(const OptionSpec& option)
{
    const std::optional<QString> text = Store_read(QLatin1String(option.key));
    if (!text)
        return option.initial;
    const std::optional<std::int16_t> value = Int16_parse(*text);
    if (!value || *value < option.low || *value > option.high)
        return option.initial;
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
    for (const OptionSpec& option : Options)
        Game_state.*option.field = option.initial;
}

void Setting_load()
{
    const std::optional<QString> name = Store_read(QStringLiteral("Chara_nm"));
    // The game never stores an empty name, so an empty one is damage, not a choice.
    Game_state.Chara_nm = name && !name->isEmpty() ? *name : Default_name;
    for (const OptionSpec& option : Options)
        Game_state.*option.field = read_option(option);
}

void Setting_save()
{
    Store_write(QStringLiteral("Chara_nm"), Game_state.Chara_nm);
    for (const OptionSpec& option : Options)
        write_number(QLatin1String(option.key), Game_state.*option.field);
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
    return std::min(*value, Epilogue);
}

namespace {

std::function<void(std::int16_t)>& progress_write_hook()
{
    static std::function<void(std::int16_t)> hook;
    return hook;
}

int progress_kept_high = 0;

} // namespace

void Progress_write_hook_set(std::function<void(std::int16_t chapter)> hook)
{
    progress_write_hook() = std::move(hook);
}

Progress_kept_high::Progress_kept_high()
{
    ++progress_kept_high;
}

Progress_kept_high::~Progress_kept_high()
{
    --progress_kept_high;
}

void Progress_write(std::int16_t chapter)
{
    // A place loaded from a checkpoint reads on as after a new game, but never takes back a
    // chapter the reader had reached.
    if (progress_kept_high > 0 && chapter < Progress_read())
        return;
    // Before the progress it may lower: what that held was reached too.
    if (const auto& hook = progress_write_hook())
        hook(chapter);
    write_number(QStringLiteral("Chapter_no"), chapter);
}

void Name_write(const QString& name)
{
    Store_write(QStringLiteral("Chara_nm"), name);
}

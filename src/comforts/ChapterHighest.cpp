// SPDX-License-Identifier: MIT
#include "comforts/ChapterHighest.h"

#include "comforts/ReaderFlags.h"
#include "state/Module1.h"
#include "toolkit/Text.h"

#include <algorithm>
#include <optional>

// Raises a stored mark through a hook on progress writes, and gives the chapter select either that
// mark or the plain progress. Reading takes the larger of mark and progress, so progress stored
// before the hook was installed still counts.
const char* const Chapter_highest_key = "Chapter_highest";

namespace {

// The stored value, if there is a good one.
std::optional<std::int16_t> stored_highest()
{
    const auto parse = [](const QString& text) -> std::optional<std::int16_t> {
        const std::optional<std::int16_t> value = Int16_parse(text);
        if (!value || *value < 0 || *value > Epilogue)
            return std::nullopt;
        return value;
    };
    return Reader_settings.read<std::int16_t>(QString::fromLatin1(Chapter_highest_key), parse,
        QStringLiteral("a chapter from 0 to %1").arg(Epilogue));
}

} // namespace

std::int16_t Chapter_highest_read()
{
    return std::max(stored_highest().value_or(0), Progress_read());
}

void Chapter_highest_keep(std::int16_t chapter)
{
    const std::optional<std::int16_t> stored = stored_highest();
    // The progress is compared too, so a new game cannot lose it: stored 3, progress 4 and chapter
    // 0 keep 4. The chapter is clamped first, as stored_highest would refuse a value outside 0 to
    // Epilogue.
    const std::int16_t highest = std::max(
        {stored.value_or(0), Progress_read(), std::clamp(chapter, std::int16_t(0), Epilogue)});
    // A missing or damaged value is nullopt and differs from any number, so it is replaced even
    // when the highest is 0.
    if (stored != highest)
        Reader_settings.write(QString::fromLatin1(Chapter_highest_key), QString::number(highest));
}

void Chapter_highest_install()
{
    Progress_write_hook_set(Chapter_highest_keep);
}

std::int16_t Chapters_offered()
{
    return Reader_flag_on(Reader_keep_chapters) ? Chapter_highest_read() : Progress_read();
}

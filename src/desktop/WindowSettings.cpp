// SPDX-License-Identifier: MIT
#include "desktop/WindowSettings.h"

#include "toolkit/Scale.h"
#include "toolkit/SettingsGroup.h"

#include <algorithm>

// Reads and writes the per-user window settings as text entries of one settings group. Reads pass
// each value through a parser, and scale, fullscreen and fill mode fall back to a default when no
// usable value comes back. Window positions have one entry per window name and come back as
// nullopt instead. The final check is separate from the store: it takes a corner, a window size
// and the screens, and tells whether enough of the window's top strip can be reached.
const QString Window_group = QStringLiteral("window");

namespace {

// Read before the application exists: as text.
const SettingsGroup window_settings{QStringLiteral("window"), SettingsGroup::Reading::Text};

// A corner further out than any desktop reaches is damage, not a place.
constexpr int Corner_limit = 1 << 20;

// Shared by the chosen scale and the remembered automatic one, so both accept the same forms, with
// spaces around them ignored.
std::optional<int> scale_parse(const QString& text)
{
    return Scale_parse(text.trimmed());
}

FillMode fill_mode_read(QStringList* problems)
{
    return window_settings
        .read<FillMode>(
            QStringLiteral("Fullscreen_mode"),
            [](const QString& text) { return Fill_mode_parse(text.trimmed()); },
            QStringLiteral("fill or whole"), problems)
        .value_or(FillMode::Fill);
}

} // namespace

FillMode Window_fill_mode_read()
{
    return fill_mode_read(nullptr);
}

WindowSettings Window_settings_read(QStringList* problems)
{
    WindowSettings settings;
    settings.scale = window_settings
                         .read<int>(QStringLiteral("Scale"), scale_parse,
                             QStringLiteral("auto, 1, 2, 3 or 4"), problems)
                         .value_or(Scale_automatic);
    settings.fullscreen = window_settings.flag(QStringLiteral("Fullscreen"), false, problems);
    settings.fill = fill_mode_read(problems);
    // Only a guess that saves time: a bad one is no problem of the reader's, it is just not used.
    if (const std::optional<QString> last
        = window_settings.text(QStringLiteral("Automatic_last"))) {
        // Automatic is refused here because this field must hold a concrete scale to start with;
        // otherwise the default of 1 stays.
        const std::optional<int> parsed = scale_parse(*last);
        if (parsed && *parsed != Scale_automatic)
            settings.automatic_last = *parsed;
    }
    return settings;
}

bool Window_automatic_last_write(int scale)
{
    return window_settings.write(QStringLiteral("Automatic_last"), Scale_text(scale));
}

bool Window_scale_write(int scale)
{
    return window_settings.write(QStringLiteral("Scale"), Scale_text(scale));
}

bool Window_fullscreen_write(bool on)
{
    return window_settings.write_flag(QStringLiteral("Fullscreen"), on);
}

bool Window_fill_mode_write(FillMode mode)
{
    return window_settings.write(QStringLiteral("Fullscreen_mode"), Fill_mode_text(mode));
}

std::optional<QPoint> Window_position_read(const QString& name, QStringList* problems)
{
    const auto parse = [](const QString& text) -> std::optional<QPoint> {
        const QStringList parts = text.split(QLatin1Char(','));
        bool ok_x = false, ok_y = false;
        // With any other number of parts the ok flags stay false, so "10" and "10,20,30" are both
        // rejected below, while "10, 20" passes.
        const int x = parts.size() == 2 ? parts[0].trimmed().toInt(&ok_x) : 0;
        const int y = parts.size() == 2 ? parts[1].trimmed().toInt(&ok_y) : 0;
        if (!ok_x || !ok_y || std::abs(x) > Corner_limit || std::abs(y) > Corner_limit)
            return std::nullopt;
        return QPoint(x, y);
    };
    return window_settings.read<QPoint>(name + QStringLiteral("_position"), parse,
        QStringLiteral("two whole numbers, \"x,y\""), problems);
}

bool Window_position_write(const QString& name, QPoint corner)
{
    // For the name "Form1" the key is "Form1_position", and a corner at (-5, 40) is stored as
    // "-5,40", the form the reader splits at the comma.
    return window_settings.write(name + QStringLiteral("_position"),
        QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y()));
}

bool Window_position_usable(QPoint corner, QSize size, const QList<QRect>& screens)
{
    // The top 30 pixels are where the title bar is taken; a third of the width, or 100 pixels,
    // on a screen is enough to take it.
    const QRect top(corner, QSize(size.width(), std::min(30, size.height())));
    // A width of 605 needs 201 pixels, 240 needs 100, and 80 needs all 80.
    const int needed = std::min(top.width(), std::max(100, top.width() / 3));
    for (const QRect& screen : screens) {
        // Each screen is judged alone: 150 pixels on each of two screens do not add up to the 201
        // needed.
        const QRect on = screen.intersected(top);
        if (!on.isEmpty() && on.width() >= needed)
            return true;
    }
    return false;
}

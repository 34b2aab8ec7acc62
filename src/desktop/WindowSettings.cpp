// SPDX-License-Identifier: MIT
#include "desktop/WindowSettings.h"

#include "toolkit/Scale.h"
#include "toolkit/Store.h"

#include <algorithm>

const QString Window_group = QStringLiteral("window");

namespace {

QString damaged(const QString& key, const QString& value, const QString& wanted)
{
    return QStringLiteral("%1: [window] %2=\"%3\" is not %4; using the default")
        .arg(Store_path(), key, value, wanted);
}

// A corner further out than any desktop reaches is damage, not a place.
constexpr int Corner_limit = 1 << 20;

} // namespace

WindowSettings Window_settings_read(QStringList* problems)
{
    WindowSettings settings;
    if (const std::optional<QString> scale
        = Store_read_text(QStringLiteral("Scale"), Window_group)) {
        if (const std::optional<int> parsed = Scale_parse(scale->trimmed()))
            settings.scale = *parsed;
        else
            problems->append(
                damaged(QStringLiteral("Scale"), *scale, QStringLiteral("auto, 1, 2, 3 or 4")));
    }
    if (const std::optional<QString> on
        = Store_read_text(QStringLiteral("Fullscreen"), Window_group)) {
        const QString value = on->trimmed();
        if (value == QLatin1String("0") || value == QLatin1String("1"))
            settings.fullscreen = value == QLatin1String("1");
        else
            problems->append(damaged(QStringLiteral("Fullscreen"), *on, QStringLiteral("0 or 1")));
    }
    // Only a guess that saves time: a bad one is no problem of the reader's, it is just not used.
    if (const std::optional<QString> last
        = Store_read_text(QStringLiteral("Automatic_last"), Window_group)) {
        const std::optional<int> parsed = Scale_parse(last->trimmed());
        if (parsed && *parsed != Scale_automatic)
            settings.automatic_last = *parsed;
    }
    return settings;
}

bool Window_automatic_last_write(int scale)
{
    return Store_write(QStringLiteral("Automatic_last"), Scale_text(scale), Window_group);
}

bool Window_scale_write(int scale)
{
    return Store_write(QStringLiteral("Scale"), Scale_text(scale), Window_group);
}

bool Window_fullscreen_write(bool on)
{
    return Store_write(
        QStringLiteral("Fullscreen"), on ? QStringLiteral("1") : QStringLiteral("0"), Window_group);
}

std::optional<QPoint> Window_position_read(const QString& name, QStringList* problems)
{
    const QString key = name + QStringLiteral("_position");
    const std::optional<QString> stored = Store_read_text(key, Window_group);
    if (!stored)
        return std::nullopt;
    const QStringList parts = stored->split(QLatin1Char(','));
    bool ok_x = false, ok_y = false;
    const int x = parts.size() == 2 ? parts[0].trimmed().toInt(&ok_x) : 0;
    const int y = parts.size() == 2 ? parts[1].trimmed().toInt(&ok_y) : 0;
    if (!ok_x || !ok_y || std::abs(x) > Corner_limit || std::abs(y) > Corner_limit) {
        problems->append(damaged(key, *stored, QStringLiteral("two whole numbers, \"x,y\"")));
        return std::nullopt;
    }
    return QPoint(x, y);
}

bool Window_position_write(const QString& name, QPoint corner)
{
    return Store_write(name + QStringLiteral("_position"),
        QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y()), Window_group);
}

bool Window_position_usable(QPoint corner, QSize size, const QList<QRect>& screens)
{
    // The top 30 pixels are where the title bar is taken; a third of the width, or 100 pixels,
    // on a screen is enough to take it.
    const QRect top(corner, QSize(size.width(), std::min(30, size.height())));
    const int needed = std::min(top.width(), std::max(100, top.width() / 3));
    for (const QRect& screen : screens) {
        const QRect on = screen.intersected(top);
        if (!on.isEmpty() && on.width() >= needed)
            return true;
    }
    return false;
}

// SPDX-License-Identifier: MIT
#include "comforts/BoxLookChoice.h"

#include "comforts/ReaderFlags.h"
#include "player/Form1.h"
#include "toolkit/SettingsGroup.h"

#include <algorithm>
#include <iterator>
#include <optional>

const SettingsGroup Look_settings{QStringLiteral("look")};

namespace {
const QString High_contrast_key = QStringLiteral("Box_high_contrast");
const QString Opacity_key = QStringLiteral("Box_opacity");
} // namespace

const int Look_opacities[7] = {100, 90, 80, 70, 60, 50, 40};

bool Look_high_contrast()
{
    return Look_settings.flag(High_contrast_key, false);
}

bool Look_high_contrast_write(bool on)
{
    return Look_settings.write_flag(High_contrast_key, on);
}

int Look_opacity()
{
    const auto parse = [](const QString& text) -> std::optional<int> {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (ok
            && std::find(std::begin(Look_opacities), std::end(Look_opacities), value)
                != std::end(Look_opacities))
            return value;
        return std::nullopt;
    };
    return Look_settings
        .read<int>(Opacity_key, parse, QStringLiteral("100, 90, 80, 70, 60, 50 or 40"))
        .value_or(100);
}

BoxLook Look_stored()
{
    if (!Look_high_contrast())
        return BoxLook{.opacity = Look_opacity()};
    // High contrast keeps an opaque box: text on a ground mixed with the window's grey would
    // lose the contrast it is chosen for.
    // Near-black and near-white rather than pure: the strongest contrast that does not glare.
    return BoxLook{.paper = QColor(16, 16, 16),
        .name = QColor(255, 236, 140),
        .ink = QColor(245, 245, 245),
        .marker = QColor(255, 236, 140),
        .marker_points = 18};
}

BoxLookChoice::BoxLookChoice(Form1& game)
    : game_(game)
{
    apply();
}

void BoxLookChoice::apply()
{
    game_.message.set_look(Look_stored());
}

// SPDX-License-Identifier: MIT
#include "comforts/BoxLookChoice.h"

#include "comforts/ReaderFlags.h"
#include "player/Form1.h"
#include "toolkit/SettingsGroup.h"

const SettingsGroup Look_settings{QStringLiteral("look")};

namespace {
const QString High_contrast_key = QStringLiteral("Box_high_contrast");
} // namespace

bool Look_high_contrast()
{
    return Look_settings.flag(High_contrast_key, false);
}

bool Look_high_contrast_write(bool on)
{
    return Look_settings.write_flag(High_contrast_key, on);
}

BoxLook Look_stored()
{
    if (!Look_high_contrast())
        return BoxLook{};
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

// SPDX-License-Identifier: MIT
// The reader's look of the message box, kept in [look]: as designed, or in high contrast (an
// opaque dark box, light text, a larger wait marker); the box's ground see-through. Read as the
// game window opens and again whenever the settings window changes it.
#pragma once

#include "player/MessageWindow.h"
#include "toolkit/SettingsGroup.h"

#include <QObject>

class Form1;

// The settings group of how the reader wants the story to look.
extern const SettingsGroup Look_settings;

// [look] Box_high_contrast: missing reads as off, and so does a damaged value, reported once.
bool Look_high_contrast();
bool Look_high_contrast_write(bool on);
// [look] Box_opacity: how much of the box's ground covers what lies behind it, one of
// Look_opacities; missing reads as 100, and so does a damaged value, reported once.
extern const int Look_opacities[7];
int Look_opacity();
// The box's colors for the stored choice. High contrast keeps its box opaque.
BoxLook Look_stored();

class BoxLookChoice final : public QObject {
public:
    explicit BoxLookChoice(Form1& game);
    // Draws the box of the game window in the stored look.
    void apply();

private:
    Form1& game_;
};

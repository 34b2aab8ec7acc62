// SPDX-License-Identifier: MIT
// The reader's look of the message box, kept in [look] Box_high_contrast: as designed, or in
// high contrast (an opaque dark box, light text, a larger wait marker). Read as the game window
// opens and again whenever the settings window changes it.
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
// The box's colors for the stored choice.
BoxLook Look_stored();

class BoxLookChoice final : public QObject {
public:
    explicit BoxLookChoice(Form1& game);
    // Draws the box of the game window in the stored look.
    void apply();

private:
    Form1& game_;
};

// SPDX-License-Identifier: MIT
// The reader's look of the message box, kept in [look]: as designed, or in high contrast (an
// opaque dark box, light text, a larger wait marker); the box's ground see-through. Read as the
// game window opens and again whenever the settings window changes it.
#pragma once

#include "player/MessageWindow.h"
#include "toolkit/SettingsGroup.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <vector>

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
// [look] Letter_spacing: pixels added after each character of a translation's text, 0 to
// Look_spacing_most; missing reads as 0, and so does a damaged value, reported once.
constexpr int Look_spacing_most = 3;
int Look_letter_spacing();

// [look] Message_font: the family the box's text and name are drawn in, as stored; empty (and
// missing) for the designed fonts. A damaged value (a control character in it, or too long to
// be a name) reads as empty, reported once.
QString Look_message_font();
bool Look_message_font_write(const QString& family);

// Every character the box can show of the story, with the hero's `hero` name: the messages and
// speakers' names of the original's chapters; with the translation into `language` (not
// empty), what shows then: its texts, and the original's where it has none. Reads the files;
// runs on any thread.
std::vector<char32_t> Story_characters(const QString& language, const QString& hero);
// The installed families that have a glyph for every character the box shows in `language`
// (empty: the original), worked out in the background once for each; `done` gets them on the
// main thread while `receiver` lives.
void Look_fonts_find(
    const QString& language, QObject* receiver, std::function<void(const QStringList&)> done);

// The box's look for the stored choice. High contrast keeps its box opaque. A stored font that
// is not installed, or (once that is known) lacks a character the box shows in the chosen
// language, gives the designed font, reported once; one that has the translation's characters
// but not the original's draws the translation only.
BoxLook Look_stored();

class BoxLookChoice final : public QObject {
public:
    explicit BoxLookChoice(Form1& game);
    // Draws the box of the game window in the stored look; with a font stored, has what the
    // fonts cover worked out, and draws it again once that is known.
    void apply();

private:
    Form1& game_;
};

// SPDX-License-Identifier: MIT
// The lower part of the game window: who speaks and what is said, typed at the reader's speed.
#pragma once

#include "player/Script.h"

#include <QImage>

#include <functional>
#include <vector>

class Clock;
class ClickLabel;
class QLabel;
class QWidget;
class Surface;

class MessageWindow {
public:
    // `form` holds the message area; the speaker marker lies on `stage`. The typing pauses on
    // `clock`: when the game window closes, its interrupt ends any typing in progress.
    MessageWindow(QWidget* form, Surface* stage, Clock& clock);

    QLabel* Label2; // the frame of the message area
    QLabel* msg0; // the speaker's name
    Surface* msg1; // the typed text
    ClickLabel* lbl_Next; // the wait marker
    ClickLabel* huki; // the speaker marker, above the speaker's column

    // Draws one message over what msg1 holds. False when the window closed meanwhile.
    bool Message_show(const MessageArg& message);
    // Draws one message at once, as it stands once typed, processing no events: for a stage
    // rebuilt without time.
    void Message_draw(const MessageArg& message);
    // True while Message_show types.
    bool typing() const { return typing_; }
    // While a message types: the rest of it is drawn at once, where typing would have put it,
    // and Message_show returns.
    void Typing_finish();
    // Asked after each character is drawn: true finishes the typing as Typing_finish does.
    std::function<bool()> hurry;
    // Empties the name and the text.
    void clear();
    // Loads the fonts that names, texts and the wait marker are drawn in.
    void fonts_load() const;
    // Draws the characters of `message` that would show once off-screen, in the fonts and at
    // the ratio they are shown in, so that showing it finds their glyphs made.
    void glyphs_warm(const MessageArg& message) const;

private:
    bool typing_ = false;
    bool finish_ = false;
    void draw_char(QChar c, int x, int top);
    static void draw_into(QImage& image, QChar shown, int x, int top);

    // What msg1 holds, in the order drawn: drawn again at a new device ratio, it stays sharp.
    struct Drawn {
        QChar shown;
        int x, top;
    };
    std::vector<Drawn> drawn_;

    Surface* stage_;
    Clock& clock_;
};

// The marker icon, 32 x 32.
QImage Speaker_marker();

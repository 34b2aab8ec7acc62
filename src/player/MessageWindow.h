// SPDX-License-Identifier: MIT
// The lower part of the game window: who speaks and what is said, typed at the reader's speed.
#pragma once

#include "player/Script.h"
#include "player/TextLayout.h"

#include <QColor>
#include <QFont>
#include <QImage>

#include <functional>
#include <vector>

class Clock;
class ClickLabel;
class QLabel;
class QWidget;
class Surface;

// The colors the box is drawn in: as designed by default; the reader's look (comforts) may
// give others. The box's lines and columns never change with them.
struct BoxLook {
    QColor paper = Qt::white; // the box, the name's ground
    QColor name = Qt::black;
    QColor ink = QColor(64, 64, 64); // the text
    QColor marker = QColor(0x21, 0x5E, 0xDA); // the wait marker
    double marker_points = 12;
    // How much of the box's ground covers what lies behind it, in percent; its text, name and
    // marker stay opaque.
    int opacity = 100;
    // The family the text and the name are drawn in; empty: the designed fonts. The original's
    // characters keep their cells, each drawn in the middle of its own.
    QString font;
    // Whether `font` has the original's characters too; when not, a translation's text and
    // names are drawn in it and the original's (T) in the designed fonts.
    bool font_original = true;
    // Pixels added after each character of a translation's text. The original's characters
    // keep their cells: its full lines fill the box, with no room to space them.
    int letter_spacing = 0;
    bool operator==(const BoxLook&) const = default;
};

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
    // Draws the messages in the box anew in the language now shown (the translation turned on
    // or off); while one types, the rest of it shows at once.
    void Message_redraw();
    // Loads the fonts that names, texts and the wait marker are drawn in.
    void fonts_load() const;
    // Draws the box, and what it shows now, in `look`.
    void set_look(const BoxLook& look);
    const BoxLook& look() const { return look_; }
    // Draws the characters of `message` that would show once off-screen, in the fonts and at
    // the ratio they are shown in, so that showing it finds their glyphs made.
    void glyphs_warm(const MessageArg& message) const;

private:
    bool typing_ = false;
    bool finish_ = false;
    bool redraw_ = false; // the language changed while a message typed
    void draw_char(QChar c, int x, int top);
    // After a character is drawn: shows it and waits the typing step of the speed, or nothing
    // once the typing finished; false when the window closed meanwhile.
    bool type_step(qint64& deadline);
    // Part of a translated line, from `x`: its text is drawn as it is, in the box's font and the
    // desktop's fallback fonts.
    void draw_part(const QString& part, qreal x, int top, const QFont& font);
    // How a translated text shows: its lines, and the font they were laid out in, which draws
    // them. The look's font where the text fits the box's lines in it, else the designed one;
    // spaced by the look's letter spacing, or less where the text would not fit.
    struct Fitted {
        TextLayout layout;
        QFont font;
    };
    Fitted translated_fit(const QString& text) const;
    // Types the translated `text` ("＠" filled in); false when the window closed meanwhile.
    bool type_translated(const QString& text);
    void draw_translated(const QString& text);
    void draw_whole(const MessageArg& message);
    // msg1 emptied and every message of in_box_ drawn whole.
    void rebuild();
    QString name_shown(const MessageArg& message) const;

    // What msg1 holds, in the order drawn: drawn again at a new device ratio, it stays sharp.
    struct Drawn {
        QString shown;
        qreal x;
        int top;
        bool part; // of a translated line
        QFont font = {}; // a part's
    };
    void draw_into(QImage& image, const Drawn& drawn) const;
    void labels_color();
    // The box's ground as drawn: its paper over the window behind it, at the look's opacity.
    QColor ground() const;
    BoxLook look_;
    QFont text_font_; // the look's font of the text, at the designed size
    // The font of the name now: the look's where it has the characters of what shows.
    void name_font();
    std::vector<Drawn> drawn_;
    // The messages drawn since the box was last emptied, as the data gives them.
    std::vector<MessageArg> in_box_;

    Surface* stage_;
    Clock& clock_;
};

// The marker icon, 32 x 32.
QImage Speaker_marker();

// SPDX-License-Identifier: MIT
#include "screens/Form4.h"

#include "comforts/ChapterHighest.h"
#include "comforts/Comforts.h"
#include "comforts/KeepChapters.h"
#include "comforts/Resume.h"
#include "comforts/Saves.h"
#include "desktop/WindowPlace.h"
#include "player/Form1.h"
#include "player/TextLayout.h"
#include "player/Translation.h"
#include "state/Module1.h"
#include "toolkit/Art.h"
#include "toolkit/Controls.h"
#include "toolkit/DialogFrame.h"
#include "toolkit/FocusMark.h"
#include "toolkit/Fonts.h"
#include "toolkit/PictureButton.h"
#include "voice/Speech.h"

#include <QPainter>

namespace {

// Offers the chapters as picture buttons and plays the chosen one as a replay in a modal game
// window. This table feeds both the constructor and Text_places, and its order must match the
// indices of Command1: the chapters first, BACK last. The chapter buttons start hidden;
// Chapter_buttons shows them by the stored progress, and does so again after each game.
const struct {
    const char* caption;
    int y;
} Buttons[] = {{"Chapter 1", 88}, {"Chapter 2", 120}, {"Chapter 3", 152}, {"Chapter 4", 184},
    {"Epilogue", 216}, {"BACK", 264}};
constexpr int Button_x = 8;
constexpr QSize Button_size{285, 25};

QFont button_font()
{
    return Font_make(Font_pgothic, 12, true);
}

} // namespace

Form4::Form4(Services& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , services_(services)
    , back_(Art_pixmap(QStringLiteral("select_back.gif")))
{
    setFixedSize(300, 300);
    const QPixmap picture = Art_pixmap(QStringLiteral("button.gif"));
    for (int i = 0; i < int(Command1.size()); ++i) {
        auto* button
            = new PictureButton(Program_text(QLatin1String(Buttons[i].caption)), picture, this);
        button->setGeometry(QRect(QPoint(Button_x, Buttons[i].y), Button_size));
        button->setFont(button_font());
        QPalette pal = button->palette();
        pal.setColor(QPalette::Button, Colorref(0x00738BB3));
        pal.setColor(QPalette::ButtonText, Qt::black);
        button->setPalette(pal);
        // Every button but BACK starts hidden, and Chapter_buttons below shows those reached.
        button->setHidden(i < Back_index);
        connect(button, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        Speech_describe(button, [button] { return button->text(); });
        Command1[i] = button;
    }

    // The load.
    Chapter_buttons();

    new DialogFrame(this);
    new FocusMark(this);
    new WindowPlace(this, QStringLiteral("Form4"));
}

void Form4::Chapter_buttons()
{
    // The stored progress reads as 0 to the epilogue, so it never asks for a button past it.
    progress_shown_ = std::max(progress_shown_, int(Progress_read()));
    // With progress 2 and 4 chapters offered, buttons 0 to 3 show while progress_shown_ stays 2,
    // so the two sources can be told apart later.
    const int reached = std::max(progress_shown_, int(Chapters_offered()));
    for (int i = 0; i < reached && i < Back_index; ++i)
        Command1[i]->show();
}

void Form4::Menu_entries_add(QMenu* menu)
{
    Resume_entry_add(menu, this, [this] {
        if (Resume_play(services_, this))
            Chapter_buttons();
    });
    Load_entry_add(menu, this, [this] {
        if (Load_panel_play(services_, this))
            Chapter_buttons();
    });
    Keep_chapters_entry_add(menu, [this] {
        // Turned off, the select goes back to what the progress shows.
        for (int i = progress_shown_; i < Back_index; ++i)
            Command1[i]->hide();
        Chapter_buttons();
    });
}

void Form4::Command1_Click(int index)
{
    if (index == Back_index) {
        accept();
        return;
    }
    if (index < 0 || index > Back_index)
        return;
    Setting_load();
    // Index 2 plays chapter 3. Both fields are set before the game window is made.
    Game_state.Chapter_no = std::int16_t(index + 1);
    Game_state.Replay_flag = 1;
    {
        Form1 game(services_, this);
        Comforts_attach(game);
        game.exec();
    }
    Chapter_buttons();
}

// QDialog sends Escape and close requests here, so an empty body keeps the window open. BACK calls
// accept and is not affected.
void Form4::reject()
{
}

void Form4::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawPixmap(0, 0, back_);
}

// Static, so the texts can be listed without opening the window. It gives the captions
// untranslated, with the font and size the constructor uses.
std::vector<TextPlace> Form4::Text_places()
{
    std::vector<TextPlace> places;
    for (const auto& b : Buttons)
        places.push_back({QStringLiteral("chapter select"), QLatin1String(b.caption),
            QStringLiteral("the chapter select's button"), button_font(), Button_size.width(),
            Button_size.height()});
    return places;
}

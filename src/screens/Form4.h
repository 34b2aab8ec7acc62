// SPDX-License-Identifier: MIT
// The chapter select: replays any chapter already reached (the prologue excepted). It stays open
// while a chapter started from it plays, and shows the chapters reached since when that ends.
#pragma once

#include "desktop/MenuEntries.h"
#include "state/Module1.h"

#include <QDialog>
#include <QPixmap>
#include <QPushButton>

#include <array>
#include <vector>

struct Services;
struct TextPlace;

class Form4 : public QDialog, public MenuEntries {
    Q_OBJECT
public:
    explicit Form4(Services& services, QWidget* parent = nullptr);

    // "Chapter 1" to "Chapter 4", "Epilogue" (hidden until reached), and "BACK".
    static constexpr int Back_index = Epilogue; // after the chapters 1 to the epilogue
    std::array<QPushButton*, Back_index + 1> Command1;

    // Where the window draws the program's texts: its buttons' captions.
    static std::vector<TextPlace> Text_places();

    // Shows the button of every chapter the stored progress has reached (every chapter ever
    // reached, when the reader asked for that: comforts/ChapterHighest.h); hides none.
    void Chapter_buttons();
    // 0 to 4: plays chapter index + 1 as a replay, then refreshes the buttons; BACK closes.
    void Command1_Click(int index);

    // BACK is the way out: Escape and the window system's close request do nothing.
    void reject() override;

    // The right-click menu: the choice to keep every chapter ever reached, and to resume the
    // chapter where the game window was closed.
    void Menu_entries_add(QMenu* menu) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Services& services_;
    QPixmap back_;
    int progress_shown_ = 0; // the buttons the progress alone showed since the select opened
};

// SPDX-License-Identifier: MIT
// The options dialog: text speed, manual or automatic advance with its delay, sound effects.
// A help box explains the option under the mouse and previews the text speed; OK saves at once
// and is the only way out.
#pragma once

#include <QDialog>
#include <QPixmap>

#include <array>
#include <vector>

class Clock;
struct TextPlace;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

class Form2 : public QDialog {
    Q_OBJECT
public:
    explicit Form2(Clock& clock, QWidget* parent = nullptr);

    QLabel* Label1; // "表示スピード"
    std::array<QRadioButton*, 4> Option1; // by Message_speed: 0 fast, 1 normal, 2 slow, 3 instant
    QLabel* Label2; // "表示モード"
    QWidget* Frame2;
    std::array<QRadioButton*, 2> Option2; // by Message_type: 0 manual, 1 automatic
    QLabel* lbl_Interval; // the automatic delay in seconds
    QScrollBar* VScroll1;
    QLabel* Label3; // "サウンド"
    QWidget* Frame1;
    std::array<QRadioButton*, 2> Option3; // 0 sound on, 1 sound off
    QLabel* Label4; // help and preview box
    QPushButton* Command1; // "OK"

    bool Preview_busy = false; // while the speed preview types

    // The speed preview; turned away while one is typing.
    void Option1_Click(int index);
    void Option2_MouseMove(int index);
    void Option3_MouseMove(int index);
    // The help box's text for each choice of the mode and of the sound.
    static QString Option2_help(int index);
    static QString Option3_help(int index);
    // Where the dialog draws the program's texts: headings, choices, the help box, OK.
    static std::vector<TextPlace> Text_places();
    void VScroll1_Change();
    // Stores the options and closes the dialog.
    void Command1_Click();

    // There is no cancel: Escape and a close request from the window system do nothing.
    void reject() override;
    // However the dialog closes, a running preview stops at its next character: its pauses
    // are the dialog's own, and closing interrupts them.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Form_Load();
    void Speech_entries();

    Clock& clock_;
    QPixmap back_;
};

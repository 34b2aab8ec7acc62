// SPDX-License-Identifier: MIT
// The name entry: asks for the hero's name, which then stands for "＠" in every message. OK
// (or Enter in the text box, once the reader has typed or moved in it) is the only way out.
#pragma once

#include <QDialog>

#include <vector>

struct TextPlace;
class QLabel;
class QLineEdit;
class QPushButton;

class Form3 : public QDialog {
    Q_OBJECT
public:
    explicit Form3(QWidget* parent = nullptr);

    // Where the name entry draws the program's texts: the prompt, and the name it offers.
    static std::vector<TextPlace> Text_places();
    // The prompt as the original has it.
    static QString Prompt_text();

    QLabel* Label4; // the prompt
    QLineEdit* Text1; // the name
    QPushButton* Command2; // "OK"

    // Takes the name (the default one when nothing but spaces was typed), stores it and closes.
    void Command2_Click();

    // There is no cancel: Escape and a close request from the window system do nothing.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
};

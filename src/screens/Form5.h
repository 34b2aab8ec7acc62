// SPDX-License-Identifier: MIT
// The hero's profile, offered by the title once the story has reached its epilogue. CLOSE is the
// only way out.
#pragma once

#include <QDialog>
#include <QPixmap>

#include <array>
#include <vector>

struct TextPlace;
class QLabel;
class QPushButton;

class Form5 : public QDialog {
    Q_OBJECT
public:
    explicit Form5(QWidget* parent = nullptr);

    // The profile, a line a label: elements 0 to 19 down the page, 21 its signature. There is
    // no element 20 (nullptr).
    std::array<QLabel*, 22> Label1{};
    QPushButton* Command1; // "CLOSE"

    void Command1_Click();

    // Where the window draws the program's texts: the page's lines, its signature, its button.
    static std::vector<TextPlace> Text_places();

    // Escape and the window system's close request do nothing.
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Reads the page aloud.
    void showEvent(QShowEvent* event) override;

private:
    QPixmap back_;
};

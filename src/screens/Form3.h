// SPDX-License-Identifier: MIT
// The name entry: asks for the hero's name, which then stands for "＠" in every message.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class Form3 : public QDialog {
    Q_OBJECT
public:
    explicit Form3(QWidget* parent = nullptr);

    QLabel* Label4;
    QLineEdit* Text1;
    QPushButton* Command2;
};

// SPDX-License-Identifier: MIT
// The options dialog: text speed, manual or automatic advance with its delay, sound effects.
#pragma once

#include <QDialog>

class Clock;

class Form2 : public QDialog {
    Q_OBJECT
public:
    Form2(Clock& clock, QWidget* parent = nullptr);

private:
    Clock& clock_;
};

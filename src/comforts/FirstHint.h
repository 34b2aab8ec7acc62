// SPDX-License-Identifier: MIT
// The first game window a reader opens tells, for a few seconds over the stage, where nemori's
// menu and settings are: nothing else on screen says that a right click or F1 does anything.
// Once per user: a file of its own, $XDG_DATA_HOME/nemori/first-hint-shown, says it was shown.
#pragma once

#include "toolkit/Clock.h"

#include <QObject>

class Form1;
class QLabel;

QString First_hint_path();

class FirstHint final : public QObject {
public:
    static constexpr int Shown_ms = 6000;

    explicit FirstHint(Form1& game);

    QLabel* note; // made hidden; shown once

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Form1& game_;
    ClockTimer timer_;
    bool looked_ = false;
};

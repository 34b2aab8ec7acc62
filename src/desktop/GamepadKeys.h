// SPDX-License-Identifier: MIT
// The pad's buttons as the keys and clicks every window already takes: A is Enter, B a right
// click or Escape, the d-pad and the stick the arrows, and so on. The windows know no pad.
#pragma once

#include "toolkit/Gamepad.h"

#include <QList>
#include <QObject>
#include <QString>

class QWidget;

// One button's action, as the keys page and the manual show it.
struct PadAction {
    PadButton button;
    QString button_name; // "A", "Left shoulder"
    QString action; // what it does, and as which key
};

// The mapping, in the order it is shown.
const QList<PadAction>& Gamepad_mapping();

// Installed on the application with a source of pad input: each button becomes the key or click
// of its action, sent where a key would go (an open menu, the focused control, the active
// window).
class GamepadKeys final : public QObject {
public:
    GamepadKeys(GamepadSource* source, QObject* parent);
    // Takes its buttons from `source` from now on (owned by whoever made it).
    void set_source(GamepadSource* source);

    // Whether the reader's last input was the pad rather than the keyboard or the mouse.
    bool pad_last() const { return pad_last_; }
    // Acts on a button as the pad would: for the tests' own sources and for what is built on it.
    void press(PadButton which, bool down);
    // The key being delivered now was sent for a pad's button: windows that a pad must be able
    // to drive differently from a keyboard tell the two apart by it.
    bool sending() const { return sending_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pad_last_ = false;
    bool sending_ = false; // our own keys are no input of the keyboard's
};

// In `window`, B is Escape (the window closes) rather than a right click: for windows that
// Escape closes, whose menu would leave a pad no way out.
void Gamepad_b_closes(QWidget* window);

// The dispatcher of the application, once Startup_init made it; nullptr before, or without pads.
GamepadKeys* Gamepad_keys();

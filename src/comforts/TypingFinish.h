// SPDX-License-Identifier: MIT
// A departure the reader may turn on: Enter, Space or a left click on the message area finishes
// a typing message at once. It never passes the wait marker: the key that finished the text,
// held and repeating, does not advance as well.
#pragma once

#include <QObject>

#include <optional>

class Form1;
class QMenu;

class TypingFinish final : public QObject {
public:
    // Takes the keys of `game` and the clicks on its message area.
    explicit TypingFinish(Form1& game);

    void Menu_entries_add(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Form1& game_;
    std::optional<bool> on_; // read from the store when first needed, and after a write
    int writes_ = 0; // Settings_writes() when on_ was read
    bool on();
    int finished_by_ = 0; // the key that finished a message, until it is pressed anew
    quint64 released_at_ = 0; // its last release
};

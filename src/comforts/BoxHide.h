// SPDX-License-Identifier: MIT
// Delete in the game window hides the message area and the speaker marker, so the stage shows
// whole, until the next key or click in the window, which only shows them again (or until the
// reading goes on). Not while a message types.
#pragma once

#include <QList>
#include <QObject>

class Form1;
class QMenu;
class QWidget;

class BoxHide final : public QObject {
public:
    explicit BoxHide(Form1& game);
    ~BoxHide() override;

    void hide();
    void show();
    bool hidden() const { return !hidden_.isEmpty(); }

    // "Hide the message box\tDelete".
    void Menu_entries_add(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Form1& game_;
    QList<QWidget*> hidden_; // what hide() hid
};

// SPDX-License-Identifier: MIT
// The backlog: the messages this game window has shown, and the panel that shows them again over
// the stage and the message area while the reading waits.
#pragma once

#include "player/Script.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

class Form1;
class QEventLoop;
class QMenu;
class QWidget;
class BacklogPanel;

// One thing the reader saw: a message (who spoke and the text lines, as the box drew them) or
// a chapter title between messages.
struct BacklogEntry {
    bool title = false;
    QString name; // the speaker, or the title ("Chapter 1", "Epilogue")
    QStringList lines;
    bool translated = false; // its lines are a translation's, drawn as they are
};

// The messages of one game window, oldest first, the last Limit at most. A message is kept as
// the box showed it: the hero's name in place of "＠", "?" for what the box cannot draw, cut to
// the 35 cells and 5 lines it shows. Messages drawn into the same box (one without wait, then
// the next before anything empties the box) are one entry, as the reader saw them together:
// the later's characters over the earlier's, cell by cell, a blank leaving what was under it,
// and the later's speaker, whom the name label shows.
class BacklogHistory {
public:
    static constexpr int Limit = 1000;

    // A message begins to show; `hero` stands for "＠".
    void Message_add(const MessageArg& message, const QString& hero);
    // A message begins to show in a translation: `name` and `lines` as the box shows them (the
    // hero's name in, laid out). It is an entry of its own; over the box's earlier messages, it
    // takes the place of the lines it draws over.
    void Translated_add(const QString& name, const QStringList& lines);
    // The box's entry goes, for the messages in the box to be added anew (the language shown
    // changed).
    void Box_forget();
    // The newest entry's speaker, as the box's name label shows it (a translated name over an
    // original text).
    void Name_set(const QString& name);
    // The box was emptied: the next message is an entry of its own.
    void Box_cleared() { in_box_ = -1; }
    // A chapter title showed. Of titles with no message between them only the last is kept.
    void Title_add(const QString& title);

    const std::deque<BacklogEntry>& entries() const { return entries_; }
    int messages() const { return messages_; }
    bool empty() const { return entries_.empty(); }

private:
    std::deque<BacklogEntry> entries_;
    int messages_ = 0;
    qsizetype in_box_ = -1; // the entry the box shows now, -1 when it shows none
};

// Opens on Page Up, the wheel up or the menu entry, and closes on Escape, a right click or
// scrolling down past its newest entry. While it is open the reading is held as under a dialog
// of the game window: the reading's timers stop with what they had left, a message being typed
// waits before its next character, and no key or click reaches the reading.
class Backlog final : public QObject {
    Q_OBJECT
public:
    // Keeps what `game` shows, and opens over its content.
    explicit Backlog(Form1& game);
    ~Backlog() override;

    const BacklogHistory& history() const { return history_; }

    // Shows the panel at its newest entry and returns once it has closed, as a dialog's exec()
    // does. Nothing when there is nothing to show yet or it is open already.
    void open();
    void close();
    bool is_open() const { return open_; }
    QWidget* panel() const;

    // "Backlog\tPage Up".
    void Menu_entries_add(QMenu* menu);
    // The language shown changed (T): the box's messages are kept in the one now shown.
    void Language_changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the game window shows, as it happens.
    void Message_begins(const MessageArg& message);
    bool input_while_open(QEvent* event);

    Form1& game_;
    BacklogHistory history_;
    std::vector<MessageArg> in_box_; // the messages the box shows now, as the data gives them
    QPointer<BacklogPanel> panel_; // made when it first opens
    bool open_ = false; // and the reading held
    QEventLoop* loop_ = nullptr; // the innermost open() running
};

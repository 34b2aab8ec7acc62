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
#include <functional>
#include <optional>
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
    // Where it was read: the chapter, and the line of the waiting message that showed it (0
    // when it went by without a wait: there is no place to return to).
    int chapter = -1;
    int line = 0;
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

    // A message begins to show; `hero` stands for "＠". It was read in `chapter`, at
    // `waiting_line` when it waits for the reader (0 when it does not).
    void Message_add(
        const MessageArg& message, const QString& hero, int chapter = -1, int waiting_line = 0);
    // A message begins to show in a translation: `name` and `lines` as the box shows them (the
    // hero's name in, laid out). It is an entry of its own; over the box's earlier messages, it
    // takes the place of the lines it draws over. Its place as for Message_add.
    void Translated_add(
        const QString& name, const QStringList& lines, int chapter = -1, int waiting_line = 0);
    // The box's entry goes, for the messages in the box to be added anew (the language shown
    // changed).
    void Box_forget();
    // The newest entry's speaker, as the box's name label shows it (a translated name over an
    // original text).
    void Name_set(const QString& name);
    // The box was emptied: the next message is an entry of its own.
    void Box_cleared() { in_box_ = -1; }
    // A chapter title showed. Of titles with no message between them only the last is kept.
    void Title_add(const QString& title, int chapter = -1);
    // Forgets the entries from `entry` on, as the reading goes back to before them, and gives
    // them.
    std::deque<BacklogEntry> cut_from(qsizetype entry);
    // Puts back what cut_from gave.
    void uncut(std::deque<BacklogEntry> cut);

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

    // What the lines read without time told is kept as it comes and laid out as the history
    // is first asked for: a resume does not wait for it.
    const BacklogHistory& history()
    {
        timeless_keep();
        return history_;
    }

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

    // Forgets the entries from `entry` on: the reading goes back to that entry's place, and
    // the way there, read again without time, is what the history held before it.
    void cut_from(qsizetype entry);
    // Undoes the last cut_from, when the reading could not go back after all.
    void uncut();
    // Forgets every entry: the window reads another place (a load), whose way is read anew.
    void forget();
    // Told of the entry the reader chose to return to (Enter, Backspace or a double click on
    // it), once the panel has closed.
    std::function<void(qsizetype entry)> on_return;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the game window tells, as it happens, and what it reads without time.
    struct Told {
        enum Kind { Message, Box_cleared, Title } kind;
        MessageArg message; // Message
        QString text; // Message: the hero's name then; Title: the title
        int chapter = -1;
        int line = 0; // Message: the waiting line, 0 without wait
    };
    void tell(Told told);
    void keep(const Told& told);
    // What the lines read without time told, and what followed, into the history: only as much
    // as the history keeps, so that a long chapter costs little.
    void timeless_keep();
    // `event` comes to `widget`, of the game window.
    bool input_while_open(QWidget* widget, QEvent* event);
    // Closes the panel and tells on_return of `entry`, if any.
    void return_to(int entry);

    Form1& game_;
    BacklogHistory history_;
    std::vector<Told> in_box_; // the messages the box shows now, as the data gives them
    int chapter_ = -1; // open in the game window
    std::deque<Told> timeless_; // told on the way to a place, and after it until asked for
    std::optional<Told> timeless_title_; // the last title let go from its front
    int timeless_messages_ = 0;
    bool way_held_ = false; // after cut_from: the history holds the way to the place
    std::deque<BacklogEntry> cut_; // by the last cut_from
    QPointer<BacklogPanel> panel_; // made when it first opens
    bool open_ = false; // and the reading held
    QEventLoop* loop_ = nullptr; // the innermost open() running
};

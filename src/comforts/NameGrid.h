// SPDX-License-Identifier: MIT
// Naming the hero with a pad: when the name entry opens and the pad was the reader's last input,
// a grid of characters opens beside it (katakana, hiragana, Latin letters, digits and marks,
// erase, confirm), driven by the d-pad, A and B. The name box stays as the game has it, and
// the keyboard types into it as ever; the entry knows nothing of the grid.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class Form1;
class Form3;

class NameGrid final : public QWidget {
    Q_OBJECT
public:
    // The grid's pages and the row of commands under them.
    enum class Command {
        None,
        Page_katakana,
        Page_hiragana,
        Page_latin,
        Page_digits,
        Erase,
        Confirm
    };

    // Opens beside `entry`, over it in the windows' order, and goes with it.
    explicit NameGrid(Form3* entry);

    // The grid's own keys: the arrows move, Enter takes the cell (a character is typed into the
    // name box, a command done), Escape erases the last character.
    void move_by(int dx, int dy);
    void take();
    void erase();

    // What the lit cell holds: a character, or a command's caption.
    QString lit() const;
    int page() const { return page_; }

    static constexpr int Columns = 10;
    static constexpr int Cell = 26;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Cell_at {
        QString text;
        Command command = Command::None;
    };
    QList<Cell_at> cells() const; // the page's characters, then the commands, in rows of Columns
    void place();

    Form3* entry_;
    int page_ = 0;
    int at_ = 0; // the lit cell
};

// Watches the game window's name entry as it shows, and opens the grid beside it when the pad
// was the reader's last input.
class NameGridAttach final : public QObject {
public:
    explicit NameGridAttach(Form1& game);
    ~NameGridAttach() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Form1& game_;
};

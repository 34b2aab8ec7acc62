// SPDX-License-Identifier: MIT
// The game window: plays the chapters of the story, one open chapter file at a time, executing
// its lines until one asks to wait, and steps from chapter to chapter.
#pragma once

#include "comforts/Backlog.h"
#include "comforts/Resume.h"
#include "comforts/Skip.h"
#include "comforts/TypingFinish.h"
#include "desktop/FullscreenView.h"
#include "desktop/MenuEntries.h"
#include "player/MessageWindow.h"
#include "player/Script.h"
#include "player/Stage.h"
#include "toolkit/ChapterFile.h"
#include "toolkit/Clock.h"
#include "toolkit/Report.h"
#include "toolkit/Services.h"

#include <QDialog>

class QLabel;

class Form1 : public QDialog, public MenuEntries {
    Q_OBJECT
public:
    explicit Form1(Services& services, QWidget* parent = nullptr);
    ~Form1() override;

    // The window's client size, in logical pixels whatever the scale.
    static constexpr QSize Window_size{605, 521};

    QWidget* content; // holds every control below, at the window's size
    Stage stage;
    MessageWindow message;
    QLabel* lbl_Chapter;
    QWidget* pic_end; // the end panel: "Fin."
    QLabel* Label3;
    QLabel* Label1;

    ClockTimer tm_Start; // 100 ms after loading: open the chapter
    ClockTimer tm_Next; // 1 s after a chapter end: open the next one
    ClockTimer tm_Wait; // the wait command
    ClockTimer tm_Auto; // automatic advance
    // The timers that drive the reading. While a dialog of the window is open (or the backlog)
    // they are held, as the original's were under a modal form.
    std::vector<ClockTimer*> reading_timers() { return {&tm_Start, &tm_Next, &tm_Wait, &tm_Auto}; }
    bool Key_preview = false;
    FullscreenView fullscreen; // F11, Alt+Enter
    Backlog backlog; // Page Up, the wheel up
    Skip skip; // Ctrl held
    TypingFinish typing_finish;

    void Chapter_open(int n);
    // Clears the message area and executes lines until one asks to wait.
    void Advance();
    // Executes one line; 1 means stop and wait.
    int Line_exec(const QString& line);
    // The stage click: the options dialog, then the automatic timer as it should run.
    void Stage_click();

    bool closed() const { return closed_; }

    // F12: the window's content as PNG in the pictures folder, and a note of where, for 3 s.
    void Screenshot_take();
    QLabel* screenshot_note;
    void Menu_entries_add(QMenu* menu) override;
    // Delete: the message area and the speaker marker hide until the next key or click in the
    // window, which only shows them again (or until a message begins). Not while one types.
    void Message_box_hide();
    bool message_box_hidden() const { return !box_hidden_.isEmpty(); }

    // Where a chapter closed in its middle is remembered, and resumed (comforts/Resume.h).
    Resume resume{*this};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class Resume;
    void Chapter_end();
    void Sound_play(const QString& name, const QString& text, bool wait);
    void Name_entry();
    void Options_show();
    // Every problem with the line being run goes here: "dat/n01:12: problem: \"line\"".
    // An empty problem is none.
    void report_line(const QString& problem, const QString& line);

    Services& services_;
    ReportScope report_scope_;
    ChapterFile file1_;
    QString file_shown_; // "dat/n01", as reports name it
    bool file_invalid_said_ = false;
    bool file_lf_said_ = false;
    bool closed_ = false;
    bool shown_ = false;
    bool options_open_ = false;
    ClockTimer note_timer_;
    QList<QWidget*> box_hidden_; // what Message_box_hide hid
    void Message_box_show();
};

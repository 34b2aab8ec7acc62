// SPDX-License-Identifier: MIT
// The game window: plays the chapters of the story, one open chapter file at a time, executing
// its lines until one asks to wait, and steps from chapter to chapter. It is the reading's
// runner: it tells what happens as it reads (its signals) and offers a few controls. What the
// reader gains beside the game listens to those and uses these; the window knows none of it.
#pragma once

#include "desktop/FullscreenView.h"
#include "desktop/MenuEntries.h"
#include "player/MessageWindow.h"
#include "player/Runner.h"
#include "player/Script.h"
#include "player/Stage.h"
#include "toolkit/ChapterFile.h"
#include "toolkit/Clock.h"
#include "toolkit/Report.h"
#include "toolkit/Services.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;

// Where an entry joined to the game window's menu stands: those about what the screen shows
// come before the window's own (the screenshot), those about how the reading goes after it.
enum class MenuPlace { Screen, Reading };

struct TextPlace;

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
    bool Key_preview = false; // a waiting message takes Enter and Space
    FullscreenView fullscreen; // F11

    void Chapter_open(int n);
    // The open chapter's title as the title command shows it, in the language shown now.
    QString Chapter_title() const;
    // Chapter `n`'s caption as the original has it.
    static QString Chapter_caption(int n);
    // Where the window draws the program's texts (the chapters' captions).
    static std::vector<TextPlace> Text_places();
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

    // ---- The reading's controls ----
    // Holds the reading as a dialog of the window does, until as many resume_reading(): the
    // timers that drive it (the start, the chapter step, the timed wait, the automatic advance)
    // stop with what they had left. The first hold tells Reading_held.
    void hold_reading();
    void resume_reading();
    // Hurried or not, from now on (see Pace); what is under way as it turns on goes by too.
    void set_hurried(bool on);
    Pace pace() const
    {
        return timeless_ ? Pace::Timeless : hurried_ ? Pace::Hurried : Pace::Normal;
    }
    // Reads the open chapter from where it stands to just before `line` in the timeless pace,
    // draws what shows there, then reads on from the message at `line` as usual. The events
    // come on the way as in any pace, pace() telling Timeless; what the reading's timers had to
    // come goes. False, nothing read, when `line` is no waiting message ahead in the chapter, or
    // while a line is under way (a message typing: Reopen_at waits for it). Asked as the chapter
    // opens (in Chapter_opened), the reading sets out once every listener has heard of it.
    bool Run_to(int line);
    // Reopens the reading in this window at the waiting message at `line` of chapter `chapter`:
    // what drives the reading stops, the stage and the message area are as a new window has
    // them, and the chapter is read to the place as Run_to reads (nothing sounds on the way).
    // Game_state.Chapter_no becomes `chapter`; nothing else of Game_state is touched, and from
    // then on a chapter end never writes a progress lower than the one stored. Asked
    // while a line is under way (a message typing), that line ends first and the reading is
    // reopened as soon as it returns. False, nothing changed, when the chapter cannot be read
    // or has no waiting message at `line`.
    bool Reopen_at(int chapter, int line);
    // The message being typed shows whole at once; nothing when none types.
    void Typing_finish() { message.Typing_finish(); }
    bool typing() const { return message.typing(); }

    // Joins `add` to the window's menu at `place`, for as long as `owner` lives; entries at one
    // place keep the order they were joined in.
    void Menu_entries_join(MenuPlace place, QObject* owner, std::function<void(QMenu*)> add);
    // Keeps `part` for the window's life. Parts go first as the window goes, so that they may
    // still use it.
    void attach(std::unique_ptr<QObject> part);
    Services& services() const { return services_; }

Q_SIGNALS:
    // What happens as the window reads, one signal for each kind of event. In the timeless
    // pace (Run_to) the lines passed on the way tell theirs too, with pace() Timeless: nothing
    // shows then, and a listener that follows what the reader sees lets them go by.

    // Chapter `chapter`'s file opened: `shown` names it as reports do ("dat/n01"), `digest` is
    // that of the bytes read (ChapterFile::Digest).
    void Chapter_opened(int chapter, const QString& shown, const QByteArray& digest);
    // The message at `line` of the chapter file begins; `waits` when it waits for the reader.
    void Message_begins(int line, const MessageArg& message, bool waits);
    // The waiting message shows whole, and the reading waits for the reader.
    void Message_shown();
    // The message area was emptied: the reading goes on, or the clear command ran.
    void Box_cleared();
    void Title_shown(const QString& title);
    // The reading stopped to wait: for the reader, a timed wait or the next chapter.
    void Reading_stopped();
    // A dialog or a panel holds the reading (hold_reading).
    void Reading_held();
    // The chapter was read to its end; its progress is written after this.
    void Chapter_ended();
    // The window closes: nothing more is read.
    void Window_closing();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Chapter_end();
    // A chapter file opened at the place asked for, waiting for the reading to be free.
    struct Reopening {
        int chapter = 0;
        int line = 0;
        ChapterFile file;
        QString shown;
        QByteArray digest;
    };
    void reopen(Reopening to);
    void run_to(int line);
    // Read_on and Advance count themselves in reading_: a reopen asked meanwhile waits in
    // reopen_ until the outermost returns.
    void reading_done();
    // Executes lines until one asks to wait (or, in the timeless pace, up to the place).
    void Read_on();
    // The next line of the chapter file; bytes that are not code page 932 and lines that end in
    // LF alone are reported, once a chapter each.
    QString Line_read();
    // The message area emptied and the markers hidden, as before the reading goes on.
    void Box_clear();
    void Sound_play(const QString& name, const QString& text, bool wait);
    void Name_entry();
    void Options_show();
    // Every problem with the line being run goes here: "dat/n01:12: problem: \"line\"".
    // An empty problem is none.
    void report_line(const QString& problem, const QString& line);
    void report_line(const QString& problem, const LinePlace& at);
    std::vector<ClockTimer*> reading_timers() { return {&tm_Start, &tm_Next, &tm_Wait, &tm_Auto}; }

    Services& services_;
    ReportScope report_scope_;
    ChapterFile file1_;
    QString file_shown_; // "dat/n01", as reports name it
    bool file_invalid_said_ = false;
    bool file_lf_said_ = false;
    bool closed_ = false;
    bool shown_ = false;
    bool options_open_ = false;
    bool hurried_ = false;
    std::optional<TimelessRecord> timeless_; // while running to run_to_
    int run_to_ = 0;
    bool opening_ = false; // Chapter_opened is being told
    int open_at_ = 0; // the place a listener asked for meanwhile, read to once all have heard
    bool reopened_ = false; // the reading may be behind the progress stored
    int reading_ = 0;
    std::optional<Reopening> reopen_;
    int holds_ = 0;
    ClockTimer note_timer_;

    struct Joined {
        MenuPlace place;
        QPointer<QObject> owner;
        std::function<void(QMenu*)> add;
    };
    std::vector<Joined> joined_;
    std::vector<std::unique_ptr<QObject>> attached_;
};

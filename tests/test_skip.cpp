// SPDX-License-Identifier: MIT
// Skipping with Ctrl held, the lines read that it goes by, kept across starts, and the choice to
// finish a typing message with Enter, Space or a click. All on the manual clock.

#include "GameWindow.h"
#include "Testing.h"

#include "comforts/ReadLines.h"
#include "comforts/ReaderFlags.h"
#include "desktop/ContextMenu.h"
#include "player/Form1.h"
#include "state/Module1.h"
#include "toolkit/ChapterFile.h"
#include "toolkit/ClickLabel.h"
#include "toolkit/Surface.h"
#include "toolkit/Text.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

struct Game : GameWindow {
    using GameWindow::GameWindow;
    void ctrl_down() { QTest::keyPress(&form, Qt::Key_Control); }
    void ctrl_up() { QTest::keyRelease(&form, Qt::Key_Control); }
    // Counts the pauses of the message of `who`: one as its name shows, then one per character
    // typed, none when it is drawn at once.
    void count_typing(const QString& who, int* pauses)
    {
        box.clock.on_pause = [this, who, pauses](PauseInput) {
            if (form.message.typing() && name() == who)
                ++*pauses;
        };
    }
};

QByteArray chapter_bytes(const Sandbox& box, int n)
{
    QFile f(box.folder() + QStringLiteral("/dat/n") + NN(n));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// As if an earlier start had shown the waiting messages of `lines` in chapter `n`.
void mark_read(const Sandbox& box, int n, const QList<int>& lines)
{
    ReadLines read;
    read.load();
    read.chapter_set(QStringLiteral("dat/n") + NN(n), ChapterFile::Digest(chapter_bytes(box, n)));
    for (const int line : lines)
        read.insert(line);
    read.save();
}

QByteArray file_text()
{
    QFile f(Read_lines_path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void send_key(QWidget* to, QEvent::Type type, int key, bool repeat, ulong timestamp,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(type, key, modifiers, QString(), repeat);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(to, &event);
}

} // namespace

class TestSkip : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void read_text_goes_by_without_waiting_data();
    void the_marks_tell_what_runs();
    void read_text_goes_by_without_waiting();
    void skipping_stops_data();
    void skipping_stops();
    void skipping_ends_with_ctrl_or_the_focus_data();
    void skipping_ends_with_ctrl_or_the_focus();
    void skip_unread_too();
    void closing_while_skipping();
    void the_backlog_stops_a_skip();
    void a_message_finished_at_once_looks_as_typed();
    void ctrl_over_unread_text_changes_nothing();
    void lines_read_survive_a_restart();
    void a_damaged_file_is_reported_once_and_replaced_data();
    void a_damaged_file_is_reported_once_and_replaced();
    void finishing_typing_data();
    void finishing_typing();
    void finishing_typing_follows_a_choice_written_meanwhile();
    void menu_entries();
};

void TestSkip::read_text_goes_by_without_waiting_data()
{
    QTest::addColumn<QStringList>("chapter1");
    QTest::addColumn<QStringList>("chapter2");
    QTest::addColumn<QList<int>>("read1");
    // Each ends at "b", never read, where skipping stops.
    QTest::newRow("typing and waiting messages") << QStringList{"8,1,a,あいうえおかきくけこ",
        "9,1,x,さしすせそ", "8,1,a2,たちつてと", "8,1,b,な"}
                                                 << QStringList{} << QList<int>{1, 3};
    QTest::newRow("a timed wait") << QStringList{"8,1,a,あ", "0,30", "8,1,b,な"} << QStringList{}
                                  << QList<int>{1};
    QTest::newRow("a synchronous sound")
        << QStringList{"8,1,a,あ", "1,long.wav", "8,1,b,な"} << QStringList{} << QList<int>{1};
    QTest::newRow("the step to the next chapter")
        << QStringList{"8,1,a,あ"} << QStringList{"8,1,b,な"} << QList<int>{1};
}

// The stage tells what runs: a mark while skipping or in automatic mode, and a note, once a
// press, when Ctrl is held at text never read.
void TestSkip::the_marks_tell_what_runs()
{
    Sandbox box;
    box.write_chapter(0, {"8,1,a,x", "8,1,b,y", "8,1,c,z"});
    mark_read(box, 0, {1});
    Game game(box);
    const StatusMarks& marks = game.comforts.marks;
    game.start();
    QCOMPARE(game.name(), QStringLiteral("a"));
    QVERIFY(!marks.mark->isVisible());
    game.ctrl_down();
    QVERIFY(marks.mark->isVisible());
    QCOMPARE(marks.mark->text(), QStringLiteral("Skip ▶▶"));
    QVERIFY(!marks.note->isVisible());
    box.clock.run_timers(1000); // a goes by; b was never read
    QCOMPARE(game.name(), QStringLiteral("b"));
    QVERIFY(!marks.mark->isVisible());
    QVERIFY(marks.note->isVisible());
    QVERIFY(marks.note->text().contains(QStringLiteral("Settings → Reading")));
    box.clock.advance(StatusMarks::Note_ms);
    QVERIFY(!marks.note->isVisible());
    box.clock.run_timers(1000);
    QVERIFY(!marks.note->isVisible()); // once a press
    game.ctrl_up();
    game.ctrl_down();
    QVERIFY(marks.note->isVisible());
    game.ctrl_up();
    Game_state.Message_type = 1;
    QTest::keyClick(&game.form, Qt::Key_Space);
    QCOMPARE(game.name(), QStringLiteral("c"));
    QVERIFY(marks.mark->isVisible());
    QCOMPARE(marks.mark->text(), QStringLiteral("Auto ▶"));
}

void TestSkip::read_text_goes_by_without_waiting()
{
    QFETCH(QStringList, chapter1);
    QFETCH(QStringList, chapter2);
    QFETCH(QList<int>, read1);
    Sandbox box;
    box.write_file(QStringLiteral("snd/long.wav"), "RIFF");
    box.sound.lengths["long.wav"] = 60000;
    Game_state.Sound_use = 1;
    Game_state.Message_speed = 2;
    Game_state.Chapter_no = 1;
    box.write_chapter(1, chapter1);
    box.write_chapter(2, chapter2);
    mark_read(box, 1, read1);
    Game game(box);
    int typed_a = 0;
    game.count_typing(QStringLiteral("a"), &typed_a);
    game.ctrl_down();
    game.start();
    box.clock.run_timers(1000);
    QCOMPARE(game.name(), QStringLiteral("b"));
    QVERIFY(game.waiting());
    QCOMPARE(typed_a, 1);
    QVERIFY2(box.clock.now() < 1000, qPrintable(QString::number(box.clock.now())));
    QVERIFY(box.clock.paused_total < 1000);
    QCOMPARE(box.sound.played.size(), chapter1.contains("1,long.wav") ? 1 : 0);
    box.clock.run_timers(10000); // text never read stops the skip
    QCOMPARE(game.name(), QStringLiteral("b"));
    QVERIFY(game.waiting());
}

void TestSkip::skipping_stops_data()
{
    QTest::addColumn<int>("chapter");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<int>>("read");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("at a message never read")
        << 1 << QStringList{"8,1,a,あ", "8,1,b,かきく", "8,1,c,さ"} << QList<int>{1} << "";
    QTest::newRow("at the name entry")
        << 1 << QStringList{"8,1,a,あ", "C", "8,1,b,かきく", "8,1,c,さ"} << QList<int>{1, 3, 4}
        << "Form3";
    // Chapter 1 is "b" and "c", read as well.
    QTest::newRow("at the options that end the prologue")
        << 0 << QStringList{"8,1,a,あ"} << QList<int>{1} << "Form2";
    QTest::newRow("at the end panel") << 5 << QStringList{"8,1,a,あ"} << QList<int>{1} << "";
}

void TestSkip::skipping_stops()
{
    QFETCH(int, chapter);
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, read);
    QFETCH(QString, dialog);
    Sandbox box;
    Progress_write(std::int16_t(chapter));
    Game_state.Chapter_no = std::int16_t(chapter);
    box.write_chapter(chapter, lines);
    mark_read(box, chapter, read);
    if (chapter == 0) {
        box.write_chapter(1, {"8,1,b,かきく", "8,1,c,さ"});
        mark_read(box, 1, {1, 2});
    }
    ModalHandler modal;
    Game game(box);
    int typed_b = 0;
    game.count_typing(QStringLiteral("b"), &typed_b);
    game.ctrl_down();
    game.start();
    box.clock.run_timers(10000); // Ctrl still held
    QCOMPARE(modal.seen, dialog.isEmpty() ? QStringList{} : QStringList{dialog});
    if (chapter == Epilogue) {
        QVERIFY(game.form.pic_end->isVisible());
        QVERIFY(!box.clock.any_timer_armed());
        return;
    }
    // "b" is typed and waits, as without Ctrl; Ctrl pressed anew skips on where it is read.
    QCOMPARE(game.name(), QStringLiteral("b"));
    QVERIFY(game.waiting());
    QCOMPARE(typed_b, 4);
    if (read.size() > 1 || chapter == 0) {
        game.ctrl_up();
        game.ctrl_down();
        box.clock.run_timers(Skip::Glimpse_ms);
        QCOMPARE(game.name(), QStringLiteral("c"));
    }
}

void TestSkip::skipping_ends_with_ctrl_or_the_focus_data()
{
    QTest::addColumn<int>("event"); // what ends it
    QTest::newRow("Ctrl released") << int(QEvent::KeyRelease);
    QTest::newRow("the window deactivated") << int(QEvent::WindowDeactivate);
    QTest::newRow("the focus gone") << int(QEvent::FocusOut);
}

void TestSkip::skipping_ends_with_ctrl_or_the_focus()
{
    QFETCH(int, event);
    Sandbox box;
    box.write_chapter(0, {"8,1,a,あ", "8,1,b,か", "8,1,c,さ", "8,1,d,た"});
    mark_read(box, 0, {1, 2, 3, 4});
    Game game(box);
    game.start();
    QCOMPARE(game.name(), QStringLiteral("a"));
    game.ctrl_down();
    box.clock.run_timers(Skip::Glimpse_ms);
    QCOMPARE(game.name(), QStringLiteral("b"));
    if (event == QEvent::KeyRelease) {
        game.ctrl_up();
    } else if (event == QEvent::FocusOut) {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(&game.form, &out);
    } else {
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(&game.form, &deactivate);
    }
    box.clock.run_timers(10000);
    QCOMPARE(game.name(), QStringLiteral("b"));
    QVERIFY(game.waiting());
    QTest::keyClick(&game.form, Qt::Key_Space);
    QCOMPARE(game.name(), QStringLiteral("c"));
}

void TestSkip::skip_unread_too()
{
    Sandbox box;
    Reader_flag_write(Reader_skip_unread, true);
    box.write_file(QStringLiteral("snd/long.wav"), "RIFF");
    box.sound.lengths["long.wav"] = 60000;
    Game_state.Sound_use = 1;
    Game_state.Chapter_no = 1;
    box.write_chapter(1, {"D", "8,1,a,あいう", "0,30", "1,long.wav", "8,1,b,かきく", "E"});
    box.write_chapter(2, {"C", "8,1,c,さ"});
    ModalHandler modal;
    Game game(box);
    game.ctrl_down();
    game.start();
    box.clock.run_timers(1000);
    QCOMPARE(modal.seen, QStringList{"Form3"}); // the name entry still stops it
    QCOMPARE(game.name(), QStringLiteral("c"));
    QVERIFY(box.clock.now() < 1000);
    // What went by was shown, so it counts as read.
    game.ctrl_up();
    game.form.close();
    QVERIFY2(file_text().contains(" 2,5\n"), file_text().constData());
}

void TestSkip::closing_while_skipping()
{
    // Each pause of the skip in turn: the message's name, a typing message, the sound.
    for (int close_at = 1; close_at <= 6; ++close_at) {
        Sandbox box;
        box.write_file(QStringLiteral("snd/s.wav"), "RIFF");
        Game_state.Sound_use = 1;
        box.write_chapter(0, {"8,1,a,あいう", "0,5", "1,s.wav", "9,1,b,かきく", "8,1,c,さ", "D"});
        mark_read(box, 0, {1, 5});
        const QByteArray before = file_text();
        Game game(box);
        int pauses = 0;
        box.clock.on_pause = [&](PauseInput) {
            if (++pauses == close_at)
                game.form.close();
        };
        game.ctrl_down();
        game.start();
        box.clock.run_timers(1000);
        box.clock.on_pause = nullptr;
        QVERIFY(game.form.closed());
        QVERIFY(!box.clock.any_timer_armed());
        QVERIFY(game.form.lbl_Chapter->isHidden()); // the chapter's last line never ran
        QCOMPARE(file_text(), before); // nothing new was read
        QVERIFY(box.reports.isEmpty());
    }
}

void TestSkip::the_backlog_stops_a_skip()
{
    Sandbox box;
    Game_state.Chapter_no = 1;
    box.write_chapter(1, {"8,1,a,あ", "8,1,b,い", "8,1,c,う"});
    mark_read(box, 1, {1, 2}); // "c" never read: the skip stops there
    Game game(box);
    game.ctrl_down();
    game.start();
    QCOMPARE(game.name(), QStringLiteral("a"));
    bool inside = false;
    QString under;
    QTimer::singleShot(0, &game.form, [&] {
        inside = game.comforts.backlog.is_open();
        box.clock.advance(10000); // no glimpse goes on under the panel
        under = game.name();
        game.comforts.backlog.close();
    });
    QTest::keyClick(&game.form, Qt::Key_PageUp, Qt::ControlModifier);
    QVERIFY(inside);
    QCOMPARE(under, QStringLiteral("a"));
    // Ctrl must go down anew to skip on, as after a dialog.
    box.clock.run_timers(10000);
    QCOMPARE(game.name(), QStringLiteral("a"));
    game.ctrl_up();
    game.ctrl_down();
    box.clock.run_timers(1000);
    QCOMPARE(game.name(), QStringLiteral("c"));
}

void TestSkip::a_message_finished_at_once_looks_as_typed()
{
    const QStringList lines{
        "8,2,a,あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめ"
        "もABC,やゆよ　らりるれろ,わをん。",
        "8,1,b,x"};
    QImage typed;
    {
        Sandbox box;
        box.write_chapter(0, lines);
        Game game(box);
        game.start();
        typed = game.form.message.msg1->image();
    }
    Sandbox box;
    Game_state.Message_speed = 2;
    box.write_chapter(0, lines);
    mark_read(box, 0, {1});
    Game game(box);
    int pauses = 0;
    box.clock.on_pause = [&](PauseInput) {
        if (game.form.message.typing() && ++pauses == 5)
            game.ctrl_down();
    };
    game.start();
    QCOMPARE(pauses, 5); // none after Ctrl
    QVERIFY(game.waiting());
    QCOMPARE(game.form.message.msg1->image(), typed);
}

void TestSkip::ctrl_over_unread_text_changes_nothing()
{
    Sandbox box;
    box.write_chapter(0, {"0,3", "8,1,a,あ", "1,s.wav", "8,1,b,か", "8,1,c,さ"});
    box.write_file(QStringLiteral("snd/s.wav"), "RIFF");
    box.sound.lengths["s.wav"] = 2000;
    Game_state.Sound_use = 1;
    Game game(box);
    game.ctrl_down();
    game.start();
    box.clock.advance(2999); // a timed wait is not shortened
    QVERIFY(game.name().isEmpty());
    box.clock.advance(1);
    QCOMPARE(game.name(), QStringLiteral("a"));
    box.clock.run_timers(10000);
    QCOMPARE(game.name(), QStringLiteral("a"));
    // Enter and Space advance as ever, also with Ctrl held; the sound is waited for.
    const qint64 paused = box.clock.paused_total;
    QTest::keyClick(&game.form, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(game.name(), QStringLiteral("b"));
    QVERIFY(box.clock.paused_total - paused >= 2000);
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Escape, Qt::Key_Control})
        QTest::keyClick(&game.form, key);
    QCOMPARE(game.name(), QStringLiteral("b"));
    QTest::keyClick(&game.form, Qt::Key_Space);
    QCOMPARE(game.name(), QStringLiteral("c"));
    QVERIFY(!game.form.closed());
}

void TestSkip::lines_read_survive_a_restart()
{
    Sandbox box;
    const QStringList lines{"8,1,a,あ", "9,1,x,い", "8,1,b,か", "8,1,c,さ", "8,1,d,た"};
    box.write_chapter(0, lines);
    {
        Game game(box);
        game.start();
        QTest::keyClick(&game.form, Qt::Key_Return);
        QTest::keyClick(&game.form, Qt::Key_Return);
        QCOMPARE(game.name(), QStringLiteral("c"));
        QVERIFY(!QFile::exists(Read_lines_path())); // written at the close, not at each line
        game.form.close();
    }
    const QByteArray digest = ChapterFile::Digest(chapter_bytes(box, 0));
    QCOMPARE(file_text(), "nemori read lines 1\ndat/n00 " + digest + " 1,3-4\nend\n");
    {
        Game game(box);
        game.ctrl_down();
        game.start();
        box.clock.run_timers(1000);
        QCOMPARE(game.name(), QStringLiteral("d")); // a, b and c went by
    }
    // Another text in the chapter's place starts unread; the first stays known beside it.
    QStringList changed = lines;
    changed[0] = QStringLiteral("8,1,a,ア");
    box.write_chapter(0, changed);
    Game game(box);
    game.ctrl_down();
    game.start();
    box.clock.run_timers(1000);
    QCOMPARE(game.name(), QStringLiteral("a"));
    QTest::keyClick(&game.form, Qt::Key_Return);
    game.form.close();
    QVERIFY(file_text().contains(" 1,3-5\n"));
    QVERIFY(file_text().contains(" 1,3\n"));
    QVERIFY(box.reports.isEmpty());
}

void TestSkip::a_damaged_file_is_reported_once_and_replaced_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty with `folder`: a folder in its place
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("said");
    QTest::newRow("cut short") << QByteArray("nemori read lines 1\ndat/n00 0123456789abcdef 1-3\n")
                               << false << "the lines read are damaged (line 3: cut short)";
    QTest::newRow("cut in a number")
        << QByteArray("nemori read lines 1\ndat/n00 0123456789abcdef 1-") << false
        << "the lines read are damaged (line 2: cut short)";
    QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11) << false
                             << "the lines read are damaged (line 1: not a file of lines read)";
    QTest::newRow("lines out of order")
        << QByteArray("nemori read lines 1\ndat/n00 0123456789abcdef 5,2\nend\n") << false
        << "the lines read are damaged (line 2: not lines in order)";
    QTest::newRow("a chapter twice")
        << QByteArray("nemori read lines 1\ndat/n00 0123456789abcdef 1\n"
                      "dat/n00 0123456789abcdef 2\nend\n")
        << false << "the lines read are damaged (line 3: the chapter is there twice)";
    QTest::newRow("empty") << QByteArray() << false
                           << "the lines read are damaged (line 1: cut short)";
    QTest::newRow("not a regular file")
        << QByteArray() << true << "not a regular file; the lines read are not kept";
}

void TestSkip::a_damaged_file_is_reported_once_and_replaced()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, folder);
    QFETCH(QString, said);
    Sandbox box;
    box.write_chapter(0, {"8,1,a,あ", "8,1,b,か", "8,1,c,さ", "8,1,d,た"});
    const QString path = Read_lines_path();
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (folder) {
        QVERIFY(QDir().mkpath(path));
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    for (int window = 0; window < 2; ++window) {
        Game game(box);
        game.ctrl_down();
        game.start();
        box.clock.run_timers(1000);
        QCOMPARE(game.name(), window == 0 || folder ? QStringLiteral("a") : QStringLiteral("c"));
        QTest::keyClick(&game.form, Qt::Key_Return);
        game.form.close();
    }
    QCOMPARE(box.reports.size(), 1);
    QVERIFY2(
        box.reports[0].startsWith(QDir::toNativeSeparators(path) + QStringLiteral(": ") + said),
        qPrintable(box.reports[0]));
    QCOMPARE(QFileInfo(path).isDir(), folder);
    if (!folder)
        QVERIFY(file_text().endsWith(" 1-4\nend\n"));
    QVERIFY(QDir(QFileInfo(path).absolutePath())
                .entryList({QStringLiteral("read-lines.*")}, QDir::Files | QDir::Hidden)
                .isEmpty());
}

void TestSkip::finishing_typing_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("input");
    QTest::newRow("off: Enter") << false << "Enter";
    QTest::newRow("off: a click on the box") << false << "click";
    QTest::newRow("on: Enter") << true << "Enter";
    QTest::newRow("on: Space") << true << "Space";
    QTest::newRow("on: Alt+Enter, which is Enter") << true << "Alt+Enter";
    QTest::newRow("on: a click on the text") << true << "click";
    QTest::newRow("on: a click on the name") << true << "click name";
}

// The settings window writes the choice while a game window is open, which had read it
// already: the next key follows the choice written.
void TestSkip::finishing_typing_follows_a_choice_written_meanwhile()
{
    Sandbox box;
    Game_state.Message_speed = 1;
    box.write_chapter(0, {"8,1,a,あいうえおかきくけこ", "8,1,b,x"});
    Game game(box);
    int pauses = 0;
    box.clock.on_pause = [&](PauseInput) {
        if (!game.form.message.typing())
            return;
        ++pauses;
        if (pauses == 2) {
            send_key(&game.form, QEvent::KeyPress, Qt::Key_Return, false, 100); // off: nothing
            send_key(&game.form, QEvent::KeyRelease, Qt::Key_Return, false, 110);
            Reader_flag_write(Reader_finish_typing, true);
        } else if (pauses == 3) {
            send_key(&game.form, QEvent::KeyPress, Qt::Key_Return, false, 300);
        }
    };
    game.start();
    box.clock.on_pause = nullptr;
    QCOMPARE(pauses, 3);
    QVERIFY(game.waiting());
}

void TestSkip::finishing_typing()
{
    QFETCH(bool, on);
    QFETCH(QString, input);
    Sandbox box;
    if (on)
        Reader_flag_write(Reader_finish_typing, true);
    Game_state.Message_speed = 1;
    box.write_chapter(0, {"8,1,a,あいうえおかきくけこ", "8,1,b,x", "8,1,c,y"});
    Game game(box);
    const int key = input == QLatin1String("Space") ? Qt::Key_Space : Qt::Key_Return;
    int pauses = 0;
    box.clock.on_pause = [&](PauseInput) {
        if (!game.form.message.typing() || ++pauses != 3)
            return;
        if (input.startsWith(QLatin1String("click"))) {
            QWidget* area = input.endsWith(QLatin1String("name"))
                ? static_cast<QWidget*>(game.form.message.msg0)
                : static_cast<QWidget*>(game.form.message.msg1);
            QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(5, 5));
        } else {
            send_key(&game.form, QEvent::KeyPress, key, false, 100,
                input.startsWith(QLatin1String("Alt")) ? Qt::AltModifier : Qt::NoModifier);
        }
    };
    game.start();
    box.clock.on_pause = nullptr;
    QCOMPARE(pauses, on ? 3 : 11);
    QCOMPARE(game.name(), QStringLiteral("a")); // never past the marker
    QVERIFY(game.waiting());
    if (!on)
        return;
    if (input.startsWith(QLatin1String("click"))) {
        QTest::keyClick(&game.form, Qt::Key_Space);
        QCOMPARE(game.name(), QStringLiteral("b"));
        return;
    }
    // The key held on repeats, marked or not as such: still "a".
    send_key(&game.form, QEvent::KeyPress, key, true, 150);
    send_key(&game.form, QEvent::KeyRelease, key, false, 200);
    send_key(&game.form, QEvent::KeyPress, key, false, 200);
    QCOMPARE(game.name(), QStringLiteral("a"));
    // Pressed anew, it advances; at a waiting message it does as ever.
    send_key(&game.form, QEvent::KeyRelease, key, false, 300);
    send_key(&game.form, QEvent::KeyPress, key, false, 400);
    QCOMPARE(game.name(), QStringLiteral("b"));
    QTest::keyClick(&game.form, Qt::Key_Space);
    QCOMPARE(game.name(), QStringLiteral("c"));
}

void TestSkip::menu_entries()
{
    Sandbox box;
    box.write_chapter(0, {"8,1,a,b"});
    Game game(box);
    game.start();
    const auto entries = [&] {
        QMenu* menu = ContextMenu::Menu_make(&game.form);
        QHash<QString, QAction*> found;
        for (QAction* a : menu->actions())
            found.insert(a->text(), a);
        return std::pair{menu, found};
    };
    auto [menu, found] = entries();
    const QAction* skip = found.value(QStringLiteral("Skip read text\tCtrl (hold)"));
    QVERIFY(skip && !skip->isEnabled());
    const QString finish
        = QString::fromLatin1(Reader_finish_typing.caption) + QStringLiteral("\tEnter, Space");
    for (const QString& text : {QString::fromLatin1(Reader_skip_unread.caption), finish}) {
        QAction* entry = found.value(text);
        QVERIFY2(entry && entry->isCheckable() && !entry->isChecked(), qPrintable(text));
        entry->trigger();
    }
    delete menu;
    QVERIFY(Reader_flag_on(Reader_skip_unread));
    QVERIFY(Reader_flag_on(Reader_finish_typing));
    QVERIFY(box.store_text().contains(QStringLiteral("[reader]")));
    QVERIFY(!box.store_text().contains(QStringLiteral("[setting]")));
    auto [again, now] = entries();
    QVERIFY(now.value(finish)->isChecked());
    delete again;
}

QTEST_MAIN(TestSkip)
#include "test_skip.moc"

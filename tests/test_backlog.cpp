// SPDX-License-Identifier: MIT
// The backlog of the game window: the messages it keeps as they were shown, the ways it opens
// and closes, and the reading held while it is open. All on the manual clock.

#include "GameWindow.h"
#include "Testing.h"

#include "desktop/ContextMenu.h"
#include "player/Form1.h"
#include "state/Module1.h"
#include "toolkit/ClickLabel.h"
#include "toolkit/Scale.h"
#include "toolkit/Surface.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <memory>

namespace {

// Plays short scripted chapters in a real game window and checks what the backlog records and how
// it holds the reading underneath. A test writes its chapter into a Sandbox, sets the global
// Game_state, then makes a Game and calls start(); from there the reading moves by key presses and
// by the sandbox's clock. Opening the backlog blocks the caller until it closes, so while_open
// queues the checks first and lets them run from inside the backlog's event loop. The helpers
// before it make the input that opens, scrolls and closes the backlog, and shown() turns the
// history into strings to compare.
struct Game : GameWindow {
    using GameWindow::GameWindow;
    // Reads on as a reader pressing Enter at every message would, to the end of the chapter.
    void read_through()
    {
        // Stops when the window closes, when tm_Next is armed, or when neither a message nor a
        // timer is left to move things on. The count bounds a chapter that would go on without
        // end.
        for (int i = 0; i < 10000 && !form.closed() && !form.tm_Next.enabled(); ++i) {
            if (waiting())
                QTest::keyClick(&form, Qt::Key_Return);
            else if (!box.clock.run_next_timer())
                return;
        }
    }
};

// A notch of the wheel over `target`, up when positive. From the window system, so that it goes
// up to the window when `target` does not take it.
void wheel(QWidget* target, int notches)
{
    const QPointF at(target->rect().center());
    // The angle delta counts 120 for a notch, so -1 gives -120, which is down.
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event); // as QTest sends its clicks: sendEvent would make it synthetic
}

void right_click(QWidget* target)
{
    const QPoint at = target->rect().center();
    QTest::mousePress(target, Qt::RightButton, {}, at);
    // The context menu event is sent by hand, between press and release, because QTest::mousePress
    // sends the press alone.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &menu);
    QTest::mouseRelease(target, Qt::RightButton, {}, at);
}

// Opens the backlog by `way`: "PageUp", "WheelUp" (over the stage) or "Menu" (the entry of the
// right-click menu).
void open_by(Game& game, const QString& way)
{
    if (way == QLatin1String("PageUp")) {
        QTest::keyClick(&game.form, Qt::Key_PageUp);
    } else if (way == QLatin1String("WheelUp")) {
        wheel(game.form.stage.main, 1);
    } else {
        const std::unique_ptr<QMenu> menu(ContextMenu::Menu_make(&game.form));
        QAction* entry = menu->actions().value(0);
        QVERIFY(entry && entry->text() == QStringLiteral("Backlog\tPage Up"));
        QVERIFY(entry->isEnabled());
        entry->trigger();
        QCoreApplication::processEvents(); // the entry opens it once the menu has gone
    }
}

// Opens the backlog with `open` and runs `inside` while it is open. The backlog holds what ran
// before it as a dialog does, so `inside` runs from its event loop, as a reader's input would.
// A backlog that `inside` leaves open is closed, and the test fails.
void while_open(Game& game, const std::function<void()>& open, const std::function<void()>& inside)
{
    QObject guard;
    bool ran = false, left_open = false;
    int tries = 0;
    std::function<void()> attempt = [&] {
        if (!game.comforts.backlog.is_open()) {
            if (++tries < 5)
                QTimer::singleShot(0, &guard, attempt);
            return;
        }
        ran = true;
        inside();
        left_open = game.comforts.backlog.is_open();
        game.comforts.backlog.close();
    };
    QTimer::singleShot(0, &guard, attempt);
    open();
    QVERIFY2(ran, "the backlog did not open");
    QVERIFY2(!left_open, "the backlog stayed open");
    QVERIFY(!game.comforts.backlog.is_open());
}

// "name: line / line", and "== title ==".
QStringList shown(const BacklogHistory& history)
{
    QStringList out;
    for (const BacklogEntry& e : history.entries())
        out << (e.title ? QStringLiteral("== %1 ==").arg(e.name)
                        : e.name + QStringLiteral(": ") + e.lines.join(QStringLiteral(" / ")));
    return out;
}

} // namespace

class TestBacklog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keeps_the_messages_as_shown_data();
    void keeps_the_messages_as_shown();
    void keeps_the_last_thousand_messages_data();
    void keeps_the_last_thousand_messages();
    void holds_the_timers_with_what_they_had_left_data();
    void holds_the_timers_with_what_they_had_left();
    void holds_a_message_being_typed_data();
    void holds_a_message_being_typed();
    void opens_and_closes_data();
    void opens_and_closes();
    void closed_it_leaves_the_reading_alone();
    void shows_and_closes_in_fullscreen();
    void closing_the_window_while_it_is_open_data();
    void closing_the_window_while_it_is_open();
};

void TestBacklog::keeps_the_messages_as_shown_data()
{
    // In a chapter line, 8 is a message that waits for the reader and 9 one that does not. A
    // column digit and the speaker's name follow, then the text, where a comma starts the next
    // line of the box: "8,1,ミナ,＠さん、,ですね。" gives two lines.
    QTest::addColumn<int>("chapter");
    QTest::addColumn<QString>("hero");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("the hero's name for ＠, in the name and the text")
        << 1 << "ソラ" << QStringList{"8,2,＠,＠だ。", "8,1,ミナ,＠さん、,ですね。"}
        << QStringList{"ソラ: ソラだ。", "ミナ: ソラさん、 / ですね。"};
    QTest::newRow("chapter titles between the messages")
        << 3 << "" << QStringList{"8,1,a,before", "D", "0,1", "E", "8,1,b,after"}
        << QStringList{"a: before", "== Chapter 3 ==", "b: after"};
    QTest::newRow("the epilogue's title")
        << 5 << "" << QStringList{"D", "E", "8,1,a,b"} << QStringList{"== Epilogue ==", "a: b"};
    // The second part starts with an empty line, which leaves the first line of the box as it is,
    // and its text lands on line two. Both parts make one entry.
    QTest::newRow("a part without wait, the rest below it in the same box")
        << 1 << "" << QStringList{"9,1,ミナ,こんにちは。", "8,1,ミナ,,元気？"}
        << QStringList{"ミナ: こんにちは。 / 元気？"};
    // The two wide blanks leave the first two Ａ standing, the first Ｂ replaces the third Ａ, and
    // the second Ｂ extends the line: ＡＡＢＢ. The later part has no second line, so x stays.
    QTest::newRow("the later part over the earlier, cell by cell, with its speaker")
        << 1 << "" << QStringList{"9,1,a,ＡＡＡ,x", "8,2,b,　　ＢＢ"}
        << QStringList{"b: ＡＡＢＢ / x"};
    // Without the wait and the A command, a, b and c would share a box and end as one entry.
    QTest::newRow("a wait or the clear command empties the box")
        << 1 << "" << QStringList{"9,1,a,x", "0,1", "9,1,b,y", "A", "8,1,c,z"}
        << QStringList{"a: x", "b: y", "c: z"};
    // The ë becomes a question mark, the 40 characters are cut to 35, and the entry ends after its
    // fifth line, so the 6 is lost.
    QTest::newRow("what the box cannot draw, or show")
        << 1 << "Zoë"
        << QStringList{QStringLiteral("8,1,＠,%1,2,3,4,5,6,,").arg(QString(40, QChar(0x3042)))}
        << QStringList{QStringLiteral("Zo?: %1 / 2 / 3 / 4 / 5").arg(QString(35, QChar(0x3042)))};
}

void TestBacklog::keeps_the_messages_as_shown()
{
    QFETCH(int, chapter);
    QFETCH(QString, hero);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, entries);
    Sandbox box;
    box.write_chapter(chapter, lines);
    Game_state.Chapter_no = std::int16_t(chapter);
    Game_state.Chara_nm = hero;
    Game_state.Message_speed = 3;
    {
        Game game(box);
        game.start();
        game.read_through();
        QCOMPARE(shown(game.comforts.backlog.history()), entries);
    }
    // A window that opens at the last message, as resume opens one, has read the way there
    // without time: the reader gets the same backlog.
    Game_state.Chapter_no = std::int16_t(chapter);
    Game_state.Chara_nm = hero;
    Game game(box);
    QObject::connect(
        &game.form, &Form1::Chapter_opened, &game.form,
        [&] { QVERIFY(game.form.Run_to(int(lines.size()))); }, Qt::SingleShotConnection);
    game.start();
    QVERIFY(game.waiting());
    QCOMPARE(shown(game.comforts.backlog.history()), entries);
    QCOMPARE(game.comforts.backlog.history().entries().back().line, lines.size());
}

void TestBacklog::keeps_the_last_thousand_messages_data()
{
    QTest::addColumn<int>("messages"); // without wait, before the last one
    QTest::addColumn<bool>("timeless"); // the window opens at the last message, as resume does
    QTest::newRow("read") << 1005 << false;
    QTest::newRow("read on the way to a place") << 1005 << true;
    QTest::newRow("read on the way to a place, a long way") << 3005 << true;
}

void TestBacklog::keeps_the_last_thousand_messages()
{
    QFETCH(int, messages);
    QFETCH(bool, timeless);
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines << "D"
              << "E"; // titles with no message between them: only the last is kept
    for (int i = 1; i <= messages; ++i)
        lines << QStringLiteral("9,1,n,k%1").arg(i) << "A";
    lines << "8,1,last,z";
    Sandbox box;
    box.write_chapter(2, lines);
    Game_state.Chapter_no = 2;
    Game_state.Message_speed = 3;
    Game game(box);
    if (timeless)
        QObject::connect(
            &game.form, &Form1::Chapter_opened, &game.form,
            [&] { QVERIFY(game.form.Run_to(int(lines.size()))); }, Qt::SingleShotConnection);
    game.start();
    QVERIFY(game.waiting());
    const BacklogHistory& history = game.comforts.backlog.history();
    QCOMPARE(history.messages(), BacklogHistory::Limit);
    QCOMPARE(history.entries().size(), std::size_t(BacklogHistory::Limit + 1));
    const QStringList all = shown(history);
    QCOMPARE(all.first(), QStringLiteral("== Chapter 2 =="));
    QCOMPARE(all[1], QStringLiteral("n: k%1").arg(messages - 998));
    QCOMPARE(all.last(), QStringLiteral("last: z"));
}

void TestBacklog::holds_the_timers_with_what_they_had_left_data()
{
    QTest::addColumn<QStringList>("lines"); // chapter 1; chapter 2 is "8,1,next,n"
    QTest::addColumn<int>("type"); // Message_type, the delay 1 s
    QTest::addColumn<int>("before"); // ms from the start to the opening
    QTest::addColumn<int>("rest"); // ms from the closing to the next message
    // The wait lasts 2000 ms and the backlog opens at 500, so 1500 are left when it closes.
    QTest::newRow("a timed wait") << QStringList{"9,1,a,x", "0,2", "8,1,next,y"} << 0 << 500
                                  << 1500;
    QTest::newRow("automatic advance") << QStringList{"8,1,a,x", "8,1,next,y"} << 1 << 400 << 600;
    // The message takes its 1000 ms delay, then the second between chapters begins. Opening at
    // 1300 is 300 ms into that second, which leaves 700.
    QTest::newRow("the second between chapters") << QStringList{"8,1,a,x"} << 1 << 1300 << 700;
}

void TestBacklog::holds_the_timers_with_what_they_had_left()
{
    QFETCH(QStringList, lines);
    QFETCH(int, type);
    QFETCH(int, before);
    QFETCH(int, rest);
    Sandbox box;
    box.write_chapter(1, lines);
    box.write_chapter(2, {"8,1,next,n"});
    Game_state.Chapter_no = 1;
    Game_state.Message_type = std::int16_t(type);
    Game_state.Message_timer = 1;
    Game game(box);
    game.start();
    box.clock.advance(before);
    const QString name = game.name();
    const bool waiting = game.waiting();
    ModalHandler dialogs;
    while_open(
        game, [&] { QTest::keyClick(&game.form, Qt::Key_PageUp); },
        [&] {
            box.clock.advance(10000);
            // Nothing the reader does reaches the reading underneath.
            // (Enter returns to the message chosen: tests/test_rollback.cpp.)
            for (const Qt::Key key : {Qt::Key_Space, Qt::Key_A})
                QTest::keyClick(&game.form, key);
            QTest::mouseClick(game.comforts.backlog.panel(), Qt::LeftButton, {}, QPoint(300, 200));
            QTest::mouseClick(game.form.stage.main, Qt::LeftButton, {}, QPoint(300, 200));
            QTest::mouseClick(game.form.message.lbl_Next, Qt::LeftButton);
            QCOMPARE(game.name(), name);
            QCOMPARE(game.waiting(), waiting);
            QTest::keyClick(&game.form, Qt::Key_Escape);
        });
    QVERIFY(dialogs.seen.isEmpty());
    QVERIFY(game.comforts.backlog.panel()->isHidden());
    box.clock.advance(rest - 1);
    QCOMPARE(game.name(), name);
    box.clock.advance(1);
    QCOMPARE(game.name(), QStringLiteral("next"));
}

void TestBacklog::holds_a_message_being_typed_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Page Up") << "PageUp";
    QTest::newRow("the wheel up") << "WheelUp";
}

void TestBacklog::holds_a_message_being_typed()
{
    QFETCH(QString, way);
    Sandbox box;
    box.write_chapter(0, {"8,1,a,あいうえおかき"});
    Game_state.Message_speed = 0; // 50 ms a character
    Game game(box);
    // Counted up in the pause callback, so the backlog opens once, at the third pause. It runs
    // nested inside the typing, which goes on when while_open returns.
    int pauses = 0;
    qint64 closed_at = -1;
    box.clock.on_pause = [&](PauseInput) {
        if (++pauses != 3) // after the first character
            return;
        while_open(
            game, [&] { open_by(game, way); },
            [&] {
                // A copy of the first text line as far as it is typed; the 10 seconds that follow
                // must not add a character to it.
                const QImage typed = game.form.message.msg1->image();
                box.clock.advance(10000);
                QCOMPARE(game.form.message.msg1->image(), typed);
                // Read after the clock moved and before the closing, so the time spent in the
                // backlog does not count towards the typing.
                closed_at = box.clock.now();
                QTest::keyClick(&game.form, Qt::Key_Escape);
            });
    };
    game.start();
    // The callback refers to local variables, so it is taken away before the checks.
    box.clock.on_pause = nullptr;
    QVERIFY(closed_at > 0);
    // The six characters left, each at its pace from the closing.
    QVERIFY(game.waiting());
    // The text has seven characters and one was typed before the opening: 6 * 50 = 300 ms remain.
    // The total below covers the whole text, 7 * 50 = 350 ms, without the 10000 spent in the
    // backlog.
    QCOMPARE(box.clock.now(), closed_at + 6 * 50);
    QCOMPARE(box.clock.paused_total, 7 * 50);
}

void TestBacklog::opens_and_closes_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QStringList>("steps"); // all but the last leave it open
    QTest::addColumn<bool>("closes"); // whether the last closes it
    QTest::newRow("Escape") << "PageUp" << QStringList{"Escape"} << true;
    QTest::newRow("a right click, which brings no menu")
        << "WheelUp" << QStringList{"Right"} << true;
    QTest::newRow("the wheel down at the newest") << "Menu" << QStringList{"WheelDown"} << true;
    QTest::newRow("Page Down at the newest") << "PageUp" << QStringList{"PageDown"} << true;
    QTest::newRow("the arrow down at the newest") << "PageUp" << QStringList{"Down"} << true;
    QTest::newRow("back down to the newest stays open")
        << "PageUp" << QStringList{"PageUp", "PageDown", "WheelUp", "WheelDown", "Up", "Down"}
        << false;
    QTest::newRow("down past the newest after scrolling")
        << "WheelUp" << QStringList{"Home", "PageDown", "End", "Up", "Down", "Down"} << true;
    QTest::newRow("other keys and clicks leave it open")
        << "PageUp" << QStringList{"Space", "A", "Delete", "Tab", "Left"} << false;
}

void TestBacklog::opens_and_closes()
{
    QFETCH(QString, way);
    QFETCH(QStringList, steps);
    QFETCH(bool, closes);
    const ContextMenu menu; // as the player runs: a right click would bring it
    QStringList lines;
    for (int i = 0; i < 40; ++i) // more than a page
        lines << QStringLiteral("9,1,n,k%1").arg(i) << "A";
    lines << "8,1,last,z"
          << "8,1,after,y";
    Sandbox box;
    box.write_chapter(0, lines);
    Game_state.Message_speed = 3;
    Game game(box);
    game.start();
    QCOMPARE(game.name(), QStringLiteral("last"));

    const std::map<QString, Qt::Key> keys
        = {{"Escape", Qt::Key_Escape}, {"PageUp", Qt::Key_PageUp}, {"PageDown", Qt::Key_PageDown},
            {"Up", Qt::Key_Up}, {"Down", Qt::Key_Down}, {"Home", Qt::Key_Home},
            {"End", Qt::Key_End}, {"Space", Qt::Key_Space}, {"Return", Qt::Key_Return},
            {"A", Qt::Key_A}, {"Delete", Qt::Key_Delete}, {"Tab", Qt::Key_Tab}};
    while_open(
        game, [&] { open_by(game, way); },
        [&] {
            QWidget* panel = game.comforts.backlog.panel();
            QVERIFY(panel->isVisible());
            QCOMPARE(panel->geometry(), game.form.content->rect());
            for (qsizetype i = 0; i < steps.size(); ++i) {
                QVERIFY2(game.comforts.backlog.is_open(), qPrintable(steps[i]));
                const QString& step = steps[i];
                if (step == QLatin1String("WheelUp") || step == QLatin1String("WheelDown"))
                    wheel(panel, step == QLatin1String("WheelUp") ? 1 : -1);
                else if (step == QLatin1String("Right"))
                    right_click(panel);
                else if (step == QLatin1String("Left"))
                    QTest::mouseClick(panel, Qt::LeftButton);
                else if (step == QLatin1String("Alt+Return"))
                    QTest::keyClick(&game.form, Qt::Key_Return, Qt::AltModifier);
                else
                    QTest::keyClick(&game.form, keys.at(step));
            }
            QCOMPARE(game.comforts.backlog.is_open(), !closes);
            QCOMPARE(panel->isVisible(), !closes);
            QVERIFY(!QApplication::activePopupWidget());
            QCOMPARE(game.name(), QStringLiteral("last"));
            QTest::keyClick(&game.form, Qt::Key_Escape);
        });
    // Closed, the reading goes on as before.
    QTest::keyClick(&game.form, Qt::Key_Return);
    QCOMPARE(game.name(), QStringLiteral("after"));
}

void TestBacklog::closed_it_leaves_the_reading_alone()
{
    const ContextMenu menu;
    Sandbox box;
    box.write_chapter(0, {"0,2", "8,1,first,x", "8,1,second,y", "8,1,third,z"});
    Game game(box);
    game.start();
    // Nothing shown yet: Page Up has nothing to open, and the wait goes on.
    QTest::keyClick(&game.form, Qt::Key_PageUp);
    wheel(game.form.stage.main, 1);
    QVERIFY(!game.comforts.backlog.is_open());
    {
        const std::unique_ptr<QMenu> entries(ContextMenu::Menu_make(&game.form));
        QVERIFY(!entries->actions().value(0)->isEnabled());
    }
    box.clock.advance(2000);
    QCOMPARE(game.name(), QStringLiteral("first"));
    // Down, Page Down and the wheel down scroll nothing while it is closed.
    for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_Down, Qt::Key_Escape, Qt::Key_Up})
        QTest::keyClick(&game.form, key);
    wheel(game.form.stage.main, -1);
    QVERIFY(!game.comforts.backlog.is_open());
    QCOMPARE(game.name(), QStringLiteral("first"));
    QTest::keyClick(&game.form, Qt::Key_Space);
    QCOMPARE(game.name(), QStringLiteral("second"));
    // Once the backlog has been opened and closed, the stage click and Enter act as ever.
    while_open(
        game, [&] { QTest::keyClick(&game.form, Qt::Key_PageUp); },
        [&] { QTest::keyClick(&game.form, Qt::Key_Escape); });
    ModalHandler dialogs;
    QTest::mouseClick(game.form.stage.main, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(dialogs.seen, QStringList{"Form2"});
    QCOMPARE(game.name(), QStringLiteral("second"));
    QTest::keyClick(&game.form, Qt::Key_Enter);
    QCOMPARE(game.name(), QStringLiteral("third"));
}

void TestBacklog::shows_and_closes_in_fullscreen()
{
    const ContextMenu menu;
    Sandbox box;
    box.write_chapter(0, {"8,1,first,x", "8,1,second,y"});
    Game game(box);
    game.start();
    game.form.fullscreen.set_active(true);
    // What the screen shows: the hidden content drawn through the fullscreen scale.
    const auto screen = [&] {
        QImage image(game.form.size(), QImage::Format_RGB32);
        QPainter p(&image);
        game.form.fullscreen.draw(p, game.form.size(), 1);
        return image;
    };
    const QImage before = screen();
    ModalHandler dialogs;
    while_open(
        game, [&] { QTest::keyClick(&game.form, Qt::Key_PageUp); },
        [&] {
            QVERIFY(screen() != before);
            // Clicks come to the window itself, which hands them to the content.
            const QPoint stage
                = Scale_fill_to_window(QPointF(300, 200), 1, game.form.fullscreen.fill()).toPoint();
            QTest::mouseClick(&game.form, Qt::LeftButton, {}, stage);
            QVERIFY(game.comforts.backlog.is_open());
            QTest::mousePress(&game.form, Qt::RightButton, {}, stage);
            QContextMenuEvent right(QContextMenuEvent::Mouse, stage, game.form.mapToGlobal(stage));
            QCoreApplication::sendEvent(&game.form, &right);
            QTest::mouseRelease(&game.form, Qt::RightButton, {}, stage);
            QVERIFY(!game.comforts.backlog.is_open());
            QVERIFY(!QApplication::activePopupWidget());
        });
    QVERIFY(dialogs.seen.isEmpty());
    QCOMPARE(screen(), before);
    QTest::keyClick(&game.form, Qt::Key_Return);
    QCOMPARE(game.name(), QStringLiteral("second"));
}

void TestBacklog::closing_the_window_while_it_is_open_data()
{
    QTest::addColumn<bool>("typing");
    QTest::newRow("a message being typed") << true;
    QTest::newRow("a timed wait") << false;
}

void TestBacklog::closing_the_window_while_it_is_open()
{
    QFETCH(bool, typing);
    Sandbox box;
    box.write_chapter(0, {"9,1,a,x", "0,2", "8,1,b,あいうえお", "8,1,c,y"});
    Game game(box);
    const auto close_inside = [&] {
        while_open(
            game, [&] { QTest::keyClick(&game.form, Qt::Key_PageUp); }, [&] { game.form.close(); });
    };
    int pauses = 0;
    if (typing) {
        box.clock.on_pause = [&](PauseInput) {
            if (game.name() == QStringLiteral("b") && ++pauses == 3)
                close_inside();
        };
    }
    game.start();
    if (!typing)
        close_inside();
    box.clock.run_timers(10000);
    box.clock.on_pause = nullptr;
    QVERIFY(game.form.closed());
    QVERIFY(!game.comforts.backlog.is_open());
    QVERIFY(!box.clock.any_timer_armed());
    QVERIFY(!game.waiting());
}

QTEST_MAIN(TestBacklog)
#include "test_backlog.moc"

// SPDX-License-Identifier: MIT
// The game window's reading: chapter ends, replays, waits, keys, the automatic timer, the
// stage click, sounds, reports, and closing at any moment. All on the manual clock.

#include "GameWindow.h"
#include "Testing.h"

#include "comforts/ReaderFlags.h"
#include "desktop/ContextMenu.h"
#include "desktop/KeyGate.h"
#include "player/Form1.h"
#include "state/Module1.h"
#include "toolkit/ClickLabel.h"
#include "toolkit/Report.h"
#include "toolkit/Store.h"
#include "voice/Speech.h"

#include "toolkit/Surface.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

namespace {

using Game = GameWindow;

} // namespace

// Each slot lays out its chapter files in a Sandbox, sets the starting Game_state, builds a
// GameWindow and moves box.clock by hand. No real waiting is involved, so a step of 999 followed
// by 1 can pin a limit to the millisecond. Slots ending in _data are run by Qt Test to fill the
// rows that the slot of the same name fetches.
class TestRunner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void empty_chapter_steps_to_the_next_one_second_later();
    void chapter_ends_data();
    void chapter_ends();
    void prologue_end_opens_the_options_before_chapter_one();
    void epilogue_ends_in_the_end_panel();
    void timed_wait_advances_after_its_seconds();
    void running_to_a_place_goes_only_ahead_and_stops_what_waited();
    void keys_act_only_while_the_marker_shows();
    void keys_at_a_waiting_message_data();
    void keys_at_a_waiting_message();
    void the_games_own_inputs_keep_their_effect_beside_the_additions();
    void the_menu_holds_the_comforts_around_the_screenshot();
    void marker_click_advances();
    void automatic_advance_and_the_stage_click();
    void message_without_wait_goes_on_and_draws_over();
    void chapter_title_and_clear();
    void sounds();
    void bad_lines_are_reported_and_skipped();
    void reading_waits_while_a_dialog_is_open_data();
    void reading_waits_while_a_dialog_is_open();
    void screenshots_go_to_the_pictures_folder();
    void delete_hides_the_message_box_until_a_key_or_click_data();
    void delete_hides_the_message_box_until_a_key_or_click();
    void boxes_once_per_kind_of_problem_in_a_chapter();
    void closing_while_a_report_box_is_up();
    void missing_chapter_closes_the_window_keeping_progress();
    void closing_stops_reading_data();
    void closing_stops_reading();
    void name_entry_lies_over_the_message_area();
};

// Chapter 2 has no lines, so start() meets its end at once. Progress and Chapter_no step to 3
// before the clock has moved, while the first message of chapter 3 has to wait out the second
// between chapters.
void TestRunner::empty_chapter_steps_to_the_next_one_second_later()
{
    Sandbox box;
    box.write_chapter(2, {});
    box.write_chapter(3, {"8,1,ミナ,はじまり"});
    Game_state.Chapter_no = 2;
    Game game(box);
    game.start();
    QCOMPARE(Progress_read(), std::int16_t(3));
    QCOMPARE(Game_state.Chapter_no, std::int16_t(3));
    QVERIFY(box.store_text().contains(QStringLiteral("Message_speed=1"))); // options saved too
    // 999 ms leaves the name empty and one more makes the full 1000, so a delay shorter or longer
    // by a single millisecond fails.
    box.clock.advance(999);
    QVERIFY(game.name().isEmpty());
    box.clock.advance(1);
    QCOMPARE(game.name(), QStringLiteral("ミナ"));
    QVERIFY(game.waiting());
}

// The rows cross the stored progress with the chapter being read. The window closes in the one
// case where a replayed chapter lies before the stored progress; otherwise the end writes chapter
// + 1.
void TestRunner::chapter_ends_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("replay");
    QTest::addColumn<int>("progress_after");
    QTest::addColumn<bool>("closes");
    // Outside a replay the stored value is not compared: the end of chapter 1 writes 1 + 1 = 2
    // over the 4.
    QTest::newRow("new game lowers the stored progress") << 4 << 1 << 0 << 2 << false;
    // 1 is below the stored 3, so the replay ends here: progress stays 3 and the window closes.
    QTest::newRow("replay of an earlier chapter closes") << 3 << 1 << 1 << 3 << true;
    // The chapter equals the stored progress, which does not count as earlier, so reading goes on
    // and writes 2 + 1 = 3.
    QTest::newRow("replay of the latest chapter goes on") << 2 << 2 << 1 << 3 << false;
    QTest::newRow("replay past the stored progress goes on") << 1 << 3 << 1 << 4 << false;
}

// The chapter's one message is of the kind that does not wait, so start() alone runs through to
// the chapter's end without a key.
void TestRunner::chapter_ends()
{
    QFETCH(int, stored);
    QFETCH(int, chapter);
    QFETCH(int, replay);
    QFETCH(int, progress_after);
    QFETCH(bool, closes);
    Sandbox box;
    Progress_write(std::int16_t(stored));
    box.write_chapter(chapter, {"9,1,a,b"});
    box.write_chapter(chapter + 1, {"8,1,next,c"});
    Game_state.Chapter_no = std::int16_t(chapter);
    Game_state.Replay_flag = std::int16_t(replay);
    Game game(box);
    game.start();
    QCOMPARE(int(Progress_read()), progress_after);
    QCOMPARE(game.form.closed(), closes);
    QCOMPARE(game.form.isHidden(), closes);
    // The clock is not moved after start(), so where reading goes on, tm_Next must still be armed
    // for the step to the next chapter.
    QCOMPARE(game.form.tm_Next.enabled(), !closes);
}

// The end of chapter 0 opens Form2, and the handler's function runs while that dialog is open,
// playing the part of the reader's choice.
void TestRunner::prologue_end_opens_the_options_before_chapter_one()
{
    Sandbox box;
    Progress_write(3);
    box.write_chapter(0, {"8,1,a,b"});
    box.write_chapter(1, {"8,1,one,c", "8,1,two,d"});
    // -1 differs from the expected 3, so the comparison fails if the handler is never called.
    int progress_during_dialog = -1;
    ModalHandler modal([&](QDialog*) {
        progress_during_dialog = Progress_read();
        Game_state.Message_type = 1;
        Game_state.Message_timer = 5;
    });
    Game game(box);
    game.start();
    // The message of chapter 0 waits for a key, so its end and the dialog cannot come before
    // Enter.
    QVERIFY(modal.seen.isEmpty());
    QTest::keyClick(&game.form, Qt::Key_Return);
    QCOMPARE(modal.seen, QStringList{"Form2"});
    QCOMPARE(progress_during_dialog, 3); // the progress is written after the dialog
    // 0 + 1 = 1 replaces the stored 3: finishing the prologue outside a replay lowers the progress
    // too.
    QCOMPARE(Progress_read(), std::int16_t(1));
    // The second between chapters passes first. The automatic delay of 5 seconds counts from the
    // moment "one" shows, hence 4999 and 1 below.
    box.clock.advance(1000);
    QCOMPARE(game.name(), QStringLiteral("one"));
    // The automatic mode and delay chosen in that dialog hold in chapter one.
    box.clock.advance(4999);
    QCOMPARE(game.name(), QStringLiteral("one"));
    box.clock.advance(1);
    QCOMPARE(game.name(), QStringLiteral("two"));
}

// Chapter 5 is the last, so its end shows pic_end and does not step on. Both replay values must
// give the same result: the window stays open and the progress stays 5.
void TestRunner::epilogue_ends_in_the_end_panel()
{
    for (const int replay : {0, 1}) {
        // A Sandbox made inside the loop gives each pass its own chapter folder and clock.
        Sandbox box;
        Progress_write(5);
        box.write_chapter(5, {"8,1,a,b"});
        Game_state.Chapter_no = 5;
        Game_state.Replay_flag = std::int16_t(replay);
        Game game(box);
        game.start();
        QVERIFY(game.form.pic_end->isHidden());
        QTest::keyClick(&game.form, Qt::Key_Space);
        QVERIFY(!game.form.pic_end->isHidden());
        // Its texts are sized as they show, the long one condensed to the panel's width.
        for (const QLabel* label : {game.form.Label3, game.form.Label1}) {
            QCOMPARE(label->height(), label->sizeHint().height());
            QVERIFY(label->width() > 0);
            // QRect::right() is left + width - 1, so staying below the panel's width means the
            // last pixel column still lies inside it.
            QVERIFY(label->geometry().right() < game.form.pic_end->width());
        }
        QVERIFY(!game.form.closed());
        QCOMPARE(Progress_read(), std::int16_t(5));
        QVERIFY(!box.clock.any_timer_armed()); // nothing more is read
        // A further key at the end panel must leave the panel as it is.
        QTest::keyClick(&game.form, Qt::Key_Space);
        QVERIFY(!game.form.pic_end->isHidden());
    }
}

// The first message does not wait, so start() runs straight into the timed wait, with "a" still on
// the screen until the wait is over.
void TestRunner::timed_wait_advances_after_its_seconds()
{
    Sandbox box;
    box.write_chapter(0, {"9,1,a,b", "0,3", "8,2,after,c"});
    Game game(box);
    game.start();
    QCOMPARE(game.name(), QStringLiteral("a"));
    // The number after "0," is in seconds and the timer's interval in milliseconds: 3 gives 3000.
    QCOMPARE(game.form.tm_Wait.interval(), 3000);
    box.clock.advance(2999);
    QCOMPARE(game.name(), QStringLiteral("a"));
    box.clock.advance(1);
    QCOMPARE(game.name(), QStringLiteral("after"));
}

// Run_to takes a chapter line counted from 1: here 1 is a, 2 the wait, 3 b, 4 c and 5 d. It
// answers false and moves nothing when the line is not a message further on.
void TestRunner::running_to_a_place_goes_only_ahead_and_stops_what_waited()
{
    Sandbox box;
    box.write_chapter(0, {"8,1,a,x", "0,2", "8,1,b,y", "8,1,c,z", "8,1,d,w"});
    Game game(box);
    game.start();
    QCOMPARE(game.name(), QStringLiteral("a"));
    // The message the reading stands at, and a line that is no message: nothing moves.
    QVERIFY(!game.form.Run_to(1));
    QVERIFY(!game.form.Run_to(2));
    QCOMPARE(game.name(), QStringLiteral("a"));
    // From inside a timed wait, the wait under way goes with the way there.
    QTest::keyClick(&game.form, Qt::Key_Return);
    QVERIFY(game.form.tm_Wait.enabled());
    QVERIFY(game.form.Run_to(4));
    QCOMPARE(game.name(), QStringLiteral("c"));
    // 2000 ms is the whole length of the wait that was left behind. Had its timer stayed armed, it
    // would fire here and carry the reading on past c.
    box.clock.advance(2000);
    QCOMPARE(game.name(), QStringLiteral("c"));
    QVERIFY(game.waiting());
}

// The chapter opens with a timed wait, so the first keys arrive while no message is waiting for
// them.
void TestRunner::keys_act_only_while_the_marker_shows()
{
    Sandbox box;
    box.write_chapter(0, {"0,2", "8,1,first,x", "8,1,second,y"});
    Game game(box);
    game.start();
    // During a timed wait every key is discarded.
    QTest::keyClick(&game.form, Qt::Key_Return);
    QTest::keyClick(&game.form, Qt::Key_Space);
    QVERIFY(game.name().isEmpty());
    box.clock.advance(2000);
    // The earlier Enter and Space were dropped, not kept for later: one of them kept would have
    // moved the reading on to "second" by now.
    QCOMPARE(game.name(), QStringLiteral("first"));
    QVERIFY(game.waiting());
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Down})
        QTest::keyClick(&game.form, key);
    // Four keys that are neither Enter nor Space have been pressed at a waiting message, and the
    // reading has not moved.
    QCOMPARE(game.name(), QStringLiteral("first"));
    QVERIFY(!game.form.closed()); // Escape never closes the window
    QTest::keyClick(&game.form, Qt::Key_Enter); // the keypad's Enter too
    QCOMPARE(game.name(), QStringLiteral("second"));
}

// Key and modifiers travel as plain ints, and the test casts them back to Qt's types. The last
// column says whether the second message must show.
void TestRunner::keys_at_a_waiting_message_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("advances");
    QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << true;
    // The game reads Enter whatever the modifiers; F11 is the fullscreen key.
    QTest::newRow("Alt+Enter") << int(Qt::Key_Return) << int(Qt::AltModifier) << true;
    QTest::newRow("Alt+keypad Enter")
        << int(Qt::Key_Enter) << int(Qt::AltModifier | Qt::KeypadModifier) << true;
    QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+Space") << int(Qt::Key_Space) << int(Qt::ControlModifier) << true;
    QTest::newRow("F11") << int(Qt::Key_F11) << 0 << false;
    QTest::newRow("Alt+Space") << int(Qt::Key_Space) << int(Qt::AltModifier) << true;
    QTest::newRow("A") << int(Qt::Key_A) << 0 << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << false;
    QTest::newRow("Down") << int(Qt::Key_Down) << 0 << false;
}

void TestRunner::keys_at_a_waiting_message()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, advances);
    Sandbox box;
    box.write_chapter(0, {"8,1,first,x", "8,1,second,y"});
    Game game(box);
    game.start();
    QVERIFY(game.waiting());
    // One key is sent to a message that already waits, so a change of name can come from nothing
    // but that key.
    QTest::keyClick(&game.form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(game.name(), advances ? QStringLiteral("second") : QStringLiteral("first"));
    // Fullscreen must be on in the F11 row and off in all the others, which also proves that
    // Alt+Enter advances without switching the window.
    QCOMPARE(game.form.fullscreen.active(), key == Qt::Key_F11);
    QVERIFY(!game.form.closed());
}

void TestRunner::the_games_own_inputs_keep_their_effect_beside_the_additions()
{
    // As the player runs: the key gate, the right-click menu and reading aloud installed; the
    // backlog, the skip and the rest are the game window's own.
    const KeyGate gate;
    const ContextMenu menu;
    QStandardPaths::setTestModeEnabled(true); // F12's screenshots go to a folder of the tests
    Sandbox box;
    // The speech object gets its voice from this recorder's factory, so spoken text lands in
    // voice.said. The recorder is declared first and therefore outlives the speech object.
    RecordingSpeech voice;
    const Speech speech(box.clock, voice.factory());
    box.write_chapter(0, {"0,2", "8,1,first,x", "8,1,second,y", "8,1,third,z"});
    Game game(box);
    game.start();
    // V twice: reading aloud on and off again; Ctrl pressed and let go, over text never read.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_F12, Qt::Key_A, Qt::Key_V,
             Qt::Key_V, Qt::Key_Control})
        QTest::keyClick(&game.form, key);
    QVERIFY(game.name().isEmpty()); // a timed wait cannot be shortened
    // Lets the event loop deliver whatever the keys have posted before voice.said is looked at.
    QCoreApplication::processEvents();
    QVERIFY(voice.said.contains(QStringLiteral("読み上げ オン"))); // V did reach the speech
    box.clock.advance(2000);
    QCOMPARE(game.name(), QStringLiteral("first"));
    for (const Qt::Key key : {Qt::Key_A, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_F12, Qt::Key_PageDown,
             Qt::Key_V, Qt::Key_V, Qt::Key_Control})
        QTest::keyClick(&game.form, key);
    // Eight key presses, V twice among them, have gone to the additions or to nothing, and none
    // has counted as an advance.
    QCOMPARE(game.name(), QStringLiteral("first"));
    QVERIFY(!game.form.closed());
    QTest::keyClick(&game.form, Qt::Key_Space);
    QCOMPARE(game.name(), QStringLiteral("second"));

    // A right click brings the menu, never the options; a left click on the stage opens them.
    ModalHandler modal;
    QTest::mouseClick(game.form.stage.main, Qt::RightButton, {}, QPoint(100, 100));
    // A right click and the request for a context menu are separate events in Qt, so the test
    // sends the second itself, with its place in both widget and screen coordinates.
    QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(100, 100),
        game.form.stage.main->mapToGlobal(QPoint(100, 100)));
    QCoreApplication::sendEvent(game.form.stage.main, &context);
    QWidget* popup = QApplication::activePopupWidget();
    // The cast gives null both when no popup is open and when it is not a menu. The check
    // therefore has to come before popup->close(), which uses the pointer.
    QVERIFY(qobject_cast<QMenu*>(popup));
    popup->close();
    QVERIFY(modal.seen.isEmpty());
    // The popup has been closed first, so that this click meets the stage and not an open menu.
    QTest::mouseClick(game.form.stage.main, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(modal.seen, QStringList{"Form2"});
    // Opening and leaving the options has not touched the reading: "second" still waits, and the
    // next Enter moves it on by one message.
    QCOMPARE(game.name(), QStringLiteral("second"));
    QTest::keyClick(&game.form, Qt::Key_Return);
    QCOMPARE(game.name(), QStringLiteral("third"));
}

void TestRunner::the_menu_holds_the_comforts_around_the_screenshot()
{
    // Turns a form's entries into a list of strings with "-" for each separator, so that one
    // comparison checks wording, order and grouping together. The tab in a text parts the label
    // from the shortcut, as Qt menus do.
    const auto texts = [](Form1& form) {
        QMenu menu;
        form.Menu_entries_add(&menu);
        QStringList shown;
        for (const QAction* a : menu.actions())
            shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return shown;
    };
    Sandbox box;
    box.write_chapter(0, {"8,1,a,b"});
    Game game(box);
    game.start();
    QCOMPARE(texts(game.form),
        (QStringList{QStringLiteral("Backlog\tPage Up"),
            QStringLiteral("Hide the message box\tDelete"), QStringLiteral("Screenshot\tF12"),
            QStringLiteral("-"), QStringLiteral("Skip read text\tCtrl (hold)"),
            QString::fromLatin1(Reader_skip_unread.caption),
            QString::fromLatin1(Reader_finish_typing.caption) + QStringLiteral("\tEnter, Space"),
            QStringLiteral("-"), QStringLiteral("Save…\tF2"), QStringLiteral("Load…\tF3")}));
    // The window alone has only its own.
    Form1 bare(box.services);
    QCOMPARE(texts(bare), QStringList{QStringLiteral("Screenshot\tF12")});
}

// A click on lbl_Next does what Enter does: the second message is there without the clock having
// moved.
void TestRunner::marker_click_advances()
{
    Sandbox box;
    box.write_chapter(0, {"8,1,first,x", "8,1,second,y"});
    Game game(box);
    game.start();
    QTest::mouseClick(game.form.message.lbl_Next, Qt::LeftButton);
    QCOMPARE(game.name(), QStringLiteral("second"));
}

void TestRunner::automatic_advance_and_the_stage_click()
{
    Sandbox box;
    box.write_chapter(0, {"8,1,first,x", "8,1,second,y", "8,1,third,z"});
    // Type 1 is the automatic mode. It is set before start(), so tm_Auto is armed for the very
    // first message.
    Game_state.Message_type = 1;
    Game game(box);
    game.start();
    QVERIFY(game.form.tm_Auto.enabled());
    // The delay is held in seconds. This test has not set Message_timer yet, so the 3000 ms come
    // from the 3 it starts with.
    QCOMPARE(game.form.tm_Auto.interval(), 3000);
    box.clock.advance(3000);
    QCOMPARE(game.name(), QStringLiteral("second"));

    // A stage click takes the delay chosen in the dialog and restarts the full interval.
    box.clock.advance(2000);
    // 2000 of the 3000 ms are gone when the dialog opens and sets 5 seconds. The advance then
    // comes a full 5000 ms after the dialog, at 4999 + 1, so the time already spent does not
    // count.
    ModalHandler modal([](QDialog*) { Game_state.Message_timer = 5; });
    QTest::mouseClick(game.form.stage.main, Qt::LeftButton, {}, QPoint(300, 200));
    QCOMPARE(modal.seen, QStringList{"Form2"});
    QCOMPARE(game.form.tm_Auto.interval(), 5000);
    box.clock.advance(4999);
    QCOMPARE(game.name(), QStringLiteral("second"));
    box.clock.advance(1);
    QCOMPARE(game.name(), QStringLiteral("third"));

    // Switched to manual in the dialog: the timer stays off.
    ModalHandler manual([](QDialog*) { Game_state.Message_type = 0; });
    // Both handlers exist at this point. The later one has to answer this dialog, because it is
    // the one that switches Message_type to 0.
    QTest::mouseClick(game.form.stage.main, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!game.form.tm_Auto.enabled());
}

// The first message does not wait, so the second is drawn into the same msg1 at once. The second
// text begins with two full-width spaces, which puts its letters to the right of the first one's.
void TestRunner::message_without_wait_goes_on_and_draws_over()
{
    Sandbox box;
    box.write_chapter(0, {"9,1,first,ＡＡ", "8,2,second,　　ＢＢ"});
    Game game(box);
    game.start();
    QCOMPARE(game.name(), QStringLiteral("second"));
    // Both texts are in msg1: only Advance and the clear command empty it.
    const QImage& text = game.form.message.msg1->image();
    // Looks at a cell 16 pixels wide and 18 high starting at x0, and answers true at the first
    // pixel that is not white.
    auto ink = [&](int x0) {
        for (int y = 0; y < 18; ++y)
            for (int x = x0; x < x0 + 16; ++x)
                if (text.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    // The cells at 0 and 16 hold the first text, those at 32 and 48 the second. Were msg1 emptied
    // between the two messages, the first two cells would be white.
    QVERIFY(ink(0) && ink(16) && ink(32) && ink(48));
}

// D shows the chapter title, E hides it and A clears the stage. A waiting message after each
// command stops the reading there, so its effect can be checked before the next one runs.
void TestRunner::chapter_title_and_clear()
{
    const std::pair<int, const char*> chapters[]
        = {{0, "Chapter 0"}, {3, "Chapter 3"}, {5, "Epilogue"}};
    for (const auto& [chapter, title] : chapters) {
        Sandbox box;
        box.write_chapter(chapter, {"D", "8,1,a,b", "E", "8,1,c,d", "A", "8,1,e,f"});
        Game_state.Chapter_no = std::int16_t(chapter);
        Game game(box);
        game.start();
        QCOMPARE(game.form.lbl_Chapter->text(), QString::fromUtf8(title));
        QVERIFY(!game.form.lbl_Chapter->isHidden());
        QTest::keyClick(&game.form, Qt::Key_Return);
        QVERIFY(game.form.lbl_Chapter->isHidden());
        // The stage is made white by hand before the Enter that leads to A. The black found
        // afterwards must then come from that command and cannot have been there already.
        game.form.stage.main->set_back_color(Qt::white);
        game.form.stage.main->clear();
        QTest::keyClick(&game.form, Qt::Key_Return);
        QCOMPARE(game.form.stage.main->image().pixel(300, 200), qRgb(0, 0, 0));
        QCOMPARE(game.form.stage.main->back_color(), QColor(Qt::black));
    }
}

void TestRunner::sounds()
{
    {
        // The block ends the first sandbox and its window before the second set, with sound off,
        // is made.
        Sandbox box;
        // The file is written with a capital D while the chapter names door.wav. The sound is
        // found all the same, and the path played carries the file's own spelling.
        box.write_file(QStringLiteral("snd/Door.wav"), "RIFF");
        box.write_file(QStringLiteral("snd/bell.wav"), "RIFF");
        box.sound.lengths["Door.wav"] = 1200;
        box.write_chapter(0, {"1,door.wav", "2,bell.wav", "1,missing.wav", "8,1,a,b"});
        // At speed 3 the message adds no pause of its own, so paused_total can be compared with
        // the 1200 ms of the sound alone.
        Game_state.Message_speed = 3;
        Game game(box);
        game.start();
        QCOMPARE(box.sound.played.size(), 2);
        QVERIFY(box.sound.played[0].endsWith("/snd/Door.wav"));
        QCOMPARE(box.clock.paused_total, 1200); // only the synchronous sound is waited for
        // The missing sound costs one report that names chapter file and line, and the reading
        // goes on to the message after it.
        QCOMPARE(box.reports.size(), 1);
        QVERIFY2(
            box.reports[0].startsWith(QStringLiteral("dat/n00:3: snd/missing.wav: file not found")),
            qPrintable(box.reports[0]));
        QCOMPARE(game.name(), QStringLiteral("a"));
    }

    Sandbox off;
    off.write_file(QStringLiteral("snd/door.wav"), "RIFF");
    off.write_chapter(0, {"1,door.wav", "1,missing.wav", "8,1,a,b"});
    // With sound off, a sound line neither plays nor reports a missing file, and the synchronous
    // kind adds no pause.
    Game_state.Sound_use = 0;
    Game_state.Message_speed = 3;
    Game silent(off);
    silent.start();
    QVERIFY(off.sound.played.isEmpty());
    QVERIFY(off.reports.isEmpty());
    QCOMPARE(off.clock.paused_total, 0);
}

// The chapter is written as raw bytes, since one line must hold bytes that are no valid text. Bad
// lines stand at 1, 2, 3, 5 and 7; the unknown command at 4 is passed over without a report, and D
// at 6 and the message at 8 still work.
void TestRunner::bad_lines_are_reported_and_skipped()
{
    Sandbox box;
    QByteArray bytes = "0,99\r\n3\r\n8,x\r\nZ,unknown\r\n9,1,\x85\x40,x\r\nD\r\n";
    // Repeating ",1" 22 times gives a character list of 22 ids, two more than are kept.
    bytes += "B" + QByteArray(",1").repeated(22) + "\r\n8,1,a,b\r\n";
    box.write_file(QStringLiteral("dat/n00"), bytes);
    Game game(box);
    game.start();
    QCOMPARE(game.name(), QStringLiteral("a"));
    QVERIFY(!game.form.lbl_Chapter->isHidden());
    // The sandbox has no image files, so reports about them are taken out first. The indexes below
    // count on the five reports about the lines themselves.
    box.reports.removeIf([](const QString& r) { return r.contains(QStringLiteral("img/")); });
    QCOMPARE(box.reports.size(), 5);
    QCOMPARE(box.reports[0], QStringLiteral("dat/n00:1: wait needs 1 to 32 seconds: \"0,99\""));
    QVERIFY(box.reports[1].startsWith(QStringLiteral("dat/n00:2: background needs a number")));
    QVERIFY(box.reports[2].startsWith(QStringLiteral("dat/n00:3: message needs")));
    QVERIFY(
        box.reports[3].startsWith(QStringLiteral("dat/n00:5: bytes that are not code page 932")));
    QVERIFY(box.reports[4].startsWith(QStringLiteral("dat/n00:7: character list holds 22 ids")));
    // 20 of the 22 ids are kept; the list is cut to that size and not dropped as a whole.
    QCOMPARE(Game_state.Chara_cnt, std::int16_t(20));
}

void TestRunner::reading_waits_while_a_dialog_is_open_data()
{
    QTest::addColumn<int>("type"); // Message_type
    QTest::addColumn<int>("replay");
    QTest::newRow("manual") << 0 << 0;
    QTest::newRow("automatic") << 1 << 0;
    QTest::newRow("automatic, a replay") << 1 << 1;
}

// The handler's function runs while Form2 is open. It moves the clock and clicks the stage from
// there, which tries the reading and the click behind an open dialog.
void TestRunner::reading_waits_while_a_dialog_is_open()
{
    QFETCH(int, type);
    QFETCH(int, replay);
    Sandbox box;
    box.write_chapter(1, {"0,2", "8,1,b,x", "8,1,c,y"});
    Progress_write(4);
    Game_state.Chapter_no = 1;
    Game_state.Replay_flag = std::int16_t(replay);
    Game_state.Message_type = std::int16_t(type);
    Game_state.Message_timer = 1;
    Game game(box);
    // The name behind the dialog is expected to be empty, so the variable starts with another
    // text. Otherwise a handler that never ran would pass.
    QString shown_behind = QStringLiteral("unset");
    bool second_dialog = false;
    ModalHandler modal([&](QDialog*) {
        // Far past the wait and any automatic advance: nothing moves behind the dialog.
        box.clock.advance(10000);
        shown_behind = game.name();
        QTest::mouseClick(game.form.stage.main, Qt::LeftButton, {}, QPoint(100, 100));
        // modal.seen gains an entry for each dialog opened, so more than one here means that the
        // click behind the first has opened another.
        second_dialog = modal.seen.size() > 1;
        Game_state.Message_type = std::int16_t(type);
    });
    game.start();
    // Half of the 2000 ms pass before the dialog. The 10000 ms spent inside it must not count,
    // which leaves 1000 ms afterwards: 999 still shows nothing, and 1 more brings "b".
    box.clock.advance(1000); // half of the wait
    QTest::mouseClick(game.form.stage.main, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(modal.seen, QStringList{"Form2"});
    QCOMPARE(shown_behind, QString());
    QVERIFY(!second_dialog);
    QVERIFY(!game.form.closed());
    // The wait goes on with the second it had left.
    box.clock.advance(999);
    QCOMPARE(game.name(), QString());
    box.clock.advance(1);
    QCOMPARE(game.name(), QStringLiteral("b"));
    if (type == 1) {
        // In the automatic rows "b" moves on after its own delay of one second, so the automatic
        // timer works again after the dialog.
        box.clock.advance(1000);
        QCOMPARE(game.name(), QStringLiteral("c"));
    }
}

void TestRunner::screenshots_go_to_the_pictures_folder()
{
    QStandardPaths::setTestModeEnabled(true);
    const QString folder
        = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + "/nemori";
    // The folder is emptied beforehand, so the two files counted below are the ones this test
    // makes.
    QDir(folder).removeRecursively();
    Sandbox box;
    box.write_chapter(0, {"8,1,a,b"});
    Game game(box);
    game.start();
    QTest::keyClick(&game.form, Qt::Key_F12);
    QTest::keyClick(&game.form, Qt::Key_F12); // in the same second: a name of its own
    const QStringList files
        = QDir(folder).entryList({QStringLiteral("nemori-*.png")}, QDir::Files, QDir::Name);
    QCOMPARE(files.size(), 2);
    const QImage shot(folder + QLatin1Char('/') + files[0]);
    // The picture is measured in device pixels: the window's size times the ratio of the screen,
    // which may be above 1.
    QCOMPARE(shot.size(), Form1::Window_size * game.form.devicePixelRatio());
    QVERIFY(game.form.screenshot_note->isVisible());
    QVERIFY(game.form.screenshot_note->text().startsWith(QStringLiteral("Saved: ") + folder));
    QVERIFY(game.waiting()); // the reading is as it was
    // The note stays up for three seconds by the manual clock and then hides itself.
    box.clock.advance(3000);
    QVERIFY(!game.form.screenshot_note->isVisible());

    // A folder that cannot be made is said once, and nothing else changes.
    QDir(folder).removeRecursively();
    // A plain file at the folder's path makes it impossible to create the folder there. The two
    // F12 presses that follow must give one report between them.
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QTest::keyClick(&game.form, Qt::Key_F12);
    QTest::keyClick(&game.form, Qt::Key_F12);
    QCOMPARE(box.reports.size(), 1);
    QVERIFY(box.reports[0].contains(QStringLiteral("cannot make the folder for screenshots")));
    QVERIFY(game.waiting());
    // The path is freed again, so that a later screenshot can make its folder.
    QFile::remove(folder);
}

void TestRunner::delete_hides_the_message_box_until_a_key_or_click_data()
{
    QTest::addColumn<QString>("back"); // what brings the box back
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("a stage click") << "stage";
    QTest::newRow("a click on the marker") << "marker";
}

// Delete hides the text, the marker and huki together. Whatever brings them back is used up by
// doing so, and it takes another Enter to advance.
void TestRunner::delete_hides_the_message_box_until_a_key_or_click()
{
    QFETCH(QString, back);
    {
        Sandbox box;
        box.write_chapter(0, {"8,1,a,b", "8,1,c,d"});
        Game game(box);
        game.start();
        QVERIFY(game.waiting());
        QTest::keyClick(&game.form, Qt::Key_Delete);
        QVERIFY(game.comforts.box_hide.hidden());
        QVERIFY(game.form.message.msg1->isHidden());
        QVERIFY(game.form.message.lbl_Next->isHidden());
        QVERIFY(game.form.message.huki->isHidden());
        // The marker is itself hidden by now, so the third way clicks on Label2 at a fixed point
        // instead of on lbl_Next.
        if (back == QLatin1String("Enter"))
            QTest::keyClick(&game.form, Qt::Key_Return);
        else if (back == QLatin1String("stage"))
            QTest::mouseClick(game.form.stage.main, Qt::LeftButton, {}, QPoint(100, 100));
        else
            QTest::mouseClick(game.form.message.Label2, Qt::LeftButton, {}, QPoint(580, 100));
        // It only comes back: no advance, no options dialog.
        QVERIFY(!game.comforts.box_hide.hidden());
        QVERIFY(game.waiting());
        QCOMPARE(game.name(), QStringLiteral("a"));
        QVERIFY(!game.form.message.msg1->isHidden());
        QVERIFY(!game.form.message.huki->isHidden());
        // The input that brought the box back left the reading at "a"; this separate Enter is the
        // one that moves it to "c".
        QTest::keyClick(&game.form, Qt::Key_Return);
        QCOMPARE(game.name(), QStringLiteral("c"));
    }

    // Not while a message types.
    Sandbox typing_box;
    typing_box.write_chapter(0, {"8,1,a,あいう"});
    Game_state.Message_speed = 2;
    Game typing(typing_box);
    // Starts as true, so the test also fails if no pause ever falls inside the typing and Delete
    // is never pressed.
    bool hidden_while_typing = true;
    // The clock calls this at its pauses, which lets the test press a key in the middle of a
    // message that start() has not finished typing.
    typing_box.clock.on_pause = [&](PauseInput) {
        if (typing.form.message.typing()) {
            QTest::keyClick(&typing.form, Qt::Key_Delete);
            hidden_while_typing = typing.comforts.box_hide.hidden();
        }
    };
    typing.start();
    typing_box.clock.run_timers(1000);
    QVERIFY(!hidden_while_typing);
    QVERIFY(typing.waiting());
}

void TestRunner::boxes_once_per_kind_of_problem_in_a_chapter()
{
    Sandbox box;
    QStringList boxed;
    // Takes the place of the message box and keeps each text. box.reports still receives every
    // problem, boxed or not.
    Report_set_box([&](const QString& text) { boxed << text; });
    box.write_chapter(1, {"0,99", "0,98", "3,5", "3,6", "0,97", "3", "8,1,a,b"});
    box.write_chapter(2, {"0,99", "8,1,a,b"});
    Game_state.Chapter_no = 1;
    Game game(box);
    game.start();
    QCOMPARE(box.reports.size(), 6); // stderr gets every one
    QCOMPARE(boxed,
        (QStringList{QStringLiteral("dat/n01:1: wait needs 1 to 32 seconds: \"0,99\""),
            QStringLiteral("dat/n01:3: img/back05: file not found: \"3,5\"\n\n"
                           "1 more problem in this chapter is on stderr."),
            QStringLiteral("dat/n01:6: background needs a number from -32767 to 32767: \"3\"\n\n"
                           "2 more problems in this chapter are on stderr.")}));
    // A new chapter boxes each kind again.
    QTest::keyClick(&game.form, Qt::Key_Return);
    box.clock.advance(1000);
    // Three boxes from chapter 1 and one from chapter 2, whose wait problem is of a kind already
    // boxed in the chapter before.
    QCOMPARE(boxed.size(), 4);
    QCOMPARE(boxed.last(), QStringLiteral("dat/n02:1: wait needs 1 to 32 seconds: \"0,99\""));
}

void TestRunner::closing_while_a_report_box_is_up()
{
    Sandbox box;
    Report_set_box(nullptr); // the real box
    box.write_chapter(0, {"0,99", "8,1,a,b"});
    Game game(box);
    // Both start with the value that fails, so the test passes only if act has run while the box
    // was up.
    bool modal = true, box_was_up = false;
    // Closes the game window as a reader would, from the window system, once the box shows.
    struct OnBox : QObject {
        std::function<void()> act;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The timer of 0 ms puts act off to the event loop, so it runs once the box has
            // finished showing and not in the middle of its show event.
            if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched))
                QTimer::singleShot(0, act);
            // False lets the event go on to its receiver; the filter watches and holds nothing
            // back.
            return false;
        }
    } on_box;
    on_box.act = [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            box_was_up = box_was_up || (qobject_cast<QMessageBox*>(w) && w->isVisible());
        // The game window is not blocked, so the window system's close request reaches it.
        modal = QGuiApplication::modalWindow() != nullptr;
        game.form.close();
    };
    // A filter on the application sees the events of every widget, and the box is not known
    // beforehand. When on_box is destroyed at the end of the slot, Qt drops it as a filter.
    qApp->installEventFilter(&on_box);
    game.start();
    // No events are processed between start() and this check, so the box must have been shown, and
    // the window closed, while start() was still running.
    QVERIFY(box_was_up);
    QVERIFY(!modal);
    QVERIFY(game.form.closed());
    QVERIFY(game.name().isEmpty()); // nothing more was read
    for (QWidget* w : QApplication::topLevelWidgets())
        QVERIFY(!(qobject_cast<QMessageBox*>(w) && w->isVisible()));
}

// The file of chapter 3 is never written. The window closes with one report and the stored 3
// stays, although a chapter that cannot be opened might look like one that has ended.
void TestRunner::missing_chapter_closes_the_window_keeping_progress()
{
    Sandbox box;
    Progress_write(3);
    Game_state.Chapter_no = 3;
    Game_state.Replay_flag = 1;
    Game game(box);
    game.start();
    QVERIFY(game.form.closed());
    QCOMPARE(Progress_read(), std::int16_t(3));
    QCOMPARE(box.reports.size(), 1);
    QVERIFY(box.reports[0].startsWith(QStringLiteral("dat/n03: cannot open the chapter")));
}

// Each row gives the chapter and the pause at which the window is closed. The D that follows would
// show the chapter title, so a title still hidden proves that reading stopped.
void TestRunner::closing_stops_reading_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("close_at_pause");
    QTest::newRow("while typing") << QStringList{"8,1,a,あいうえお", "D"} << 3;
    QTest::newRow("while a message without wait types")
        << QStringList{"9,1,a,あいうえお", "D"} << 2;
    QTest::newRow("during a synchronous sound") << QStringList{"1,long.wav", "D"} << 1;
    // The text after the name is empty, so the first pause belongs to the name.
    QTest::newRow("during the name's processing") << QStringList{"8,1,a,", "D"} << 1;
}

void TestRunner::closing_stops_reading()
{
    QFETCH(QStringList, lines);
    QFETCH(int, close_at_pause);
    Sandbox box;
    box.write_file(QStringLiteral("snd/long.wav"), "RIFF");
    // A length of one minute gives the synchronous sound a pause of its own, in which the window
    // can be closed.
    box.sound.lengths["long.wav"] = 60000;
    box.write_chapter(0, lines);
    Game game(box);
    int pauses = 0;
    // The window is closed from inside a pause, while start() is still at work further up the call
    // stack. The reading has to notice this when the pause returns.
    box.clock.on_pause = [&](PauseInput) {
        if (++pauses == close_at_pause)
            game.form.close();
    };
    game.start();
    // The function holds references to this slot's variables and would count further pauses. It is
    // taken away before the key and the stray advance below.
    box.clock.on_pause = nullptr;
    QVERIFY(game.form.closed());
    QVERIFY(game.form.lbl_Chapter->isHidden()); // the next line never ran
    QVERIFY(!box.clock.any_timer_armed());
    QVERIFY(
        !box.store_text().contains(QStringLiteral("[setting]"))); // where it closed is [reader]'s
    QTest::keyClick(&game.form, Qt::Key_Return);
    game.form.Advance(); // a stray advance after closing reads nothing
    QVERIFY(game.form.lbl_Chapter->isHidden());
}

// C opens the name entry, Form3. The full-width ＠ in the message's name field is then shown as the
// name chosen there.
void TestRunner::name_entry_lies_over_the_message_area()
{
    Sandbox box;
    box.write_chapter(0, {"C", "8,1,＠,＠です"});
    QPoint at;
    ModalHandler modal([&](QDialog* d) {
        // The position is taken while the dialog is open and compared later with the game window's
        // frame, so the test does not depend on where the window system puts the window.
        at = d->pos();
        Game_state.Chara_nm = QStringLiteral("ミナ");
    });
    Game game(box);
    game.start();
    QCOMPARE(modal.seen, QStringList{"Form3"});
    QCOMPARE(at, game.form.frameGeometry().topLeft() + QPoint(107, 433));
    QCOMPARE(game.name(), QStringLiteral("ミナ"));
}

// Makes the QApplication that the widgets need and runs the slots in the order they are declared.
// The moc file is included below because the class with Q_OBJECT is defined in this source file
// itself.
QTEST_MAIN(TestRunner)
#include "test_runner.moc"

// SPDX-License-Identifier: MIT
// Going back in the reading: a game window reopened at a place it has read, the stage rebuilt as
// it was there, in the same chapter and across a chapter end. On the manual clock.

#include "GameWindow.h"
#include "Picture_bytes.h"
#include "Seen.h"
#include "Testing.h"

#include "comforts/Resume.h"
#include "player/Form1.h"
#include "player/Form3.h"
#include "state/Module1.h"
#include "toolkit/ClickLabel.h"
#include "toolkit/Surface.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <map>
#include <utility>

namespace {

// A character of `color` in the key's magenta, so that what is under it shows around it.
QImage figure(QRgb color)
{
    QImage image = Image_filled(200, 400, qRgb(255, 0, 128));
    for (int y = 100; y < 400; ++y)
        for (int x = 40 + (qRed(color) % 40); x < 150; ++x)
            image.setPixel(x, y, color);
    return image;
}

// Chapter 1 ends on a scene that chapter 2 opens over; chapter 2 changes its stage at every
// message, with an overlay, messages without wait, a title and the name entry on the way.
const QStringList Chapter1 = {
    "B,1,2", "3,1", "5,1",
    "8,1,ミナ,いち", // 4
    "7,-2", "9,3,トワ,（小声で）",
    "8,3,トワ,に", // 7
};
const QStringList Chapter2 = {
    "8,1,ミナ,前の場面のまま", // 1
    "3,-1", "D", "1,bell.wav", "0,1", "E", "B,2,1", "3,2", "5,1",
    "8,1,ミナ,さん", // 10
    "4,-1", "6,-2",
    "8,2,ミナ,し", // 13
    "C", "2,wind.wav", "4,0", "9,2,＠,＠です",
    "8,2,＠,ご", // 18
    "A",
    "8,0,,おしまい", // 20
};
const int Chapter1_places[] = {4, 7};
const int Chapter2_places[] = {1, 10, 13, 18, 20};

void fixture(Sandbox& box)
{
    box.write_file(
        QStringLiteral("img/back01"), Encoded(Image_filled(600, 400, qRgb(40, 90, 160)), "bmp"));
    box.write_file(
        QStringLiteral("img/back02"), Encoded(Image_filled(600, 400, qRgb(90, 160, 40)), "bmp"));
    QImage event = Image_filled(600, 400, qRgb(255, 0, 128));
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 300; ++x)
            event.setPixel(x, y, qRgb(220, 200, 90));
    box.write_file(QStringLiteral("img/nibent01"), Encoded(event, "bmp"));
    box.write_file(QStringLiteral("img/ed01"), Encoded(figure(qRgb(200, 60, 60)), "bmp"));
    box.write_file(QStringLiteral("img/ed02"), Encoded(figure(qRgb(60, 60, 200)), "bmp"));
    box.write_file(QStringLiteral("snd/bell.wav"), Wav_bytes(100));
    box.write_file(QStringLiteral("snd/wind.wav"), Wav_bytes(100));
    box.write_chapter(1, Chapter1);
    box.write_chapter(2, Chapter2);
    box.write_chapter(3, {"8,1,次,つぎ"});
}

// The name entry, answered as a reader typing a name would.
void name_typed(QDialog* dialog)
{
    if (auto* entry = qobject_cast<Form3*>(dialog)) {
        entry->Text1->setText(QStringLiteral("ソラ"));
        entry->Command2_Click();
    }
}

struct Game : GameWindow {
    using GameWindow::GameWindow;
    // Runs the timers until the reading waits at a message or the chapter steps on.
    void to_message()
    {
        for (int i = 0; i < 100 && !waiting() && !form.closed(); ++i)
            if (!box.clock.run_next_timer())
                return;
    }
    // Reads from chapter 1 to chapter 3's first message, pressing Enter at each waiting one,
    // and keeps what every waiting message showed as it was first shown.
    std::map<std::pair<int, int>, Seen> read_through(bool from_start = true)
    {
        std::map<std::pair<int, int>, Seen> seen;
        int line = place().second;
        const QMetaObject::Connection on = QObject::connect(
            &form, &Form1::Message_begins, [&line](int at, const MessageArg&, bool waits) {
                if (waits)
                    line = at;
            });
        if (from_start)
            start();
        while (!form.closed() && Game_state.Chapter_no < 3) {
            to_message();
            if (!waiting())
                break;
            seen.emplace(std::pair(int(Game_state.Chapter_no), line), Seen(*this));
            QTest::keyClick(&form, Qt::Key_Return);
        }
        to_message();
        QObject::disconnect(on);
        return seen;
    }
    // The waiting message the reader is at: the chapter, and its line in the backlog.
    std::pair<int, int> place()
    {
        const auto& entries = comforts.backlog.history().entries();
        if (entries.empty() || !waiting())
            return {-1, 0};
        return {int(Game_state.Chapter_no), entries.back().line};
    }
};

// Opens the backlog with Page Up and runs `inside` from its event loop, as a reader's input
// would come; then runs what the panel left to do once it closed.
void in_backlog(Game& game, const std::function<void()>& inside)
{
    bool ran = false;
    QTimer::singleShot(0, &game.form, [&] {
        ran = game.comforts.backlog.is_open();
        if (ran)
            inside();
        game.comforts.backlog.close();
    });
    QTest::keyClick(&game.form, Qt::Key_PageUp);
    QVERIFY2(ran, "the backlog did not open");
    QCoreApplication::processEvents();
}

} // namespace

class TestRollback : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reopening_rebuilds_the_stage_as_it_was_shown();
    void reopening_refuses_what_is_no_waiting_message_data();
    void reopening_refuses_what_is_no_waiting_message();
    void reopening_while_a_message_types_waits_for_it();
    void backspace_steps_back_to_each_message_as_it_was_shown();
    void a_message_chosen_in_the_backlog_is_returned_to_data();
    void a_message_chosen_in_the_backlog_is_returned_to();
    void the_options_that_end_the_prologue_come_again();
    void a_resumed_window_steps_back_over_the_way_there();
    void the_chapter_read_on_to_comes_back_over_the_last_ones_scene();
};

void TestRollback::reopening_rebuilds_the_stage_as_it_was_shown()
{
    Sandbox box;
    fixture(box);
    ModalHandler names(name_typed);
    Game_state.Chapter_no = 1;
    Game game(box);
    const auto seen = game.read_through();
    QCOMPARE(seen.size(), std::size(Chapter1_places) + std::size(Chapter2_places));
    QCOMPARE(Game_state.Chapter_no, 3);
    const std::int16_t progress = Progress_read();
    const qsizetype names_seen = names.seen.size();
    // From the last place back to the first, then forward again: across the chapter end both
    // ways, and from every other place.
    std::vector<std::pair<int, int>> order;
    for (auto it = seen.rbegin(); it != seen.rend(); ++it)
        order.push_back(it->first);
    for (const auto& [place, shown] : seen)
        order.push_back(place);
    box.sound.played.clear();
    for (const auto& [chapter, line] : order) {
        if (chapter == 2 && line == 1)
            continue; // shown over chapter 1's stage, which a reopened window does not have

        const QString at = QStringLiteral("chapter %1 line %2").arg(chapter).arg(line);
        QVERIFY2(game.form.Reopen_at(chapter, line), qPrintable(at));
        game.to_message();
        QVERIFY2(game.waiting(), qPrintable(at));
        QCOMPARE(Game_state.Chapter_no, chapter);
        compare_shown(Seen(game), seen.at({chapter, line}));
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(at));
    }
    QVERIFY(box.sound.played.isEmpty()); // nothing sounds on the way
    QCOMPARE(names.seen.size(), names_seen); // no place is read to past the name entry
    QCOMPARE(Progress_read(), progress);
    QVERIFY(box.reports.isEmpty());
}

void TestRollback::reopening_refuses_what_is_no_waiting_message_data()
{
    QTest::addColumn<int>("chapter");
    QTest::addColumn<int>("line");
    QTest::newRow("a line without wait") << 2 << 17;
    QTest::newRow("a picture line") << 2 << 8;
    QTest::newRow("past the end") << 2 << 21;
    QTest::newRow("line 0") << 2 << 0;
    QTest::newRow("a missing chapter") << 4 << 1;
    QTest::newRow("no chapter") << -1 << 1;
}

void TestRollback::reopening_refuses_what_is_no_waiting_message()
{
    QFETCH(int, chapter);
    QFETCH(int, line);
    Sandbox box;
    fixture(box);
    Game_state.Chapter_no = 1;
    Game game(box);
    game.start();
    game.to_message();
    QVERIFY(game.waiting());
    const Seen before(game);
    QVERIFY(!game.form.Reopen_at(chapter, line));
    compare_shown(Seen(game), before);
    QCOMPARE(Game_state.Chapter_no, 1);
    QVERIFY(box.reports.isEmpty());
}

void TestRollback::reopening_while_a_message_types_waits_for_it()
{
    // Asked from inside the typing, as a key read between two characters would: the message
    // shows whole, and the window reopens once the reading has returned.
    Sandbox box;
    fixture(box);
    Game_state.Chapter_no = 2;
    Game_state.Message_speed = 2;
    Game game(box);
    game.start();
    game.to_message();
    QTest::keyClick(&game.form, Qt::Key_Return); // the scene of line 10
    game.to_message();
    const Seen at_10(game);
    bool asked = false, reopened = false;
    box.clock.on_pause = [&](PauseInput) {
        if (!asked && game.form.typing()) {
            asked = true;
            reopened = game.form.Reopen_at(2, 10);
        }
    };
    QTest::keyClick(&game.form, Qt::Key_Return); // to line 13, typing
    game.to_message();
    box.clock.on_pause = nullptr;
    QVERIFY(asked && reopened);
    QVERIFY(game.waiting());
    compare_shown(Seen(game), at_10);
}

void TestRollback::backspace_steps_back_to_each_message_as_it_was_shown()
{
    Sandbox box;
    fixture(box);
    ModalHandler names(name_typed);
    Game_state.Chapter_no = 1;
    Game game(box);
    const auto seen = game.read_through();
    QCOMPARE(Game_state.Chapter_no, 3);
    const std::int16_t progress = Progress_read();
    QCOMPARE(progress, 3);
    const qsizetype names_seen = names.seen.size();
    box.sound.played.clear();
    // From chapter 3's first message back to chapter 1's first, one message a press: every
    // stage as it was first shown. (Chapter 2's first message showed over chapter 1's last
    // scene, which only the chapter read on to last keeps: see the test below.)
    for (auto it = seen.rbegin(); it != seen.rend(); ++it) {
        const auto& [chapter, line] = it->first;
        const QString at = QStringLiteral("chapter %1 line %2").arg(chapter).arg(line);
        QTest::keyClick(&game.form, Qt::Key_Backspace);
        game.to_message();
        QVERIFY2(game.waiting(), qPrintable(at));
        QCOMPARE(game.place(), it->first);
        QCOMPARE(Game_state.Chapter_no, chapter);
        if (it->first != std::pair(2, 1))
            compare_shown(Seen(game), it->second);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(at));
    }
    // At the first message there is nothing to go back to.
    const Seen first(game);
    QTest::keyClick(&game.form, Qt::Key_Backspace);
    game.to_message();
    compare_shown(Seen(game), first);
    QCOMPARE(game.place(), std::pair(1, 4));
    QCOMPARE(game.comforts.backlog.history().messages(), 1);
    QVERIFY(box.sound.played.isEmpty());
    QCOMPARE(Progress_read(), progress); // a rollback writes no progress
    QCOMPARE(Game_state.Chara_nm, QStringLiteral("ソラ")); // nor the name

    // Read on from there: the same stages again, the name entry comes again, and chapter 1's
    // end does not lower the progress.
    std::int16_t lowest = progress;
    QObject::connect(&game.form, &Form1::Chapter_opened, &game.form,
        [&] { lowest = std::min(lowest, Progress_read()); });
    QTest::keyClick(&game.form, Qt::Key_Return);
    const auto again = game.read_through(false);
    QCOMPARE(names.seen.size(), names_seen + 1);
    QCOMPARE(lowest, progress);
    QCOMPARE(Progress_read(), progress);
    QCOMPARE(again.size(), seen.size() - 1);
    for (const auto& [place, shown] : again) {
        compare_shown(shown, seen.at(place));
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(
                QStringLiteral("read again at %1:%2").arg(place.first).arg(place.second)));
    }
    QVERIFY(box.reports.isEmpty());
}

void TestRollback::a_message_chosen_in_the_backlog_is_returned_to_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("ups"); // Up presses before choosing
    QTest::addColumn<int>("line"); // returned to, in chapter 2; 0 for none
    QTest::newRow("Enter, two messages up") << "Enter" << 2 << 13;
    QTest::newRow("Backspace, one message up") << "Backspace" << 1 << 18;
    QTest::newRow("Enter at the message at hand") << "Enter" << 0 << 20;
    QTest::newRow("Up past the oldest stays at it") << "Enter" << 9 << 1;
    QTest::newRow("a double click on the newest") << "DoubleClick" << 3 << 20;
    QTest::newRow("Escape returns nowhere") << "Escape" << 2 << 0;
}

void TestRollback::a_message_chosen_in_the_backlog_is_returned_to()
{
    QFETCH(QString, way);
    QFETCH(int, ups);
    QFETCH(int, line);
    Sandbox box;
    fixture(box);
    ModalHandler names(name_typed);
    Game_state.Chapter_no = 2;
    Game game(box);
    game.start();
    std::map<int, Seen> seen;
    for (int i = 0; i < 5; ++i) {
        game.to_message();
        QVERIFY(game.waiting());
        seen.emplace(game.place().second, Seen(game));
        if (i < 4)
            QTest::keyClick(&game.form, Qt::Key_Return);
    }
    QCOMPARE(game.place(), std::pair(2, 20));
    const QSignalSpy begins(&game.form, &Form1::Message_begins);
    in_backlog(game, [&] {
        for (int i = 0; i < ups; ++i)
            QTest::keyClick(&game.form, Qt::Key_Up);
        QWidget* panel = game.comforts.backlog.panel();
        if (way == QLatin1String("DoubleClick")) // the newest entry lies at the bottom
            QTest::mouseDClick(panel, Qt::LeftButton, {}, QPoint(300, panel->height() - 16));
        else if (way == QLatin1String("Enter"))
            QTest::keyClick(&game.form, Qt::Key_Return);
        else if (way == QLatin1String("Backspace"))
            QTest::keyClick(&game.form, Qt::Key_Backspace);
        else
            QTest::keyClick(&game.form, Qt::Key_Escape);
        QVERIFY(!game.comforts.backlog.is_open());
    });
    game.to_message();
    QVERIFY(game.waiting());
    if (line == 0) {
        QCOMPARE(begins.count(), 0);
        QCOMPARE(game.place(), std::pair(2, 20));
        return;
    }
    QVERIFY(begins.count() > 0);
    QCOMPARE(game.place(), std::pair(2, line));
    compare_shown(Seen(game), seen.at(line));
}

void TestRollback::the_options_that_end_the_prologue_come_again()
{
    // Back from chapter 1 into the prologue: its end opens the options again, and the options
    // stored stay as the reader left them until they answer.
    Sandbox box;
    box.write_chapter(0, {"8,1,a,x", "8,1,b,y"});
    box.write_chapter(1, {"8,1,c,z", "8,1,d,w"});
    ModalHandler dialogs;
    Game game(box);
    game.start();
    QTest::keyClick(&game.form, Qt::Key_Return);
    QTest::keyClick(&game.form, Qt::Key_Return); // the prologue ends: the options
    QCOMPARE(dialogs.seen, QStringList{"Form2"});
    game.to_message();
    QCOMPARE(game.name(), QStringLiteral("c"));
    QCOMPARE(Progress_read(), 1);
    const QString stored = box.store_text();
    QTest::keyClick(&game.form, Qt::Key_Backspace);
    game.to_message();
    QCOMPARE(game.place(), std::pair(0, 2));
    QCOMPARE(game.name(), QStringLiteral("b"));
    QCOMPARE(box.store_text(), stored);
    QCOMPARE(dialogs.seen.size(), 1);
    QTest::keyClick(&game.form, Qt::Key_Return);
    QCOMPARE(dialogs.seen, (QStringList{"Form2", "Form2"}));
    game.to_message();
    QCOMPARE(game.name(), QStringLiteral("c"));
    QCOMPARE(Progress_read(), 1);
}

void TestRollback::a_resumed_window_steps_back_over_the_way_there()
{
    // Resumed at chapter 2's fourth message, the window steps back to the messages it never
    // showed: their stages as reading had shown them, from the chapter's start, not from the
    // place the window opened at.
    Sandbox box;
    fixture(box);
    ModalHandler names(name_typed);
    Game_state.Chapter_no = 2;
    std::map<int, Seen> seen;
    {
        Game game(box);
        game.start();
        for (int i = 0; i < 4; ++i) {
            game.to_message();
            seen.emplace(game.place().second, Seen(game));
            if (i < 3)
                QTest::keyClick(&game.form, Qt::Key_Return);
        }
        QCOMPARE(game.place(), std::pair(2, 18));
        game.form.close();
    }
    const ResumeOffer offer = Resume_offer();
    QVERIFY(offer.point);
    QCOMPARE(offer.point->line, 18);
    Resume_prepare(*offer.point);
    // The game's record keeps the last list of any window: as the first window began.
    Game_state.Chara_tbl = {};
    Game_state.Chara_cnt = 0;
    Game game(box);
    game.comforts.resume.set_point(*offer.point);
    game.start();
    QCOMPARE(game.place(), std::pair(2, 18));
    for (const int line : {13, 10, 1}) {
        QTest::keyClick(&game.form, Qt::Key_Backspace);
        game.to_message();
        QCOMPARE(game.place(), std::pair(2, line));
        compare_shown(Seen(game), seen.at(line));
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("at line %1").arg(line)));
    }
}

void TestRollback::the_chapter_read_on_to_comes_back_over_the_last_ones_scene()
{
    // Chapter 2 begins with a message over chapter 1's last scene: going back to it in the
    // chapter being read gives that scene again, buffers and all; then further back into
    // chapter 1, and chapter 2 read on to once more shows it over that scene again.
    Sandbox box;
    fixture(box);
    Game_state.Chapter_no = 1;
    Game game(box);
    game.start();
    std::map<std::pair<int, int>, Seen> seen;
    for (int i = 0; i < 4; ++i) {
        game.to_message();
        seen.emplace(game.place(), Seen(game));
        if (i < 3)
            QTest::keyClick(&game.form, Qt::Key_Return);
    }
    QCOMPARE(game.place(), std::pair(2, 10));
    for (const auto& place : {std::pair(2, 1), std::pair(1, 7)}) {
        QTest::keyClick(&game.form, Qt::Key_Backspace);
        game.to_message();
        QCOMPARE(game.place(), place);
        compare_shown(Seen(game), seen.at(place));
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("at %1:%2").arg(place.first).arg(place.second)));
    }
    QTest::keyClick(&game.form, Qt::Key_Return);
    game.to_message();
    QCOMPARE(game.place(), std::pair(2, 1));
    compare_shown(Seen(game), seen.at({2, 1}));
}

QTEST_MAIN(TestRollback)

#include "test_rollback.moc"

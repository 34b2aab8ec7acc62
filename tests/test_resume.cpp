// SPDX-License-Identifier: MIT
// Resume where you closed: the place a game window closed at, the stage rebuilt there as reading
// had left it, the menus' entry, and what forgets or refuses a place. On the manual clock.

#include "GameWindow.h"
#include "Picture_bytes.h"
#include "Seen.h"
#include "Testing.h"

#include "comforts/ReadLines.h"
#include "comforts/ReaderFlags.h"
#include "comforts/Resume.h"
#include "comforts/ResumePoint.h"
#include "player/Form1.h"
#include "player/Form3.h"
#include "player/Script.h"
#include "screens/Form0.h"
#include "screens/Form4.h"
#include "state/Module1.h"
#include "toolkit/ChapterFile.h"
#include "toolkit/ClickLabel.h"
#include "toolkit/Store.h"
#include "toolkit/Surface.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <random>

namespace {

// A character of `color` standing in the key, a mark at its top left that shows which way it
// faces.
QImage figure(QRgb color)
{
    QImage image = Image_filled(200, 400, qRgb(255, 0, 128));
    for (int y = 100; y < 400; ++y)
        for (int x = 50; x < 150; ++x)
            image.setPixel(x, y, color);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, qRgb(250, 250, 0));
    return image;
}

// Chapter 2 holds every kind of line; each waiting message is a place to close at.
const QStringList Chapter2 = {
    "B,1,2", // 1
    "3,1", "D", "1,bell.wav",
    "0,2", // 5
    "E", "5,1",
    "8,1,ミナ,はじめまして", // 8
    "C",
    "4,-1", // 10
    "7,-2", "9,2,＠,（小声で）",
    "8,3,＠,＠です", // 13
    "2,wind.wav",
    "3,2", // 15
    "6,2",
    "8,2,トワ,こんにちは", // 17
    "A",
    "8,0,,おしまい", // 19
};

// Scenes whose stage owes to lines long before the place: a longer list's holder, an overlay,
// a white stage whose column comes from the background before it.
const QStringList Scenes = {
    "B,1,2,42", "3,1", "5,1", "6,2", "7,42",
    "8,1,a,x", // 6
    "B,2", "4,-1", "5,42",
    "8,1,b,y", // 10
    "4,0", "3,0", "6,1",
    "8,1,c,z", // 14
};

void fixture(Sandbox& box, const QStringList& chapter = Chapter2)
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
    box.write_file(QStringLiteral("img/oa02"), Encoded(figure(qRgb(60, 200, 60)), "bmp"));
    box.write_file(QStringLiteral("snd/bell.wav"), "RIFF");
    box.write_file(QStringLiteral("snd/wind.wav"), "RIFF");
    box.write_chapter(2, chapter);
    box.write_chapter(3, {"8,1,次,つぎ"});
}

struct Game : GameWindow {
    using GameWindow::GameWindow;
    // Runs the timers and presses Enter at `enters` waiting messages.
    void read_on(int enters)
    {
        for (int i = 0; i < enters; ++i) {
            box.clock.run_timers(10000);
            QTest::keyClick(&form, Qt::Key_Return);
        }
        box.clock.run_timers(10000);
    }
};

// A chapter of `lines` random lines of every kind but sounds and the name entry, from `seed`:
// many scenes, characters put from lists that change under them (mirrored too, one wider than
// its column), messages without wait over one another, titles and waits.
QStringList random_chapter(unsigned seed, int lines)
{
    std::mt19937 random(seed);
    const auto pick = [&](const std::vector<QString>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    const auto percent = [&] { return std::uniform_int_distribution<int>(0, 99)(random); };
    const std::vector<QString> ids = {"1", "2", "3", "4", "42", "5"};
    const std::vector<QString> puts = {"0", "1", "-1", "2", "-2", "3", "-3", "4", "42", "-42", "7"};
    QStringList chapter;
    for (int i = 0; i < lines; ++i) {
        const int p = percent();
        if (p < 8) {
            chapter << "3," + pick({"-1", "0", "1", "2", "3", "3"});
        } else if (p < 16) {
            chapter << "4," + pick({"-2", "-1", "0", "1", "2"});
        } else if (p < 44) {
            chapter << pick({"5", "6", "7"}) + "," + pick(puts);
        } else if (p < 52) {
            QString list = QStringLiteral("B");
            for (int n = std::uniform_int_distribution<int>(0, 5)(random); n > 0; --n)
                list += "," + pick(ids);
            chapter << list;
        } else if (p < 55) {
            chapter << QStringLiteral("A");
        } else if (p < 59) {
            chapter << pick({"D", "E"});
        } else if (p < 70) {
            chapter << "9," + pick({"1", "2", "3"}) + ",x,"
                    + pick({"ＡＢ", "　　Ｃ", "いろは", "＠"});
        } else if (p < 74) {
            chapter << QStringLiteral("0,1");
        } else {
            chapter << "8," + pick({"1", "2", "3"}) + ",m" + QString::number(i) + ",たちつ";
        }
    }
    return chapter;
}

// The pictures random_chapter() names beside the fixture's: a background whose columns differ,
// an overlay with holes, a wide and a small character.
void random_fixture(Sandbox& box, const QStringList& chapter)
{
    fixture(box, chapter);
    QImage stripes(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x)
            stripes.setPixel(x, y, qRgb(x % 256, (x / 3 + y) % 256, y % 256));
    box.write_file(QStringLiteral("img/back03"), Encoded(stripes, "bmp"));
    QImage holes = Image_filled(600, 400, qRgb(255, 0, 128));
    for (int y = 0; y < 400; y += 2)
        for (int x = (y / 2) % 3; x < 600; x += 3)
            holes.setPixel(x, y, qRgb(10, 200, 220));
    box.write_file(QStringLiteral("img/nibent02"), Encoded(holes, "bmp"));
    QImage wide = Image_filled(320, 400, qRgb(255, 0, 128));
    for (int y = 50; y < 400; ++y)
        for (int x = 0; x < 320; x += 2)
            wide.setPixel(x, y, qRgb(240, 120, 20));
    box.write_file(QStringLiteral("img/ed03"), Encoded(wide, "bmp"));
    box.write_file(
        QStringLiteral("img/ed04"), Encoded(figure(qRgb(20, 20, 20)).scaled(90, 150), "bmp"));
}

// The name entry, answered as a reader typing a name would.
void name_typed(QDialog* dialog)
{
    if (auto* entry = qobject_cast<Form3*>(dialog)) {
        entry->Text1->setText(QStringLiteral("ソラ"));
        entry->Command2_Click();
    }
}

// The window's menu entries about resuming; "(off) " before a disabled one.
QStringList entries(QWidget* window)
{
    QMenu menu;
    dynamic_cast<MenuEntries*>(window)->Menu_entries_add(&menu);
    QStringList texts;
    for (const QAction* a : menu.actions())
        if (a->text().contains(QStringLiteral("esume")))
            texts << (a->isEnabled() ? QString() : QStringLiteral("(off) ")) + a->text();
    return texts;
}

// A place in chapter 2 as the game window stores it, its stamp the file's.
ResumePoint place(Sandbox& box, int line)
{
    const QByteArray path = QFile::encodeName(box.folder() + QStringLiteral("/dat/n02"));
    return {2, line, 0, File_stamp(path).value_or(FileStamp{}), QStringLiteral("ソラ")};
}

} // namespace

class TestResume : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resume_rebuilds_the_stage_and_reads_on_data();
    void resume_rebuilds_the_stage_and_reads_on();
    void resume_leaves_what_reading_leaves_data();
    void resume_leaves_what_reading_leaves();
    void resume_reports_the_pictures_that_stay();
    void resume_keeps_the_pictures_within_the_budget();
    void closing_stores_the_place_and_finishing_forgets_it();
    void the_place_is_kept_as_the_reading_goes();
    void menus_offer_the_place_data();
    void menus_offer_the_place();
    void menus_read_the_chapter_once_for_its_size_and_time();
    void damaged_places_are_reported_once_and_replaced_data();
    void damaged_places_are_reported_once_and_replaced();
};

void TestResume::resume_rebuilds_the_stage_and_reads_on_data()
{
    QTest::addColumn<QStringList>("chapter");
    QTest::addColumn<int>("enters"); // Enter presses from the start to the place
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("replay");
    QTest::addColumn<QString>("next"); // the speaker after one more Enter
    QTest::newRow("first message, after a title, a sound and a wait")
        << Chapter2 << 0 << 8 << 0 << "ソラ";
    QTest::newRow("a message without wait under it, over an event")
        << Chapter2 << 1 << 13 << 1 << "トワ";
    QTest::newRow("a new background after the name entry") << Chapter2 << 2 << 17 << 0 << "";
    QTest::newRow("after a clear, the chapter's last") << Chapter2 << 3 << 19 << 0 << "次";
    QTest::newRow("a holder of an earlier list, over an overlay") << Scenes << 1 << 10 << 0 << "c";
    QTest::newRow("a white stage, a column of the background before")
        << Scenes << 2 << 14 << 0 << "次";
}

void TestResume::resume_rebuilds_the_stage_and_reads_on()
{
    QFETCH(QStringList, chapter);
    QFETCH(int, enters);
    QFETCH(int, line);
    QFETCH(int, replay);
    QFETCH(QString, next);
    Sandbox box;
    fixture(box, chapter);
    Progress_write(2);
    box.store_set(QStringLiteral("Message_speed"), QStringLiteral("3"));
    Setting_load();
    Game_state.Chapter_no = 2;
    Game_state.Replay_flag = std::int16_t(replay);
    std::optional<Seen> read;
    std::deque<BacklogEntry> read_backlog;
    {
        ModalHandler entry(name_typed);
        Game game(box);
        game.start();
        game.read_on(enters);
        QVERIFY(game.waiting());
        read.emplace(game);
        read_backlog = game.comforts.backlog.history().entries();
        game.form.close();
    }
    const std::optional<ResumePoint> point = Resume_read();
    QVERIFY(point);
    QCOMPARE(point->line, line);
    QCOMPARE(point->replay, std::int16_t(replay));
    QCOMPARE(
        point->name, chapter == Chapter2 && enters > 0 ? QStringLiteral("ソラ") : Default_name);

    // Another day: another name stored, the game's record as the title leaves it.
    box.store_set(QStringLiteral("Chara_nm"), QStringLiteral("別名"));
    Game_state = GameState{};
    Game_state.Chara_tbl.fill(99);
    box.sound.played.clear();
    const qint64 paused = box.clock.paused_total;
    const ResumeOffer offer = Resume_offer();
    QVERIFY(offer.point);
    Resume_prepare(*offer.point);
    ModalHandler modal(name_typed);
    Game game(box);
    game.comforts.resume.set_point(*offer.point);
    const qint64 opened = box.clock.now();
    game.start();
    // At once: no wait, sound or name entry on the way.
    QCOMPARE(box.clock.now(), opened + 100);
    QCOMPARE(box.clock.paused_total, paused);
    QVERIFY(box.sound.played.isEmpty());
    QVERIFY(modal.seen.isEmpty());
    const Seen resumed(game);
    compare_shown(resumed, *read);
    if (QTest::currentTestFailed())
        return;
    // The slots past the list hold what earlier lists left, in any window.
    QVERIFY(
        std::equal(resumed.tbl.begin(), resumed.tbl.begin() + resumed.cnt + 1, read->tbl.begin()));
    QCOMPARE(resumed.chara_nm, read->chara_nm);
    QCOMPARE(resumed.chapter, read->chapter);
    QCOMPARE(resumed.replay, read->replay);
    QVERIFY(box.reports.isEmpty());
    // The backlog holds the chapter's messages up to the place, as the reader saw them, each
    // with its place.
    const auto& kept = game.comforts.backlog.history().entries();
    QCOMPARE(kept.size(), read_backlog.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        QCOMPARE(kept[i].title, read_backlog[i].title);
        QCOMPARE(kept[i].name, read_backlog[i].name);
        QCOMPARE(kept[i].lines, read_backlog[i].lines);
        QCOMPARE(kept[i].chapter, 2);
        QCOMPARE(kept[i].line, read_backlog[i].line);
    }
    QCOMPARE(kept.back().line, line);

    game.read_on(1);
    QCOMPARE(game.name(), next);
    QVERIFY(game.waiting());
    // The message of the place was shown whole: a skip goes by it from now on.
    game.form.close();
    QFile file(box.folder() + QStringLiteral("/dat/n02"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    ReadLines lines_read;
    lines_read.load();
    lines_read.chapter_set(QStringLiteral("dat/n02"), ChapterFile::Digest(file.readAll()));
    QVERIFY(lines_read.contains(line));
}

void TestResume::resume_leaves_what_reading_leaves_data()
{
    QTest::addColumn<QStringList>("chapter");
    QTest::addColumn<int>("place"); // which waiting message, from 0; -1 the last
    for (unsigned seed = 1; seed <= 12; ++seed)
        QTest::addRow("random chapter %u", seed) << random_chapter(seed, 160) << int(seed * 5 % 23);
    // More mirrored characters than a resume keeps noted in one scene, and more messages without
    // wait in one box than it draws.
    QStringList crowd = {"B,1,3,42", "3,3", "4,-2"};
    for (int i = 0; i < 150; ++i)
        crowd << QStringLiteral("%1,-%2").arg(5 + i % 3).arg(i % 2 ? 3 : 42);
    // The wide one reaches into the next column, which keeps it when its own is drawn anew.
    crowd << "B,3,1"
          << "5,-3"
          << "5,1"
          << "8,1,a,b";
    QTest::newRow("a crowd of mirrored characters") << crowd << -1;
    QStringList messages = {"3,1", "8,1,a,b"};
    for (int i = 0; i < 400; ++i)
        messages
            << QStringLiteral("9,%1,x%2,%3").arg(1 + i % 3).arg(i).arg(i % 2 ? "ＡＢ" : "　　ＣＤ");
    messages << "8,2,last,ＥＦ";
    QTest::newRow("a box of many messages") << messages << -1;
}

void TestResume::resume_leaves_what_reading_leaves()
{
    QFETCH(QStringList, chapter);
    QFETCH(int, place);
    int waiting = 0;
    for (const QString& line : chapter)
        waiting += line.startsWith(QLatin1String("8,"));
    if (place < 0 || place >= waiting)
        place = waiting - 1;
    Sandbox box;
    random_fixture(box, chapter);
    Game_state.Message_speed = 3;
    Game_state.Sound_use = 0;
    Game_state.Chapter_no = 2;
    Game_state.Chara_tbl.fill(99);
    std::optional<Seen> read;
    {
        Game game(box);
        game.start();
        game.read_on(place);
        QVERIFY(game.waiting());
        read.emplace(game);
        game.form.close();
    }
    const std::optional<ResumePoint> point = Resume_read();
    QVERIFY(point);
    Game_state.Chara_tbl.fill(99);
    Resume_prepare(*point);
    Game_state.Message_speed = 3;
    Game game(box);
    game.comforts.resume.set_point(*point);
    game.start();
    const Seen resumed(game);
    compare_shown(resumed, *read);
    QVERIFY(resumed.tbl == read->tbl);
}

void TestResume::resume_reports_the_pictures_that_stay()
{
    // A background, a character and an event picture that do not load: only the event picture
    // is still in the stage's buffers at the place; the others were replaced on the way.
    const QStringList chapter = {"3,9", "3,1", "B,5", "B,1", "4,7", "4,0", "8,1,a,b"};
    Sandbox box;
    fixture(box, chapter);
    Game_state.Chapter_no = 2;
    Game_state.Message_speed = 3;
    {
        Game game(box);
        game.start();
        QCOMPARE(box.reports.size(), 3);
        game.form.close();
    }
    box.reports.clear();
    const std::optional<ResumePoint> point = Resume_read();
    QVERIFY(point);
    Resume_prepare(*point);
    Game game(box);
    game.comforts.resume.set_point(*point);
    game.start();
    QVERIFY(game.waiting());
    QCOMPARE(box.reports,
        QStringList{QStringLiteral("dat/n02:5: img/nibent07: file not found: \"4,7\"")});
}

void TestResume::resume_keeps_the_pictures_within_the_budget()
{
    // The budget refused the character of holder 0 (nothing is drawn in its column), and a later
    // list refilled the holder before the place: the resumed stage is as reading left it, and
    // says why as reading did.
    const QStringList chapter = {"3,1", "B,1", "5,1", "B,2", "8,1,a,x", "8,1,b,y"};
    Sandbox box;
    fixture(box, chapter);
    box.write_file(
        QStringLiteral("img/ed01"), Encoded(Image_filled(200, 400, qRgb(200, 0, 0)), "bmp"));
    box.write_file(
        QStringLiteral("img/ed02"), Encoded(Image_filled(100, 100, qRgb(0, 0, 200)), "bmp"));
    const qint64 budget = 200 << 10; // ed01 takes 320 KB decoded, ed02 40 KB
    Game_state.Chapter_no = 2;
    Game_state.Message_speed = 3;
    std::optional<Seen> read;
    QStringList read_reports;
    {
        Game game(box);
        game.form.stage.picture_budget = budget;
        game.start();
        game.read_on(1);
        read.emplace(game);
        read_reports = box.reports;
        game.form.close();
    }
    QCOMPARE(read_reports.size(), 1);
    box.reports.clear();
    const std::optional<ResumePoint> point = Resume_read();
    QVERIFY(point);
    Resume_prepare(*point);
    Game_state.Message_speed = 3;
    Game game(box);
    game.form.stage.picture_budget = budget;
    game.comforts.resume.set_point(*point);
    game.start();
    compare_shown(Seen(game), *read);
    QCOMPARE(box.reports, read_reports);
}

void TestResume::closing_stores_the_place_and_finishing_forgets_it()
{
    Sandbox box;
    fixture(box);
    Game_state.Message_speed = 3;
    Game_state.Chapter_no = 2;
    {
        // Closed before the chapter's first message: nothing to come back to.
        Game game(box);
        game.start();
        game.form.close();
    }
    QVERIFY(!Resume_read());
    QVERIFY(box.store_text().isEmpty());
    {
        // Closed while the first message types: that is the message the reader was at.
        Game_state.Message_speed = 1;
        Game game(box);
        box.clock.on_pause = [&](PauseInput) {
            if (game.form.message.typing())
                game.form.close();
        };
        game.start();
        box.clock.run_timers(10000);
        box.clock.on_pause = nullptr;
        QVERIFY(game.form.closed());
    }
    QCOMPARE(Resume_read().value_or(ResumePoint{}).line, 8);
    Game_state.Message_speed = 3;
    {
        ModalHandler entry(name_typed);
        Game game(box);
        game.start();
        game.read_on(2);
        game.form.close();
    }
    const std::optional<ResumePoint> point = Resume_read();
    QVERIFY(point);
    QCOMPARE(point->chapter, std::int16_t(2));
    QCOMPARE(point->line, 17);
    QVERIFY(point->stamp == place(box, 17).stamp);
    QVERIFY(box.store_text().contains(QStringLiteral("[reader]\nResume=\"2,17,0,")));
    QVERIFY(!Store_read(Resume_key)); // never in the game's own group

    // Another chapter finished keeps it; this one finished forgets it.
    {
        Game_state.Chapter_no = 3;
        box.write_chapter(4, {"8,1,x,y"});
        Game game(box);
        game.start();
        game.read_on(1);
        QCOMPARE(game.name(), QStringLiteral("x"));
    }
    QVERIFY(Resume_read());
    {
        Game_state.Chapter_no = 2;
        ModalHandler entry(name_typed);
        Game game(box);
        game.start();
        game.read_on(4);
        QCOMPARE(game.name(), QStringLiteral("次"));
        QVERIFY(!Resume_read()); // finished before the window closes in chapter 3's start
    }

    // A new game keeps it until it stores a place of its own: closed before its first message,
    // it leaves the place there.
    QVERIFY(Resume_write(place(box, 8)));
    Form0 title(box.services);
    std::optional<bool> kept;
    ModalHandler game([&](QDialog*) { kept = Resume_read().has_value(); });
    title.pic_new_Click();
    QCOMPARE(kept, true);
    QCOMPARE(Resume_read().value_or(ResumePoint{}).line, 8);
}

void TestResume::the_place_is_kept_as_the_reading_goes()
{
    Sandbox box;
    box.write_chapter(2, {"8,1,a,x", "8,1,b,y", "8,1,c,z", "8,1,d,w", "8,1,e,v"});
    Game_state.Chapter_no = 2;
    Game_state.Message_speed = 3;
    const auto stored_line = [] { return Resume_read().value_or(ResumePoint{}).line; };
    const auto enter = [&](Game& game) { QTest::keyClick(&game.form, Qt::Key_Return); };
    Game game(box);
    game.start();
    QCOMPARE(game.name(), QStringLiteral("a"));
    QVERIFY(!Resume_read()); // within a minute of opening
    box.clock.advance(Resume::Keep_every_ms - 200);
    enter(game);
    QCOMPARE(stored_line(), 0);
    // The focus goes to another window: the place is stored then.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&game.form, &deactivate);
    QCOMPARE(stored_line(), 2);
    const qint64 kept_at = box.clock.now();
    // At most once a minute as the reading goes, each time the place the reader is at.
    box.clock.advance(Resume::Keep_every_ms - 1);
    enter(game);
    QCOMPARE(stored_line(), 2);
    box.clock.advance(1);
    QVERIFY(box.clock.now() - kept_at >= Resume::Keep_every_ms);
    enter(game);
    QCOMPARE(stored_line(), 4);
    QVERIFY(Resume_read()->stamp == place(box, 4).stamp);
    enter(game);
    QCOMPARE(stored_line(), 4);
    // Hidden (minimized, or a handheld put to sleep): stored then too.
    QHideEvent hidden;
    QApplication::sendEvent(&game.form, &hidden);
    QCOMPARE(stored_line(), 5);
    // A lost display closes nothing: what was kept is what a resume finds.
    const std::optional<ResumePoint> kept = Resume_read();
    QVERIFY(kept);
    QCOMPARE(kept->chapter, std::int16_t(2));
    QCOMPARE(kept->name, Game_state.Chara_nm);
}

void TestResume::menus_offer_the_place_data()
{
    QTest::addColumn<int>("chapter");
    QTest::addColumn<QString>("change"); // to the chapter file after closing
    QTest::addColumn<QString>("entry");
    QTest::newRow("as left") << 2 << ""
                             << "Resume chapter 2 where you left it";
    QTest::newRow("the prologue") << 0 << ""
                                  << "Resume the prologue where you left it";
    QTest::newRow("the epilogue") << 5 << ""
                                  << "Resume the epilogue where you left it";
    // A changed chapter is searched for the message by the checkpoint kept with the place.
    QTest::newRow("a line added after") << 2 << "after"
                                        << "Resume chapter 2 where you left it";
    QTest::newRow("a line added before") << 2 << "before"
                                         << "Resume chapter 2 where you left it";
    QTest::newRow("written again, same size") << 2 << "time"
                                              << "Resume chapter 2 where you left it";
    QTest::newRow("the message rewritten")
        << 2 << "text"
        << "(off) Cannot resume chapter 2: dat/n02 changed since you left it";
    QTest::newRow("removed") << 3 << "remove"
                             << "(off) Cannot resume chapter 3: dat/n03 is missing";
}

void TestResume::menus_offer_the_place()
{
    QFETCH(int, chapter);
    QFETCH(QString, change);
    QFETCH(QString, entry);
    Sandbox box;
    box.write_chapter(chapter, {"0,1", "8,1,a,b", "8,1,c,d"});
    Progress_write(5);
    Game_state.Chapter_no = std::int16_t(chapter);
    {
        Game game(box);
        game.start();
        game.read_on(1);
        game.form.close();
    }
    const QString path = box.folder() + QStringLiteral("/dat/n0%1").arg(chapter);
    if (change == QLatin1String("after")) {
        box.write_chapter(chapter, {"0,1", "8,1,a,b", "8,1,c,d", "8,1,e,f"});
    } else if (change == QLatin1String("before")) {
        box.write_chapter(chapter, {"0,1", "3,1", "8,1,a,b", "8,1,c,d"});
    } else if (change == QLatin1String("text")) {
        box.write_chapter(chapter, {"0,1", "8,1,a,b", "8,1,c,changed"});
    } else if (change == QLatin1String("time")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(
            QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime));
    } else if (change == QLatin1String("remove")) {
        QVERIFY(QFile::remove(path));
    }
    Form0 title(box.services);
    QCOMPARE(entries(&title), QStringList{entry});
    Form4 select(box.services);
    QCOMPARE(entries(&select), QStringList{entry});
    QVERIFY(box.reports.isEmpty());
    if (entry.startsWith(QLatin1String("(off)")))
        return;

    // Chosen from the chapter select: the game window opens at the message it was at, and a
    // changed chapter says where it was found again.
    QString shown, note;
    ModalHandler game([&](QDialog* d) {
        if (auto* form = qobject_cast<Form1*>(d)) {
            box.clock.advance(100);
            shown = form->message.msg0->text();
            for (const QLabel* label : form->content->findChildren<QLabel*>())
                if (label->text().contains(QStringLiteral("found again")))
                    note = label->text();
        }
    });
    QMenu menu;
    select.Menu_entries_add(&menu);
    menu.actions().constFirst()->trigger();
    QCoreApplication::processEvents(); // the entry acts once the menu has closed
    QCOMPARE(shown, QStringLiteral("c"));
    const int line = change == QLatin1String("before") ? 4 : 3;
    // Touched, not changed, it loads at its line and says nothing.
    QCOMPARE(note,
        change.isEmpty() || change == QLatin1String("time")
            ? QString()
            : QStringLiteral("dat/n02 changed since this save; the message was found "
                             "again at line %1")
                  .arg(line));
}

void TestResume::menus_read_the_chapter_once_for_its_size_and_time()
{
    Sandbox box;
    box.write_chapter(2, {"0,1", "8,1,a,b", "8,1,c,d"});
    const ResumePoint point = place(box, 3);
    QVERIFY(Resume_write(point));
    Form0 title(box.services);
    const QStringList offered{QStringLiteral("Resume chapter 2 where you left it")};
    QCOMPARE(entries(&title), offered);
    // Written anew, its size and time as they were: the menu does not read it again, so it
    // still offers a place that is no waiting message now.
    box.write_chapter(2, {"0,1", "8,1,a,b", "9,1,c,d"});
    {
        QFile file(box.folder() + QStringLiteral("/dat/n02"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(point.stamp.time, QFileDevice::FileModificationTime));
    }
    QVERIFY(place(box, 3).stamp == point.stamp);
    QCOMPARE(entries(&title), offered);
    QVERIFY(box.reports.isEmpty());
    // Its time changed: the menu says so, without reading it.
    {
        QFile file(box.folder() + QStringLiteral("/dat/n02"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(point.stamp.time.addSecs(-60), QFileDevice::FileModificationTime));
    }
    QCOMPARE(entries(&title),
        QStringList{
            QStringLiteral("(off) Cannot resume chapter 2: dat/n02 changed since you left it")});
}

void TestResume::damaged_places_are_reported_once_and_replaced_data()
{
    QTest::addColumn<QString>("stored"); // %T is the chapter file's time, %S its size
    QTest::newRow("garbage") << "x";
    QTest::newRow("fields missing") << "2,3,0";
    QTest::newRow("chapter out of range") << "6,3,0,%S,%T,ソラ";
    QTest::newRow("negative chapter") << "-1,3,0,%S,%T,ソラ";
    QTest::newRow("line 0") << "2,0,0,%S,%T,ソラ";
    QTest::newRow("replay 2") << "2,3,2,%S,%T,ソラ";
    QTest::newRow("size not a number") << "2,3,0,big,%T,ソラ";
    QTest::newRow("time not a time") << "2,3,0,%S,yesterday,ソラ";
    QTest::newRow("no name") << "2,3,0,%S,%T,";
    QTest::newRow("a line past the file") << "2,40,0,%S,%T,ソラ";
    QTest::newRow("a line that is no waiting message") << "2,1,0,%S,%T,ソラ";
}

void TestResume::damaged_places_are_reported_once_and_replaced()
{
    QFETCH(QString, stored);
    Sandbox box;
    box.write_chapter(2, {"0,1", "8,1,a,b", "8,1,c,d"});
    const ResumePoint good = place(box, 3);
    stored.replace(QStringLiteral("%S"), QString::number(good.stamp.size))
        .replace(QStringLiteral("%T"), good.stamp.time.toString(Qt::ISODateWithMs));
    QVERIFY(Store_write(Resume_key, stored, Reader_group));
    Form0 title(box.services);
    QVERIFY(entries(&title).isEmpty());
    QVERIFY(entries(&title).isEmpty());
    QCOMPARE(box.reports.size(), 1);
    QVERIFY2(
        box.reports[0].contains(QStringLiteral("[reader] Resume=")), qPrintable(box.reports[0]));

    // The game plays on, and the next close replaces it.
    Game_state.Chapter_no = 2;
    {
        Game game(box);
        game.start();
        game.read_on(0);
        QCOMPARE(game.name(), QStringLiteral("a"));
        game.form.close();
    }
    QCOMPARE(Resume_read().value_or(ResumePoint{}).line, 2);
    QCOMPARE(box.reports.size(), 1);

    // Resumed with a damaged line all the same (the menu checks it first): the chapter is read
    // from its start.
    const std::optional<ResumePoint> point = Resume_parse(stored);
    if (!point)
        return;
    Resume_prepare(*point);
    Game game(box);
    game.comforts.resume.set_point(*point);
    game.start();
    game.read_on(0);
    QCOMPARE(game.name(), QStringLiteral("a"));
    QVERIFY(!Resume_read());
}

QTEST_MAIN(TestResume)
#include "test_resume.moc"

// SPDX-License-Identifier: MIT
// Checkpoints: their files and slots, finding a message again in a changed chapter, the quick
// slot's keys, and a load's stage against the stage reached by reading. On the manual clock.

#include "GameWindow.h"
#include "Testing.h"

#include "comforts/Checkpoint.h"
#include "comforts/Resume.h"
#include "comforts/ResumePoint.h"
#include "comforts/SavePanel.h"
#include "comforts/Saves.h"
#include "player/Form3.h"
#include "screens/Form0.h"
#include "screens/Form4.h"
#include "state/Module1.h"
#include "toolkit/App.h"
#include "toolkit/ChapterFile.h"
#include "toolkit/Files.h"
#include "toolkit/Surface.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimeZone>

namespace {

// One checkpoint with every field filled, built to strain the file format. The rows of damaged
// files replace pieces such as "replay=1", "line=5" and "picture=15" in its bytes, so a change
// here must be carried over to them.
Checkpoint sample()
{
    Checkpoint point;
    point.chapter = 2;
    point.line = 5;
    point.replay = 1;
    point.name = QStringLiteral("ソラ, the second");
    point.digest = "0123456789abcdef";
    point.message = QStringLiteral("8,1,ミナ,こんにちは");
    point.before = QStringList{"3,1", "5,1"};
    point.after = QStringList{"A"};
    point.speaker = QStringLiteral("ミナ");
    point.first = QStringLiteral("こんにちは");
    point.caption = QStringLiteral("Chapter 2");
    point.date = QDateTime(QDate(2026, 12, 24), QTime(21, 5, 9), Qt::UTC);
    // An equals sign, a line break and something that looks like an escape: the break would end
    // the field and %41 would come back as A if they were written as they are.
    point.note = QStringLiteral("before the = and the\nnewline %41");
    // 8 bytes of PNG signature, 2 line breaks and 5 letters make 15. The length is given because
    // the picture is bytes and not text, and its line breaks must not be taken for ends of fields.
    point.picture = QByteArray("\x89PNG\r\n\x1a\n\n\nbytes", 15);
    return point;
}

// A file that cannot be opened gives empty bytes, so comparing against known content fails for a
// missing file as well.
QByteArray file_bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Enter at each waiting message, `enters` times, the timers run between.
void read_on(GameWindow& game, int enters)
{
    // The timers run before each Enter, because a key pressed while no message waits is dropped.
    // The run after the loop brings up whatever the last Enter led to.
    for (int i = 0; i < enters; ++i) {
        game.box.clock.run_timers(10000);
        QTest::keyClick(&game.form, Qt::Key_Return);
    }
    game.box.clock.run_timers(10000);
}

// What a reader sees at a place, and the buffers the stage reads on from.
struct Seen {
    QImage stage, text;
    QString name;
    QList<QImage> buffers;
    // Copies of a QImage share their pixels until one of them is written to, so these stay as they
    // were when the stage is painted again later.
    explicit Seen(GameWindow& g)
        : stage(g.form.stage.main->buffer().image)
        , text(g.form.message.msg1->buffer().image)
        , name(g.name())
    {
        // Besides the visible picture, the background, the view and the character buffers are kept
        // in a fixed order. A difference there would show up only later, when the stage draws from
        // them.
        const Stage& s = g.form.stage;
        buffers << s.back.image << s.view.image;
        for (const Buffer& b : s.chara)
            buffers << b.image;
    }
    // Compares member by member, so every pixel of every picture counts as well as the name.
    bool operator==(const Seen&) const = default;
};

// Answers the name entry as a reader would, by typing and then confirming. Other dialogs are left
// alone, as the cast gives null for them.
void name_typed(QDialog* dialog)
{
    if (auto* entry = qobject_cast<Form3*>(dialog)) {
        entry->Text1->setText(QStringLiteral("ソラ"));
        entry->Command2_Click();
    }
}

} // namespace

// The tests go up from the checkpoint's bytes through slots and changed chapters to whole windows
// and panels. Each starts from its own Sandbox where files are needed, and compares what is read
// back, shown or reported.
class TestSaves : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void a_checkpoint_reads_back_as_written();
    void damaged_files_are_refused_data();
    void damaged_files_are_refused();
    void a_damaged_slot_is_kept_and_the_others_load();
    void a_failed_save_keeps_the_slot_and_is_said_once();
    void a_changed_chapter_finds_the_message_again_or_refuses_data();
    void a_changed_chapter_finds_the_message_again_or_refuses();
    void a_load_rebuilds_the_stage_reading_reached_data();
    void a_load_rebuilds_the_stage_reading_reached();
    void a_load_never_lowers_the_progress();
    void quick_keys_save_and_load();
    void a_load_in_the_window_keeps_the_way_to_its_place();
    void a_resumed_place_saves_at_once();
    void the_panels_keys_save_overwrite_and_delete_asking_first();
    void the_load_panel_offers_what_loads();
    void a_panel_holds_the_reading();
    void the_title_and_the_chapter_select_load_data();
    void the_title_and_the_chapter_select_load();
};

// Writes the sample to bytes and parses them again. The whole checkpoint is compared, so a field
// lost or altered on the way fails without a check of its own.
void TestSaves::a_checkpoint_reads_back_as_written()
{
    const Checkpoint point = sample();
    QString problem;
    const std::optional<Checkpoint> read = Checkpoint_parse(Checkpoint_bytes(point), &problem);
    QVERIFY2(read, qPrintable(problem));
    QVERIFY(*read == point);
}

// Each row damages the same good bytes in one way, and all of them must be refused.
void TestSaves::damaged_files_are_refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = Checkpoint_bytes(sample());
    // Replaces in a copy, so good stays whole for the rows that follow. A piece that no longer
    // occurs in the sample would leave the copy undamaged, and its row would then fail.
    const auto with = [&](const char* from, const char* to) {
        QByteArray bytes = good;
        return bytes.replace(from, to);
    };
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("another format") << with("checkpoint 1", "checkpoint 2");
    QTest::newRow("cut in the fields") << good.left(good.indexOf("note="));
    // Three bytes short: the header promises a picture of 15, but 12 are there.
    QTest::newRow("cut in the picture") << good.left(good.size() - 3);
    QTest::newRow("a field twice") << with("replay=1\n", "replay=1\nreplay=1\n");
    QTest::newRow("a field missing") << with("replay=1\n", "");
    QTest::newRow("an unknown field") << with("replay=1\n", "replay=1\nscore=3\n");
    // Chapters run from 0 to 5, so 6 is the first number too high.
    QTest::newRow("a chapter past the epilogue") << with("chapter=2", "chapter=6");
    QTest::newRow("line 0") << with("line=5", "line=0");
    QTest::newRow("a huge picture") << with("picture=15", "picture=99999999999");
    // The last character becomes g, which is no hexadecimal digit, while the length stays right.
    QTest::newRow("a bad digest") << with("0123456789abcdef", "0123456789abcdeg");
    // The escape %FF stands for a byte that cannot occur in UTF-8.
    QTest::newRow("not UTF-8") << with("name=", "name=%FF");
    QTest::newRow("raw bytes in a field") << with("name=", "name=\xe3\x81\x82");
    // The line break ends the name at once, and the old name follows as the value of a field x.
    QTest::newRow("an empty name") << with("name=", "name=\nx=");
    // Without its Z the time no longer says that it is UTC.
    QTest::newRow("a local date") << with("21:05:09Z", "21:05:09");
    // 101 letters and an escaped space go in front of the sample's own note, which is still there
    // behind them.
    QTest::newRow("a note too long")
        << with("note=", QByteArray("note=" + QByteArray(101, 'x') + "%20").constData());
}

void TestSaves::damaged_files_are_refused()
{
    QFETCH(QByteArray, bytes);
    QString problem;
    // A refusal must come with a reason, since the panel and the reports have to say something.
    QVERIFY(!Checkpoint_parse(bytes, &problem));
    QVERIFY(!problem.isEmpty());
}

// Four states of a slot side by side: good, empty, cut short, and a folder where the file should
// be. One bad slot must not keep the others from being read.
void TestSaves::a_damaged_slot_is_kept_and_the_others_load()
{
    Sandbox box;
    QVERIFY(Slot_write({1, 1}, sample()));
    QVERIFY(Slot_write(Slot::quick(), sample()));
    // The first 60 bytes of a good file, as a write broken off would leave them.
    const QByteArray damaged = Checkpoint_bytes(sample()).left(60);
    QFile file(Slot_path({1, 2}));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();
    QDir().mkpath(Slot_path({1, 3})); // a folder where a slot's file goes

    QCOMPARE(Slot_read({1, 1}).kind, SlotRead::Good);
    QCOMPARE(Slot_read(Slot::quick()).kind, SlotRead::Good);
    QCOMPARE(Slot_read({1, 4}).kind, SlotRead::Empty);
    const SlotRead bad = Slot_read({1, 2});
    QCOMPARE(bad.kind, SlotRead::Damaged);
    QVERIFY(bad.problem.contains(QStringLiteral("slot-01-02: damaged (cut short)")));
    QCOMPARE(file_bytes(Slot_path({1, 2})), damaged);
    // Reading the damaged slot has made this copy beside it. The slot's own file is left as it was
    // found.
    QCOMPARE(file_bytes(Slot_path({1, 2}) + ".bad"), damaged);
    // Something is at the path, so the slot counts as damaged and not as empty, although it holds
    // no file.
    QCOMPARE(Slot_read({1, 3}).kind, SlotRead::Damaged);
    // A copy kept once is never written over by another damage.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("other damage");
    file.close();
    QCOMPARE(Slot_read({1, 2}).kind, SlotRead::Damaged);
    QCOMPARE(file_bytes(Slot_path({1, 2}) + ".bad"), damaged);
    QVERIFY(box.reports.isEmpty()); // the panel shows the damage; reading says nothing
}

void TestSaves::a_failed_save_keeps_the_slot_and_is_said_once()
{
    Sandbox box;
    QVERIFY(Slot_write({2, 1}, sample()));
    // Kept in memory, because the whole saves folder is about to be deleted.
    const QByteArray kept = file_bytes(Slot_path({2, 1}));
    // The saves folder cannot hold a new file: a folder where the temporary goes is refused,
    // so the whole folder is made unusable by replacing it with a file for a second slot.
    QVERIFY(QDir(Saves_folder()).removeRecursively());
    QFile blocker(Saves_folder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Checkpoint other = sample();
    other.note = QStringLiteral("newer");
    QVERIFY(!Slot_write({2, 1}, other));
    QVERIFY(!Slot_write({2, 2}, other));
    // Two slots have failed for the same reason, and the reader is told once.
    QCOMPARE(box.reports.size(), 1);
    QVERIFY(box.reports[0].contains(QStringLiteral("cannot save")));
    // The folder back, with the old slot in it: a failed write left it as it was.
    QVERIFY(QFile::remove(Saves_folder()));
    QVERIFY(QDir().mkpath(Saves_folder()));
    QFile old(Slot_path({2, 1}));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(kept);
    old.close();
    QDir saves(Saves_folder());
    saves.setFilter(QDir::Files | QDir::Hidden);
    // Without write permission no new file can be made in the folder, while the old slot in it can
    // still be read.
    QVERIFY(QFile::setPermissions(Saves_folder(), QFile::ReadOwner | QFile::ExeOwner));
    // Permissions do not stop the root user. There the write succeeds and the slot rightly
    // changes, so the comparison below is left out.
    const bool root_writes_anyway = Slot_write({2, 1}, other);
    // Write permission goes back before anything is checked, so a failing check does not leave a
    // locked folder behind.
    QVERIFY(QFile::setPermissions(
        Saves_folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    if (!root_writes_anyway)
        QCOMPARE(file_bytes(Slot_path({2, 1})), kept);
    QCOMPARE(box.reports.size(), 1);
}

// Each row is the chapter as it stands now, with the line where the message must be found and the
// words that tell the reader.
void TestSaves::a_changed_chapter_finds_the_message_again_or_refuses_data()
{
    QTest::addColumn<QStringList>("now");
    QTest::addColumn<int>("line"); // 0: refused
    QTest::addColumn<QString>("said");
    // Saved at line 4 of: "3,1", "5,1", "A", "8,1,ミナ,こんにちは", "8,2,トワ,やあ", "A".
    QTest::newRow("lines added before")
        << QStringList{"3,2", "0,1", "3,1", "5,1", "A", "8,1,ミナ,こんにちは", "8,2,トワ,やあ"} << 6
        << "dat/n02 changed since this save; the message was found again at line 6";
    // The message stands at 1 and at 6. Only at 6 do "5,1" and "A" come before it and the line of
    // トワ after it, as they did at the save.
    QTest::newRow("twice, the lines around tell which")
        << QStringList{"8,1,ミナ,こんにちは", "A", "3,1", "5,1", "A", "8,1,ミナ,こんにちは",
               "8,2,トワ,やあ"}
        << 6 << "dat/n02 changed since this save; the message was found again at line 6";
    // Copies at 3 and 7 have the same two lines before them and the same line after them, so
    // neither can be preferred and the load is refused.
    QTest::newRow("twice alike")
        << QStringList{"5,1", "A", "8,1,ミナ,こんにちは", "8,2,トワ,やあ", "5,1", "A",
               "8,1,ミナ,こんにちは", "8,2,トワ,やあ"}
        << 0
        << "dat/n02 changed since this save; the message is in it 2 times, and the lines "
           "around it do not tell which";
    QTest::newRow("the message rewritten")
        << QStringList{"3,1", "5,1", "A", "8,1,ミナ,こんばんは", "8,2,トワ,やあ", "A"} << 0
        << "dat/n02 changed since this save; the message is no longer in it";
    // Speaker and text are the same, but the command is now 9, which does not wait. The whole line
    // is compared, so this is not the saved message.
    QTest::newRow("no longer waiting")
        << QStringList{"3,1", "5,1", "A", "9,1,ミナ,こんにちは", "8,2,トワ,やあ", "A"} << 0
        << "dat/n02 changed since this save; the message is no longer in it";
}

void TestSaves::a_changed_chapter_finds_the_message_again_or_refuses()
{
    QFETCH(QStringList, now);
    QFETCH(int, line);
    QFETCH(QString, said);
    const QStringList then = {"3,1", "5,1", "A", "8,1,ミナ,こんにちは", "8,2,トワ,やあ", "A"};
    Sandbox box;
    box.write_chapter(2, then);
    // Reads the file at the moment of the call, so the digest is that of the chapter last written.
    const auto digest = [&] { return ChapterFile::Digest(file_bytes(box.folder() + "/dat/n02")); };
    Checkpoint point = sample();
    point.line = 4;
    point.digest = digest();
    point.message = then[3];
    point.before = then.mid(1, 2);
    point.after = then.mid(4, 2);
    // The version it was saved from loads at its line, and says nothing.
    PlaceFound found = Checkpoint_offer(point).found;
    QCOMPARE(found.line, 4);
    QVERIFY(found.note.isEmpty() && found.problem.isEmpty());

    // Writing the chapter anew changes its digest. The saved line number can no longer be relied
    // on, and the message is searched for.
    box.write_chapter(2, now);
    found = Checkpoint_offer(point).found;
    QCOMPARE(found.line, line);
    // A place found again comes with a note, a refusal with a problem; the row's text is compared
    // with whichever belongs to it.
    QCOMPARE(line ? found.note : found.problem, said);
    // Refused, it is reported, and the slot stays as it was.
    QVERIFY(Slot_write({1, 1}, point));
    const std::optional<CheckpointOffer> prepared = Checkpoint_prepare(point);
    QCOMPARE(bool(prepared), line != 0);
    // Checkpoint_offer has been asked twice without reporting. The one report in a refused row
    // comes from Checkpoint_prepare.
    QCOMPARE(box.reports, line ? QStringList() : QStringList{said});
    QCOMPARE(Slot_read({1, 1}).point, std::optional<Checkpoint>(point));
}

void TestSaves::a_load_rebuilds_the_stage_reading_reached_data()
{
    QTest::addColumn<int>("chapter");
    // One row for each chapter, prologue and epilogue included, so a chapter added to the range is
    // tried without further work.
    for (int chapter = 0; chapter <= Epilogue; ++chapter)
        QTest::addRow("%s", qPrintable(Checkpoint_caption(chapter))) << chapter;
}

// Reads a real chapter to a place, saves there, and then loads it in two ways: in a new window,
// and in one that has read on. Both must match the first reading pixel for pixel.
void TestSaves::a_load_rebuilds_the_stage_reading_reached()
{
    QFETCH(int, chapter);
    Sandbox box;
    // The game's own chapters and pictures are used here in place of sandbox files. Their folder
    // comes from the environment variable, which must be set for the test to find them.
    App_folder_set(qEnvironmentVariable("NEMORI_SOURCE_DIR") + QStringLiteral("/data"));
    box.store_set(QStringLiteral("Message_speed"), QStringLiteral("3"));
    box.store_set(QStringLiteral("Sound_use"), QStringLiteral("0"));
    Setting_load();
    Game_state.Chapter_no = std::int16_t(chapter);
    ModalHandler entry(name_typed);
    // Seen can only be made from a window, so the optional holds its place until the first window
    // has reached the message.
    std::optional<Seen> read;
    {
        // The first window is closed and destroyed at the end of this block, so the load cannot
        // draw on anything it still held.
        GameWindow game(box);
        game.start();
        // Past the middle of the chapter, where most of its pictures have come.
        read_on(game, 7);
        QVERIFY(game.waiting());
        read.emplace(game);
        game.comforts.saves.quick_save();
        QCOMPARE(
            game.comforts.saves.note_label()->text(), QStringLiteral("Saved to the quick slot"));
        game.form.close();
    }
    const SlotRead quick = Slot_read(Slot::quick());
    QVERIFY(quick.point);
    QCOMPARE(quick.point->chapter, std::int16_t(chapter));
    QVERIFY(!quick.point->picture.isEmpty());
    QVERIFY(!QImage::fromData(quick.point->picture, "PNG").isNull());

    // Back to the defaults: chapter, name and all else the first reading set are gone, and
    // whatever is right afterwards has come from the checkpoint.
    Game_state = GameState{};
    const std::optional<CheckpointOffer> offer = Checkpoint_prepare(*quick.point);
    QVERIFY(offer);
    GameWindow game(box);
    // The place has to be set before start(), which then reads on to it and stops there waiting.
    game.comforts.saves.set_place(offer->found.line, offer->digest);
    game.start();
    QVERIFY(game.waiting());
    QVERIFY(Seen(game) == *read);
    // Loaded in the same window, two messages on, with another name meanwhile: the same again.
    read_on(game, 2);
    // Makes sure that the window really has moved away; without this the comparison after reopen()
    // could pass with nothing loaded.
    QVERIFY(!(Seen(game) == *read));
    Game_state.Chara_nm = QStringLiteral("別名");
    game.comforts.saves.reopen(*quick.point);
    QVERIFY(game.waiting());
    QVERIFY(Seen(game) == *read);
    // The other name set meanwhile is gone: a load brings back the name saved with the place.
    QCOMPARE(Game_state.Chara_nm, quick.point->name);
    QVERIFY(box.reports.isEmpty());
    // The application folder was turned to the real data above and goes back to the sandbox.
    App_folder_set(box.folder());
}

// The same two messages of chapter 1 are read to the end three times with 4 stored. After a load,
// in a new window or in an open one, the 4 stays; in an ordinary reading the end writes 1 + 1 = 2.
void TestSaves::a_load_never_lowers_the_progress()
{
    Sandbox box;
    box.write_chapter(1, {"8,1,a,one", "8,1,a,two"});
    box.write_chapter(2, {"8,1,b,three"});
    Progress_write(4);
    Game_state.Chapter_no = 1;
    Game_state.Message_speed = 3;
    std::optional<Checkpoint> point;
    {
        GameWindow game(box);
        game.start();
        QString problem;
        // Makes a checkpoint of the current place without writing a slot. It is empty when there
        // is nothing to save, and problem then says why.
        point = game.comforts.saves.here(&problem);
        QVERIFY2(point, qPrintable(problem));
        QCOMPARE(point->line, 1);
        game.form.close();
    }
    const std::optional<CheckpointOffer> offer = Checkpoint_prepare(*point);
    QVERIFY(offer);
    {
        // Progress is held up while this object lives. It is declared before the window and so is
        // destroyed after it, which covers the window's closing too.
        const Progress_kept_high kept;
        GameWindow game(box);
        game.comforts.saves.set_place(offer->found.line, offer->digest);
        game.start();
        // The first Enter leaves "one", the second leaves "two" and ends the chapter. The timers
        // run afterwards cover the second before chapter 2 opens.
        read_on(game, 2); // past the chapter's end, into the next
        QCOMPARE(Game_state.Chapter_no, std::int16_t(2));
        QCOMPARE(game.name(), QStringLiteral("b"));
        QCOMPARE(Progress_read(), std::int16_t(4));
        game.form.close();
    }
    {
        // Loaded inside a game window that read chapter 2 from its start.
        Game_state.Chapter_no = 2;
        GameWindow game(box);
        game.start();
        // The open window goes back from chapter 2 to the first message of chapter 1. No
        // Progress_kept_high is made here, yet the progress must hold as well.
        game.comforts.saves.reopen(*point);
        QCOMPARE(game.name(), QStringLiteral("a"));
        read_on(game, 2);
        QCOMPARE(Game_state.Chapter_no, std::int16_t(2));
        QCOMPARE(Progress_read(), std::int16_t(4));
        game.form.close();
    }
    // Beyond a load the game writes its progress as it always did.
    Game_state.Chapter_no = 1;
    GameWindow game(box);
    game.start();
    read_on(game, 2);
    QCOMPARE(Progress_read(), std::int16_t(2));
}

void TestSaves::quick_keys_save_and_load()
{
    Sandbox box;
    box.write_chapter(1, {"3,-1", "8,1,a,one", "8,1,b,two"});
    Game_state.Chapter_no = 1;
    Game_state.Message_speed = 3;
    GameWindow game(box);
    QList<Checkpoint> loaded;
    // Replaces what F9 does with a checkpoint by keeping it in a list, so the test sees exactly
    // what would be loaded and the window stays where it is.
    game.comforts.saves.load = [&](const Checkpoint& point) { loaded << point; };
    QLabel* note = game.comforts.saves.note_label();
    // start() has not been called yet, so there is no message to save.
    QTest::keyClick(&game.form, Qt::Key_F5);
    QCOMPARE(note->text(), QStringLiteral("Nothing to save yet"));
    QTest::keyClick(&game.form, Qt::Key_F9);
    QCOMPARE(note->text(), QStringLiteral("No quick save yet"));
    QVERIFY(!note->isHidden());
    // The note goes by itself after three seconds on the manual clock.
    box.clock.advance(3000);
    QVERIFY(note->isHidden());
    QVERIFY(loaded.isEmpty());

    game.start();
    read_on(game, 1);
    QCOMPARE(game.name(), QStringLiteral("b"));
    QTest::keyClick(&game.form, Qt::Key_F5);
    QCOMPARE(note->text(), QStringLiteral("Saved to the quick slot"));
    // The keys change nothing of the reading: the message still waits for Enter.
    QVERIFY(game.waiting());
    QTest::keyClick(&game.form, Qt::Key_F9);
    QCOMPARE(loaded.size(), 1);
    // The message of b is the chapter's third line. Both lines before it are kept with it, and
    // nothing after it, as it is the last.
    QCOMPARE(loaded[0].line, 3);
    QCOMPARE(loaded[0].speaker, QStringLiteral("b"));
    QCOMPARE(loaded[0].first, QStringLiteral("two"));
    QCOMPARE(loaded[0].before, (QStringList{"3,-1", "8,1,a,one"}));
    QVERIFY(loaded[0].after.isEmpty());
    QVERIFY(box.reports.isEmpty());
}

void TestSaves::a_load_in_the_window_keeps_the_way_to_its_place()
{
    // Saved at b, read on to c, loaded: the backlog holds a and b, as reading to b leaves it.
    Sandbox box;
    box.write_chapter(1, {"3,-1", "8,1,a,one", "8,1,b,two", "8,1,c,three"});
    Game_state.Chapter_no = 1;
    Game_state.Message_speed = 3;
    GameWindow game(box);
    game.start();
    // One Enter brings b, where F5 saves; another brings c, from where F9 goes back within the
    // same window.
    read_on(game, 1);
    QTest::keyClick(&game.form, Qt::Key_F5);
    read_on(game, 1);
    QCOMPARE(game.name(), QStringLiteral("c"));
    QTest::keyClick(&game.form, Qt::Key_F9);
    QCOMPARE(game.name(), QStringLiteral("b"));
    QStringList names;
    for (const BacklogEntry& entry : game.comforts.backlog.history().entries())
        names << entry.name;
    // The backlog is that of a reading up to b: c is gone from it, and a and b stand in it once
    // each although they were passed a second time.
    QCOMPARE(names, (QStringList{"a", "b"}));
}

void TestSaves::a_resumed_place_saves_at_once()
{
    // Every comfort hears of the chapter before the resume reads on to the place: the place
    // is there to save as the window shows it.
    Sandbox box;
    box.write_chapter(1, {"8,1,a,one", "8,1,b,two", "8,1,c,three"});
    Game_state.Chapter_no = 1;
    Game_state.Message_speed = 3;
    {
        GameWindow game(box);
        game.start();
        read_on(game, 1);
        // Closing at b leaves the resume point which Resume_read finds below.
        game.form.close();
    }
    const std::optional<ResumePoint> point = Resume_read();
    QVERIFY(point);
    Resume_prepare(*point);
    GameWindow game(box);
    // The order matters: the point is prepared before the window is built and handed over before
    // start(), which then reads on to b.
    game.comforts.resume.set_point(*point);
    game.start();
    QCOMPARE(game.name(), QStringLiteral("b"));
    QTest::keyClick(&game.form, Qt::Key_F5);
    // "Nothing to save yet" here would mean that the saves had not taken in the place the resume
    // went to.
    QCOMPARE(game.comforts.saves.note_label()->text(), QStringLiteral("Saved to the quick slot"));
}

// Three panels on the same slots: the first tries the keys and saves into an empty slot, the
// second overwrites, the third deletes.
void TestSaves::the_panels_keys_save_overwrite_and_delete_asking_first()
{
    Sandbox box;
    Checkpoint point = sample();
    SavePanel panel(PanelMode::Save, point, nullptr);
    QStringList asked;
    bool yes = false;
    // Takes the place of the question box. It refers to asked and yes, so the copies given to the
    // other panels note their questions in the same list and follow later changes of yes.
    panel.ask = [&](const QString& question) {
        asked << question;
        return yes;
    };
    panel.show();
    // Right, Down, Left: the second row's first; Page Down turns to page 2, Page Up back and
    // round to the last.
    const struct {
        // Four slots to a row: Down goes from 1 to 5 and Up from 4 to 0. Up in the top row stays
        // put. Page Up from 1 goes round to 10 and not to page 0, which a panel for saving does
        // not offer.
        Qt::Key key;
        int page, selected;
    } moves[] = {{Qt::Key_Right, 1, 1}, {Qt::Key_Down, 1, 5}, {Qt::Key_Left, 1, 4},
        {Qt::Key_Up, 1, 0}, {Qt::Key_Up, 1, 0}, {Qt::Key_PageDown, 2, 0}, {Qt::Key_PageUp, 1, 0},
        {Qt::Key_PageUp, 10, 0}, {Qt::Key_PageDown, 1, 0}, {Qt::Key_Right, 1, 1}};
    for (const auto& move : moves) {
        QTest::keyClick(&panel, move.key);
        QCOMPARE(panel.page(), move.page);
        QCOMPARE(panel.selected(), move.selected);
    }
    panel.note->setText(QStringLiteral("before the bridge"));
    QTest::keyClick(&panel, Qt::Key_Return);
    QVERIFY(asked.isEmpty()); // an empty slot takes it at once
    // Index 1 on page 1 is slot 1-2, since slots count from 1 and the selection from 0.
    QCOMPARE(panel.done_slot, std::optional<Slot>(Slot{1, 2}));
    point.note = QStringLiteral("before the bridge");
    QCOMPARE(Slot_read({1, 2}).point, std::optional<Checkpoint>(point));

    // Over a slot that holds one, and over a damaged one: asked first; no keeps it.
    QFile damaged(Slot_path({1, 3}));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("garbage");
    damaged.close();
    Checkpoint newer = sample();
    newer.line = 9;
    SavePanel again(PanelMode::Save, newer, nullptr);
    again.ask = panel.ask;
    for (const int index : {1, 2}) {
        again.select(index);
        asked.clear();
        yes = false;
        again.choose();
        QCOMPARE(asked, QStringList{QStringLiteral("Overwrite slot 1-%1?").arg(index + 1)});
        // After a no the panel has saved nothing, and done_slot must not claim otherwise.
        QVERIFY(!again.done_slot);
    }
    QCOMPARE(Slot_read({1, 2}).point->line, 5);
    QCOMPARE(Slot_read({1, 3}).kind, SlotRead::Damaged);
    yes = true;
    again.select(1);
    again.choose();
    // The yes has let the newer save through, so the slot now gives 9 where it gave 5 before.
    QCOMPARE(Slot_read({1, 2}).point->line, 9);

    // Delete asks too; an empty slot asks nothing.
    SavePanel third(PanelMode::Save, newer, nullptr);
    third.ask = panel.ask;
    third.show();
    asked.clear();
    yes = false;
    third.select(1);
    QTest::keyClick(&third, Qt::Key_Delete);
    QCOMPARE(asked, QStringList{QStringLiteral("Delete slot 1-2?")});
    QCOMPARE(Slot_read({1, 2}).kind, SlotRead::Good);
    yes = true;
    QTest::keyClick(&third, Qt::Key_Delete);
    QCOMPARE(Slot_read({1, 2}).kind, SlotRead::Empty);
    // Index 5 is slot 1-6, which this test has not filled.
    third.select(5);
    asked.clear();
    QTest::keyClick(&third, Qt::Key_Delete);
    QVERIFY(asked.isEmpty());
    QTest::keyClick(&third, Qt::Key_Escape);
    QVERIFY(!third.isVisible());
    QVERIFY(!third.done_slot);
}

// Two saves in the chapter as it is now: good stands in it, gone does not. The panel must show
// both but let just the first be chosen.
void TestSaves::the_load_panel_offers_what_loads()
{
    Sandbox box;
    box.write_chapter(2, {"8,1,a,one", "8,1,b,two"});
    Checkpoint good = sample();
    good.line = 2;
    good.message = QStringLiteral("8,1,b,two");
    good.before = {"8,1,a,one"};
    good.after = {};
    good.digest = ChapterFile::Digest(file_bytes(box.folder() + "/dat/n02"));
    Checkpoint gone = good;
    gone.message = QStringLiteral("8,1,c,three");
    // A digest other than the chapter's starts the search for the message, which then fails
    // because that line is nowhere in the chapter.
    gone.digest = "00000000000000ff";
    QVERIFY(Slot_write({1, 1}, good));
    QVERIFY(Slot_write({1, 2}, gone));
    QVERIFY(Slot_write(Slot::quick(), good));
    SavePanel panel(PanelMode::Load, std::nullopt, nullptr);
    // It opens on the quick slot and the automatic one (none stored: not shown).
    QCOMPARE(panel.page(), 0);
    QCOMPARE(panel.shown()[0].read.kind, SlotRead::Good);
    QVERIFY(panel.shown()[1].unused);
    panel.select(1);
    // The automatic slot is unused, so selecting it has no effect and the quick slot stays
    // selected.
    QCOMPARE(panel.selected(), 0);
    QTest::keyClick(&panel, Qt::Key_PageDown);
    QCOMPARE(panel.page(), 1);
    QVERIFY(panel.shown()[0].refused.isEmpty());
    QCOMPARE(panel.shown()[1].refused,
        QStringLiteral("dat/n02 changed since this save; the message is no longer in it"));
    // The refused one stays, greyed, and Enter there does nothing.
    panel.select(1);
    panel.choose();
    // choose() on a refused save hands over nothing, and the slot's file is not touched either.
    QVERIFY(!panel.chosen);
    QCOMPARE(Slot_read({1, 2}).kind, SlotRead::Good);
    panel.select(0);
    QTest::keyClick(&panel, Qt::Key_Return);
    QCOMPARE(panel.chosen, std::optional<Checkpoint>(good));
    // The automatic slot shows where a game window closed.
    const std::optional<FileStamp> stamp = File_stamp(File_native(box.folder() + "/dat/n02"));
    QVERIFY(stamp);
    QVERIFY(Resume_write({2, 2, 0, *stamp, QStringLiteral("ソラ")}));
    SavePanel with_resume(PanelMode::Load, std::nullopt, nullptr);
    // With no automatic place the default point is compared instead, so the check fails plainly
    // and does not read an empty optional.
    QCOMPARE(with_resume.shown()[1].automatic.value_or(ResumePoint{}).line, 2);
    with_resume.select(1);
    QTest::keyClick(&with_resume, Qt::Key_Return);
    // The automatic place is no Checkpoint, so the choice is told by a flag of its own and not
    // through chosen.
    QVERIFY(with_resume.chosen_automatic);
}

void TestSaves::a_panel_holds_the_reading()
{
    Sandbox box;
    box.write_chapter(1, {"8,1,a,one", "8,1,b,two"});
    Game_state.Chapter_no = 1;
    Game_state.Message_speed = 3;
    Game_state.Message_type = 1; // automatic advance: held while the panel is open
    Game_state.Message_timer = 2;
    GameWindow game(box);
    game.start();
    QCOMPARE(game.name(), QStringLiteral("a"));
    int held = 0;
    // Counts the signal, so that being held twice for one panel would be noticed as well.
    connect(&game.form, &Form1::Reading_held, [&] { ++held; });
    std::optional<QString> open_name;
    ModalHandler panel([&](QDialog*) {
        // 5000 ms is more than twice the automatic delay of 2 seconds, so a timer left running
        // would have moved the reading to "b" behind the panel.
        box.clock.advance(5000);
        open_name = game.name();
    });
    game.comforts.saves.save_panel();
    QCOMPARE(held, 1);
    QCOMPARE(open_name, QStringLiteral("a"));
    QCOMPARE(panel.seen.size(), 1);
    // No time had passed before the panel opened, so the full 2000 ms are due after it.
    box.clock.advance(2000);
    QCOMPARE(game.name(), QStringLiteral("b"));
}

void TestSaves::the_title_and_the_chapter_select_load_data()
{
    QTest::addColumn<bool>("title");
    QTest::newRow("title") << true;
    QTest::newRow("chapter select") << false;
}

// Makes a quick save at b in chapter 3, then loads it from the menu of the title or of the chapter
// select, according to the row.
void TestSaves::the_title_and_the_chapter_select_load()
{
    QFETCH(bool, title);
    Sandbox box;
    box.write_chapter(3, {"8,1,a,one", "8,1,b,two", "8,1,c,three"});
    Progress_write(4);
    Game_state.Chapter_no = 3;
    Game_state.Message_speed = 3;
    {
        GameWindow game(box);
        game.start();
        read_on(game, 1);
        game.comforts.saves.quick_save();
        game.form.close();
    }
    // "Load…" in the window's menu: the panel, the quick slot chosen, the game window there.
    QString shown;
    ModalHandler answer([&](QDialog* dialog) {
        // Two dialogs come through here one after the other. The panel has its first slot chosen;
        // the game window opened by that choice gets a little time and has its name field read.
        if (auto* panel = dynamic_cast<SavePanel*>(dialog)) {
            panel->select(0);
            panel->choose();
        } else if (auto* form = qobject_cast<Form1*>(dialog)) {
            box.clock.advance(100);
            shown = form->message.msg0->text();
        }
    });
    // Both windows are optionals, so just the one the row asks for is built, and it is destroyed
    // with the slot.
    std::optional<Form0> form0;
    std::optional<Form4> form4;
    QWidget* window = title ? static_cast<QWidget*>(&form0.emplace(box.services))
                            : static_cast<QWidget*>(&form4.emplace(box.services));
    QMenu menu;
    // MenuEntries is a base beside QWidget, so it takes a dynamic_cast to get from one to the
    // other.
    dynamic_cast<MenuEntries*>(window)->Menu_entries_add(&menu);
    QAction* load = nullptr;
    for (QAction* a : menu.actions())
        if (a->text() == QStringLiteral("Load…"))
            load = a;
    QVERIFY(load);
    load->trigger();
    // The load does not happen inside trigger() but is left to the event loop, which has to run
    // here before the dialogs can be counted.
    QCoreApplication::processEvents(); // once the menu has closed
    QCOMPARE(answer.seen.size(), 2);
    QCOMPARE(shown, QStringLiteral("b"));
    // Loading from either window keeps the stored 4, though the save lies in the earlier chapter
    // 3.
    QCOMPARE(Progress_read(), std::int16_t(4));
}

// Supplies main() with a QApplication for the windows and panels. The moc file follows because the
// test class is defined in this source file.
QTEST_MAIN(TestSaves)
#include "test_saves.moc"

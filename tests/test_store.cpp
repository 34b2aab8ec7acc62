// SPDX-License-Identifier: MIT
// The settings store and the game record: defaults, round trips, damaged values, and what a
// write cut short leaves beside the store, and writers beside each other.

#include "Testing.h"

#include "comforts/ReaderFlags.h"
#include "state/Module1.h"
#include "toolkit/Files.h"
#include "toolkit/Store.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In a process of its own: writes 25 keys of its own into the store, as one more nemori would.
[[noreturn]] void write_as_another_nemori(const QString& name)
{
    // The prefix keeps each writer's keys apart, w0_0 to w0_24 for the name w0, so a key missing
    // afterwards means another writer's store replaced it. The count must match the loop in
    // writers_lose_none_of_each_others_values that reads the keys back.
    for (int i = 0; i < 25; ++i)
        Store_write(
            QStringLiteral("%1_%2").arg(name).arg(i), QString::number(i), QStringLiteral("test"));
    // Ends at once, without static destructors or exit handlers, as no application object exists
    // yet in this process. The status is 0 whatever the writes returned; the parent judges by the
    // values it finds in the store.
    std::_Exit(0);
}

} // namespace

// Qt Test runs the private slots as tests, in the order declared, and a slot whose name ends in
// _data supplies the rows for the one it is named after. Game_state is global and outlives a test,
// so a test that checks loaded values first sets it to something known.
class TestStore : public QObject {
    Q_OBJECT
public:
    // Before the test's application is made: the children that write beside each other.
    static void initMain()
    {
        // QTEST_MAIN calls initMain before it makes the application. With the variable set, the
        // process writes its keys and ends here; if it went on, it would run the whole suite and
        // start four more writers of its own. Unset or empty means an ordinary test run.
        const QString child = qEnvironmentVariable("NEMORI_TEST_WRITER");
        if (!child.isEmpty())
            write_as_another_nemori(child);
    }

private Q_SLOTS:
    void first_run_reads_defaults();
    void options_round_trip();
    void names_round_trip_data();
    void names_round_trip();
    void bad_values_read_as_defaults_data();
    void bad_values_read_as_defaults();
    void progress_is_limited_to_the_chapters();
    void reset_writes_nothing();
    void unwritable_store_is_reported_once();
    void leftovers_of_a_cut_write_data();
    void leftovers_of_a_cut_write();
    void a_held_lock_keeps_the_temporaries();
    void temporaries_beside_a_replaced_file_data();
    void temporaries_beside_a_replaced_file();
    void writes_leave_the_store_alone_in_its_folder();
    void a_write_is_read_back_at_once();
    void writers_lose_none_of_each_others_values();
    void other_groups_keep_apart();
    void reader_flags_data();
    void reader_flags();
    void a_store_that_is_no_file_data();
    void a_store_that_is_no_file();
    void a_store_over_a_megabyte_is_set_aside();
    void a_store_that_is_not_text_is_set_aside_data();
    void a_store_that_is_not_text_is_set_aside();
    void a_failed_save_is_no_damage();
};

namespace {

// A pid no process has any more: a child that has ended and been waited for.
qint64 gone_pid()
{
    // The child leaves through _exit, so it does not flush output buffers copied from the parent
    // or run the parent's exit handlers.
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    // Until it is waited for, an ended child remains as a zombie that still owns its pid, and a
    // lock naming that pid would look held.
    waitpid(child, nullptr, 0);
    return child;
}

// What QLockFile writes: the holder's pid, its name and the machine's host name.
QByteArray lock_text(qint64 pid, const QString& host)
{
    // One item to a line: pid 4242 on host box gives 4242, nemori, box. The host matters because a
    // pid can be looked up only on the machine it belongs to.
    return QByteArray::number(pid) + "\nnemori\n" + host.toUtf8() + '\n';
}

QStringList store_folder()
{
    // Hidden is needed to see temporaries, whose names begin with a dot, and System to see pipes
    // and broken links. Without them a leftover could go unnoticed and the folder would seem
    // clean.
    QStringList names
        = QFileInfo(Store_path())
              .absoluteDir()
              .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Callers compare this with a list they sort the same way, so the order the folder is read in
    // does not matter.
    names.sort();
    return names;
}

} // namespace

void TestStore::first_run_reads_defaults()
{
    Sandbox box;
    // Clears what an earlier test left in the global, so the values checked below are the ones
    // Setting_load put there.
    Game_state = GameState{};
    Setting_load();
    QCOMPARE(Progress_read(), std::int16_t(0));
    QCOMPARE(Game_state.Chara_nm, QStringLiteral("ラドヴィーク"));
    QCOMPARE(Game_state.Message_speed, std::int16_t(1));
    QCOMPARE(Game_state.Message_type, std::int16_t(0));
    QCOMPARE(Game_state.Message_timer, std::int16_t(3));
    QCOMPARE(Game_state.Sound_use, std::int16_t(1));
    QVERIFY(!QFile::exists(Store_path())); // reading creates nothing
}

void TestStore::options_round_trip()
{
    Sandbox box;
    // Each value differs from the default that first_run_reads_defaults expects: speed 3 against
    // 1, type 1 against 0, timer 10 against 3, sound 0 against 1. A setting that was not saved
    // would therefore show up as its default.
    Game_state.Chara_nm = QStringLiteral("ミナト");
    Game_state.Message_speed = 3;
    Game_state.Message_type = 1;
    Game_state.Message_timer = 10;
    Game_state.Sound_use = 0;
    Setting_save();
    Progress_write(4);
    // Memory is wiped between saving and loading, so a value that comes back can have come only
    // from the store.
    Game_state = GameState{};
    Setting_load();
    QCOMPARE(Game_state.Chara_nm, QStringLiteral("ミナト"));
    QCOMPARE(Game_state.Message_speed, std::int16_t(3));
    QCOMPARE(Game_state.Message_type, std::int16_t(1));
    QCOMPARE(Game_state.Message_timer, std::int16_t(10));
    QCOMPARE(Game_state.Sound_use, std::int16_t(0));
    QCOMPARE(Progress_read(), std::int16_t(4));
    // The text is checked as well as the values, because saving and loading under the same wrong
    // group or key would still make a perfect round trip.
    QVERIFY(box.store_text().contains(QStringLiteral("[setting]")));
    QVERIFY(box.store_text().contains(QStringLiteral("Message_timer=10")));
}

// Names made of what Qt's INI format treats specially: spaces at the ends are trimmed, a comma
// separates list items, a leading @ marks an encoded type, and quotes and backslashes are syntax.
// Each must be escaped on writing to come back unchanged.
void TestStore::names_round_trip_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("spaces kept") << QStringLiteral("  ミナ  ");
    QTest::newRow("comma") << QStringLiteral("ミナ,ト");
    QTest::newRow("at sign first") << QStringLiteral("@Variant(x)");
    QTest::newRow("quotes and backslash") << QStringLiteral("\"a\\b\"");
    QTest::newRow("full-width") << QStringLiteral("ＡＢ　Ｃ");
}

void TestStore::names_round_trip()
{
    QFETCH(QString, name);
    Sandbox box;
    Name_write(name);
    Setting_load();
    QCOMPARE(Game_state.Chara_nm, name);
}

void TestStore::bad_values_read_as_defaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("speed not a number") << "Message_speed"
                                        << "fast";
    // One past the largest speed that options_round_trip stores and reads back, which is 3.
    QTest::newRow("speed out of range") << "Message_speed"
                                        << "4";
    QTest::newRow("speed empty") << "Message_speed"
                                 << "";
    QTest::newRow("type 2") << "Message_type"
                            << "2";
    QTest::newRow("timer 0") << "Message_timer"
                             << "0";
    // One past the 10 that options_round_trip keeps; together with the row for 0 it tests both
    // ends of the range.
    QTest::newRow("timer 11") << "Message_timer"
                              << "11";
    // Too large for a std::int16_t, which ends at 32767. Cut to 16 bits it would turn into 4464,
    // so the number has to be checked before it is narrowed.
    QTest::newRow("timer overflow") << "Message_timer"
                                    << "70000";
    QTest::newRow("sound -1") << "Sound_use"
                              << "-1";
    QTest::newRow("sound 1.0") << "Sound_use"
                               << "1.0";
    QTest::newRow("empty name") << "Chara_nm"
                                << "";
}

void TestStore::bad_values_read_as_defaults()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    Sandbox box;
    // A full set of good values, different from the defaults, is saved first. Then one key is
    // overwritten with the row's text, so the test shows both that the bad value is replaced and
    // that its neighbours survive.
    Game_state.Message_speed = 2;
    Game_state.Message_type = 1;
    Game_state.Message_timer = 7;
    Game_state.Sound_use = 0;
    Game_state.Chara_nm = QStringLiteral("ミナ");
    Setting_save();
    // Goes straight to the store, past Setting_save, since Game_state's numeric fields could not
    // hold text such as "fast".
    Store_write(key, value);
    Setting_load();
    // The expected defaults are taken from Game_reset instead of being repeated here. The lambda
    // returns a copy, because Game_state itself is about to be overwritten.
    const GameState defaults = [] {
        Game_reset();
        return Game_state;
    }();
    // Game_reset has just replaced the loaded values with defaults, so the store is loaded again
    // before anything is compared.
    Setting_load();
    // For rows that damage another key, the saved speed 2 must still be there: one bad value does
    // not send the others back to their defaults. The name is checked in the same two ways below.
    if (key == QLatin1String("Message_speed"))
        QCOMPARE(Game_state.Message_speed, defaults.Message_speed);
    else
        QCOMPARE(Game_state.Message_speed, std::int16_t(2));
    if (key == QLatin1String("Message_type"))
        QCOMPARE(Game_state.Message_type, defaults.Message_type);
    if (key == QLatin1String("Message_timer"))
        QCOMPARE(Game_state.Message_timer, defaults.Message_timer);
    if (key == QLatin1String("Sound_use"))
        QCOMPARE(Game_state.Sound_use, defaults.Sound_use);
    if (key == QLatin1String("Chara_nm"))
        QCOMPARE(Game_state.Chara_nm, QStringLiteral("ラドヴィーク"));
    else
        QCOMPARE(Game_state.Chara_nm, QStringLiteral("ミナ"));
}

void TestStore::progress_is_limited_to_the_chapters()
{
    Sandbox box;
    // A number above the last chapter is lowered to 5, so 6 and 32767 both give 5, while a
    // negative number, text or nothing gives 0. Spaces around a number are ignored: " 2 " gives 2.
    const std::pair<const char*, int> cases[]
        = {{"3", 3}, {"5", 5}, {"6", 5}, {"32767", 5}, {"-1", 0}, {"x", 0}, {"", 0}, {" 2 ", 2}};
    for (const auto& [text, expected] : cases) {
        // Writes Chapter_no directly. Progress_write would also store Chapter_highest, and the
        // result would then not rest on this text alone.
        Store_write(QStringLiteral("Chapter_no"), QString::fromLatin1(text));
        QCOMPARE(Progress_read(), std::int16_t(expected));
    }
}

void TestStore::reset_writes_nothing()
{
    Sandbox box;
    Progress_write(3);
    Name_write(QStringLiteral("ミナ"));
    // The reset changes memory only: the name and chapter in Game_state go back to their defaults
    // while the stored chapter 3 and name stay, byte for byte.
    const QString before = box.store_text();
    Game_reset();
    QCOMPARE(box.store_text(), before);
    QCOMPARE(Game_state.Chara_nm, QStringLiteral("ラドヴィーク"));
    QCOMPARE(Game_state.Chapter_no, std::int16_t(0));
}

void TestStore::unwritable_store_is_reported_once()
{
    Sandbox box;
    // A folder where the store file should be: neither readable as settings nor writable.
    QDir().mkpath(Store_path());
    // Both writes must return false, though only the first is reported. The two reads that follow,
    // Setting_load and Progress_read, share one report in the same way, which makes the total of 2
    // below.
    QVERIFY(!Store_write(QStringLiteral("Chapter_no"), QStringLiteral("1")));
    QVERIFY(!Store_write(QStringLiteral("Chapter_no"), QStringLiteral("2")));
    Setting_load();
    QCOMPARE(Game_state.Message_timer, std::int16_t(3));
    QCOMPARE(Progress_read(), std::int16_t(0));
    QCOMPARE(box.reports.size(), 2); // one for writing, one for reading
}

void TestStore::leftovers_of_a_cut_write_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind"); // file, folder, link, gone lock, remote lock
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("removed");
    // Settings cut off in the middle of a key, as a write that was stopped would leave them.
    const QByteArray half = "[setting]\nChapter_no=1\nMessage_sp";
    // nemori's own temporary, and what Qt makes beside it as it rewrites that one.
    const QString temporary = QStringLiteral(".pk_nemr.ini.nemori-tmp-Qz3xEc");
    // A temporary's name is a dot, the store's file name, the mark .nemori-tmp- and six letters or
    // digits. The later rows change one part at a time to show that the whole pattern has to
    // match.
    QTest::newRow("temporary") << temporary << "file" << half << true;
    QTest::newRow("temporary, empty") << temporary << "file" << QByteArray() << true;
    QTest::newRow("Qt's temporary of it") << temporary + ".abcdef"
                                          << "file" << half << true;
    QTest::newRow("Qt's lock of it") << temporary + ".lock"
                                     << "gone lock" << QByteArray() << true;
    QTest::newRow("lock of a process gone") << "pk_nemr.ini.lock"
                                            << "gone lock" << QByteArray() << true;
    // An empty lock names no process that could be looked up, so its age decides: this one is
    // dated an hour back and goes, while the fresh one in the next row stays.
    QTest::newRow("lock left empty") << "pk_nemr.ini.lock"
                                     << "old file" << QByteArray() << true;
    // Another nemori between making its lock and taking it.
    QTest::newRow("lock made a moment ago, still empty") << "pk_nemr.ini.lock"
                                                         << "file" << QByteArray() << false;
    // QLockFile takes this second lock while it removes a stale one, so that two processes do not
    // remove it at the same time. A process killed in between leaves it behind.
    QTest::newRow("lock of a lock being broken") << "pk_nemr.ini.lock.rmlock"
                                                 << "gone lock" << QByteArray() << true;
    // The reader's own files, whatever their names look like, and what is not certainly stale.
    QTest::newRow("lock of another machine") << "pk_nemr.ini.lock"
                                             << "remote lock" << QByteArray() << false;
    QTest::newRow("a backup") << "pk_nemr.ini.backup"
                              << "file" << half << false;
    QTest::newRow("a backup, capitalised") << "pk_nemr.ini.Backup"
                                           << "file" << half << false;
    QTest::newRow("six letters, as Qt names its own") << "pk_nemr.ini.QzWxEc"
                                                      << "file" << half << false;
    QTest::newRow("six letters and digits") << "pk_nemr.ini.2024v2"
                                            << "file" << half << false;
    QTest::newRow("a short backup") << "pk_nemr.ini.bak"
                                    << "file" << half << false;
    QTest::newRow("a hidden backup") << ".pk_nemr.ini.backup"
                                     << "file" << half << false;
    QTest::newRow("the mark, not hidden") << "pk_nemr.ini.nemori-tmp-Qz3xEc"
                                          << "file" << half << false;
    QTest::newRow("another file's temporary") << ".other.ini.nemori-tmp-Qz3xEc"
                                              << "file" << half << false;
    QTest::newRow("another file's lock") << "other.ini.lock"
                                         << "gone lock" << QByteArray() << false;
    QTest::newRow("a note") << "notes.txt"
                            << "file" << QByteArray("mine") << false;
    // The name alone is not enough: a folder or a link under a temporary's name is left where it
    // is.
    QTest::newRow("a folder by a temporary's name")
        << temporary << "folder" << QByteArray() << false;
    QTest::newRow("a link by a temporary's name") << temporary << "link" << QByteArray() << false;
}

void TestStore::leftovers_of_a_cut_write()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QByteArray, text);
    QFETCH(bool, removed);
    Sandbox box;
    // Creates the folder and a sound store first. Its text is kept so that the check after tidying
    // can show the store itself was not touched.
    QVERIFY(Store_write(QStringLiteral("Chapter_no"), QStringLiteral("2")));
    const QString store = box.store_text();
    const QString path = QFileInfo(Store_path()).absoluteDir().filePath(name);
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("link")) {
        // The link points at the store itself, so tidying that followed it would damage the real
        // settings, and the comparison of the store's text would catch that.
        QVERIFY(QFile::link(Store_path(), path));
    } else {
        if (kind == QLatin1String("gone lock"))
            text = lock_text(gone_pid(), QSysInfo::machineHostName());
        else if (kind == QLatin1String("remote lock"))
            text = lock_text(1, QStringLiteral("elsewhere.invalid"));
        // Local to this block, so the file is closed and its text on disk before Store_tidy looks
        // at it.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        // The row for this kind has no text, so closing the file has nothing left to write that
        // would renew its time.
        if (kind == QLatin1String("old file"))
            QVERIFY(file.setFileTime(
                QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }

    Store_tidy();
    // The store is always expected, and the row's file as well when it is to be kept. Comparing
    // the whole folder also catches anything Store_tidy might leave behind, such as a lock of its
    // own.
    QStringList expected{QStringLiteral("pk_nemr.ini")};
    if (!removed)
        expected << name;
    expected.sort();
    QCOMPARE(store_folder(), expected);
    QCOMPARE(box.store_text(), store);
    if (removed) { // and the next write is not held up by what was there
        QVERIFY(Store_write(QStringLiteral("Chapter_no"), QStringLiteral("3")));
        QCOMPARE(Progress_read(), std::int16_t(3));
    }
}

void TestStore::a_held_lock_keeps_the_temporaries()
{
    Sandbox box;
    QVERIFY(Store_write(QStringLiteral("Chapter_no"), QStringLiteral("2")));
    // Another nemori in the middle of a write: its temporary is about to become the store.
    QLockFile writing(Store_path() + QStringLiteral(".lock"));
    // A wait of 0 means the lock is taken now or the test fails. The holder is this live process,
    // so Store_tidy cannot take the lock for a stale one.
    QVERIFY(writing.tryLock(0));
    const QString temporary = QFileInfo(Store_path())
                                  .absoluteDir()
                                  .filePath(QStringLiteral(".pk_nemr.ini.nemori-tmp-Qz3xEc"));
    QFile file(temporary);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    Store_tidy();
    QVERIFY(QFile::exists(temporary));
    // isLocked tells only what this object believes, so the lock file is looked for on disk as
    // well.
    QVERIFY(writing.isLocked());
    QVERIFY(QFile::exists(Store_path() + QStringLiteral(".lock")));

    // Once no one holds the lock, a temporary left is one that was never renamed.
    writing.unlock();
    // The same temporary that was kept a moment ago now goes: the lock, not the file's name or
    // age, made the difference.
    Store_tidy();
    QCOMPARE(store_folder(), QStringList{QStringLiteral("pk_nemr.ini")});
}

void TestStore::temporaries_beside_a_replaced_file_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("hours"); // since it was last written
    QTest::addColumn<bool>("removed");
    // What File_write_atomic made and a kill left, once surely abandoned.
    QTest::newRow("nemori's temporary") << ".read-lines.nemori-tmp-Ab3dE9" << 2 << true;
    // The same name as the row above, with only the age changed. A write to this file takes no
    // lock that could be asked about, so a recent time is the sign that it may be in use.
    QTest::newRow("nemori's, fresh: another may be writing it")
        << ".read-lines.nemori-tmp-Ab3dE9" << 0 << false;
    // The reader's own, however old and whatever they look like.
    QTest::newRow("a backup") << "read-lines.backup" << 2 << false;
    QTest::newRow("a dated copy") << "read-lines.2024v2" << 2 << false;
    QTest::newRow("six letters, as mkstemp names") << "read-lines.Ab3dE9" << 2 << false;
    QTest::newRow("a hidden copy") << ".read-lines.backup" << 2 << false;
    // The mark must be followed by exactly six characters; this row and the next try one fewer and
    // one more.
    QTest::newRow("five after the mark") << ".read-lines.nemori-tmp-Ab3dE" << 2 << false;
    QTest::newRow("seven after the mark") << ".read-lines.nemori-tmp-Ab3dE9x" << 2 << false;
    QTest::newRow("not a letter after the mark") << ".read-lines.nemori-tmp-Ab3-E9" << 2 << false;
    QTest::newRow("another file's temporary") << ".other.nemori-tmp-Ab3dE9" << 2 << false;
}

void TestStore::temporaries_beside_a_replaced_file()
{
    QFETCH(QString, name);
    QFETCH(int, hours);
    QFETCH(bool, removed);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("read-lines"));
    QFile other(dir.filePath(name));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("the reader's");
    // The bytes have to reach the file before its time is set. If they were still buffered,
    // closing would write them and make the file look fresh again.
    other.flush();
    // A row with 2 hours is dated 7200 seconds back; a row with 0 gets the present time.
    QVERIFY(other.setFileTime(
        QDateTime::currentDateTime().addSecs(-3600 * hours), QFileDevice::FileModificationTime));
    other.close();

    QString problem;
    // The write itself clears away abandoned temporaries of the file it replaces, so no separate
    // tidying call is made here.
    QVERIFY(File_write_atomic(path, "new", &problem));
    QStringList expected{QStringLiteral("read-lines")};
    if (!removed)
        expected << name;
    expected.sort();
    QStringList found = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    found.sort();
    QCOMPARE(found, expected);
}

void TestStore::writes_leave_the_store_alone_in_its_folder()
{
    Sandbox box;
    // Fixes the mask so the mode checked below does not depend on the user's own: 0666 without 022
    // is 0644. The old mask is put back after the loop because it applies to the whole process.
    const mode_t mask = ::umask(022);
    for (int i = 0; i < 5; ++i)
        QVERIFY(Store_write(QStringLiteral("Chapter_no"), QString::number(i)));
    ::umask(mask);
    QCOMPARE(store_folder(), QStringList{QStringLiteral("pk_nemr.ini")});
    // Made as any settings file is; a mode the reader gave it is kept.
    struct stat st;
    const QByteArray store = QFile::encodeName(Store_path());
    QVERIFY(::stat(store.constData(), &st) == 0);
    // The mask 07777 drops the file type bits from st_mode and leaves the permissions.
    QCOMPARE(st.st_mode & 07777, 0644u);
    // A write puts a new file in the old one's place, so the old mode survives only if it is
    // carried over to the new file. 0600 differs from the 0644 a fresh store gets, which makes a
    // lost mode visible.
    QVERIFY(::chmod(store.constData(), 0600) == 0);
    QVERIFY(Store_write(QStringLiteral("Chapter_no"), QStringLiteral("3")));
    QVERIFY(::stat(store.constData(), &st) == 0);
    QCOMPARE(st.st_mode & 07777, 0600u);
    // A link to the store is followed, and stays a link.
    const QString real = QFileInfo(Store_path()).absoluteDir().filePath(QStringLiteral("real.ini"));
    QVERIFY(QFile::rename(Store_path(), real));
    QVERIFY(QFile::link(real, Store_path()));
    QVERIFY(Store_write(QStringLiteral("Chapter_no"), QStringLiteral("4")));
    // Renaming a new store onto the link's own path would turn the link into a plain file and
    // leave real.ini with the old settings.
    QVERIFY(QFileInfo(Store_path()).isSymLink());
    QCOMPARE(Progress_read(), std::int16_t(4));
}

void TestStore::a_write_is_read_back_at_once()
{
    // Values of the same size, written and read faster than the clock's tick (as on a disk in
    // memory): each read sees the write before it.
    Sandbox box;
    const QString voice = QStringLiteral("voice");
    for (int i = 0; i < 40; ++i) {
        // Runs 1, 2, 3, 4 and round again, one digit each time, so the file's size does not give a
        // change away. The last turn, i = 39, writes 4, which is the value read after the loop.
        const int chapter = 1 + i % 4;
        QVERIFY(Store_write(QStringLiteral("Chapter_no"), QString::number(chapter)));
        QCOMPARE(Progress_read(), std::int16_t(chapter));
        QVERIFY(Store_write(QStringLiteral("Enabled"), QString::number(i % 2), voice));
        QCOMPARE(Store_read(QStringLiteral("Enabled"), voice), QString::number(i % 2));
    }
    // What keeps it so on any disk: a new store is always younger than the one it replaces,
    // even one whose time is ahead of the clock.
    const QDateTime ahead = QDateTime::currentDateTime().addSecs(3600);
    {
        // ReadWrite opens the file without emptying it, so its time changes and its settings stay.
        // The block closes it before the next read.
        QFile store(Store_path());
        QVERIFY(store.open(QIODevice::ReadWrite));
        QVERIFY(store.setFileTime(ahead, QFileDevice::FileModificationTime));
    }
    QCOMPARE(Progress_read(), std::int16_t(4));
    QVERIFY(Store_write(QStringLiteral("Chapter_no"), QStringLiteral("2")));
    // Strictly later, although the clock is an hour behind that time: the new store's time has to
    // be derived from the old one's, not only from the clock.
    QVERIFY(QFileInfo(Store_path()).lastModified() > ahead);
    QCOMPARE(Progress_read(), std::int16_t(2));
}

void TestStore::writers_lose_none_of_each_others_values()
{
    // Four nemori writing at once: each write reads the store, adds its value and renames the
    // new store over it under the lock, so none replaces another's write with an older store.
    Sandbox box;
    // Held by pointer because a QProcess can be neither copied nor moved into a vector.
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int n = 0; n < 4; ++n) {
        auto writer = std::make_unique<QProcess>();
        // The children get this process's whole environment plus the one variable initMain looks
        // for, which holds the prefix for their keys.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("NEMORI_TEST_WRITER"), QStringLiteral("w%1").arg(n));
        writer->setProcessEnvironment(environment);
        // Starts this same test program again. start returns without waiting for the child to
        // finish, so the four overlap; waiting inside this loop would run them one after another
        // and test nothing about sharing.
        writer->start(QCoreApplication::applicationFilePath(), {});
        writers.push_back(std::move(writer));
    }
    for (const auto& writer : writers) {
        // Up to two minutes for each, as every write has to wait its turn for the lock.
        QVERIFY(writer->waitForFinished(120000));
        QCOMPARE(writer->exitStatus(), QProcess::NormalExit);
    }
    // All 100 values must be there, 25 from each of the 4 writers, each with its own number.
    for (int n = 0; n < 4; ++n)
        for (int i = 0; i < 25; ++i)
            QCOMPARE(Store_read(QStringLiteral("w%1_%2").arg(n).arg(i), QStringLiteral("test")),
                QString::number(i));
    QCOMPARE(store_folder(), QStringList{QStringLiteral("pk_nemr.ini")});
}

void TestStore::other_groups_keep_apart()
{
    Sandbox box;
    Progress_write(2);
    QVERIFY(
        Store_write(QStringLiteral("Chapter_no"), QStringLiteral("x"), QStringLiteral("window")));
    QCOMPARE(Progress_read(), std::int16_t(2));
    QCOMPARE(
        Store_read(QStringLiteral("Chapter_no"), QStringLiteral("window")), QStringLiteral("x"));
    // One call to Progress_write stores the chapter twice, as Chapter_highest under reader and
    // Chapter_no under setting. The Chapter_no under window is a separate value, which is why the
    // progress above is still 2.
    QCOMPARE(box.store_text(),
        QStringLiteral(
            "[reader]\nChapter_highest=2\n\n[setting]\nChapter_no=2\n\n[window]\nChapter_no=x\n"));
}

void TestStore::reader_flags_data()
{
    QTest::addColumn<QString>("stored"); // empty: absent
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("reported");
    // A null string means the key is not written at all, which the test tells by isNull. An absent
    // flag is simply off and gives no report, unlike a value that is neither 0 nor 1.
    QTest::newRow("absent") << QString() << false << false;
    QTest::newRow("on") << QStringLiteral("1") << true << false;
    QTest::newRow("off") << QStringLiteral("0") << false << false;
    QTest::newRow("spaces") << QStringLiteral(" 1 ") << true << false;
    QTest::newRow("garbage") << QStringLiteral("yes") << false << true;
    QTest::newRow("two") << QStringLiteral("2") << false << true;
}

void TestStore::reader_flags()
{
    QFETCH(QString, stored);
    QFETCH(bool, on);
    QFETCH(bool, reported);
    Sandbox box;
    if (!stored.isNull())
        QVERIFY(Store_write(QString::fromLatin1(Reader_skip_unread.key), stored, Reader_group));
    // Read twice on purpose, so that the count of reports below shows a bad value is reported the
    // first time and not again.
    QCOMPARE(Reader_flag_on(Reader_skip_unread), on);
    QCOMPARE(Reader_flag_on(Reader_skip_unread), on);
    QCOMPARE(box.reports.size(), reported ? 1 : 0); // once, however often it is read
    // The other flag was not stored, so it must stay off even in the rows that turn the first one
    // on.
    QVERIFY(!Reader_flag_on(Reader_finish_typing));

    // Turning one on touches nothing of the game's own.
    QVERIFY(Reader_flag_write(Reader_finish_typing, true));
    QVERIFY(Reader_flag_on(Reader_finish_typing));
    QVERIFY(!box.store_text().contains(QLatin1String("[setting]")));
}

void TestStore::a_store_that_is_no_file_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("a named pipe") << "pipe";
    QTest::newRow("a link to a named pipe") << "link to a pipe";
    QTest::newRow("a link to nothing") << "dangling link";
}

void TestStore::a_store_that_is_no_file()
{
    QFETCH(QString, what);
    Sandbox box;
    const QByteArray store = QFile::encodeName(Store_path());
    // Nothing has been written yet, so the folder may not exist, and mkfifo and symlink do not
    // create it.
    QDir().mkpath(QFileInfo(Store_path()).absolutePath());
    const QByteArray pipe = store + ".pipe";
    // In the first row the pipe stands at the store's own path. In the second it stands beside it
    // with a link leading to it, and in the third it is not made, so the link leads nowhere.
    // Opening a pipe for reading normally blocks until someone opens it for writing, hence the
    // care with these.
    if (what != QLatin1String("dangling link"))
        QVERIFY(::mkfifo(what == QLatin1String("pipe") ? store.constData() : pipe.constData(), 0600)
            == 0);
    if (what != QLatin1String("pipe"))
        QVERIFY(::symlink(pipe.constData(), store.constData()) == 0);
    // Refused at once, never waited on, and left as it was.
    QCOMPARE(Store_read(QStringLiteral("Chapter_no")), std::nullopt);
    QVERIFY(!Store_write(QStringLiteral("Chapter_no"), QStringLiteral("1")));
    // One report from the read and one from the write, in that order, so the second is the one
    // about saving.
    QCOMPARE(box.reports.size(), 2);
    QVERIFY(box.reports[1].contains(QStringLiteral("cannot save the settings")));
    struct stat st;
    // lstat looks at the link itself where stat would follow it, and on the dangling link stat
    // would fail.
    QVERIFY(::lstat(store.constData(), &st) == 0);
    QCOMPARE(S_ISFIFO(st.st_mode), what == QLatin1String("pipe"));
    QCOMPARE(S_ISLNK(st.st_mode), what != QLatin1String("pipe"));
}

void TestStore::a_store_over_a_megabyte_is_set_aside()
{
    Sandbox box;
    // The settings take 23 bytes and the filler 1048576, so the file is 23 bytes over the limit.
    // They hold chapter 4, so a reader that ignored the size would return 4 instead of 0.
    const QByteArray big = "[setting]\nChapter_no=4\n" + QByteArray(1 << 20, '#');
    QDir().mkpath(QFileInfo(Store_path()).absolutePath());
    QFile f(Store_path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(big);
    f.close();
    QCOMPARE(Progress_read(), std::int16_t(0)); // read as damaged: the default
    QCOMPARE(box.reports.size(), 1);
    QVERIFY(box.reports[0].contains(QStringLiteral("over 1 MB")));
    // The first save after the damage moves the old file aside and starts a new store, which holds
    // just the values of this write.
    Progress_write(1);
    QCOMPARE(box.store_text(),
        QStringLiteral("[reader]\nChapter_highest=1\n\n[setting]\nChapter_no=1\n"));
    QFile kept(Store_path() + QStringLiteral(".bad"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), big);
}

void TestStore::a_store_that_is_not_text_is_set_aside_data()
{
    QTest::addColumn<QByteArray>("bytes"); // the store as found
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<int>("progress"); // as read
    // Holds chapter 3, so the progress column tells the outcomes apart: 0 where the store is
    // refused as a whole, 3 where it is read in spite of its oddities.
    const QByteArray settings = "[setting]\nChapter_no=3\n";
    QTest::newRow("zeros, as a crash can leave a file") << QByteArray(4096, '\0') << true << 0;
    // The length 13 is given because the text contains a NUL; without it the QByteArray would end
    // at the a.
    QTest::newRow("a NUL among the settings")
        << settings + QByteArray("Chara_nm=a\0b\n", 13) << true << 0;
    QTest::newRow("a picture in its place")
        << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << true << 0;
    // The byte fc is a letter in Latin-1 but cannot occur in UTF-8.
    QTest::newRow("bytes that are not UTF-8") << settings + "Chara_nm=M\xfcller\n" << true << 0;
    // Text, however odd, is read as ever: what cannot be read takes its default.
    QTest::newRow("control characters in a value") << settings + "Chara_nm=\x01\x7f\n"
                                                   << false << 3;
    QTest::newRow("a byte order mark") << "\xef\xbb\xbf" + settings << false << 3;
    QTest::newRow("a line that is no setting") << settings + "garbage\n" << false << 3;
}

void TestStore::a_store_that_is_not_text_is_set_aside()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, damaged);
    QFETCH(int, progress);
    Sandbox box;
    QDir().mkpath(QFileInfo(Store_path()).absolutePath());
    QFile f(Store_path());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QCOMPARE(Progress_read(), std::int16_t(progress));
    QCOMPARE(Progress_read(), std::int16_t(progress));
    // No row stores this key, so the answer is nothing, damaged or not. It is also a third read,
    // which must not add a report.
    QCOMPARE(Store_read(QStringLiteral("Chapter_highest"), Reader_group), std::nullopt);
    QCOMPARE(box.reports.size(), damaged ? 1 : 0); // once, however often it is read
    if (damaged)
        QVERIFY2(box.reports[0].contains(QStringLiteral("the settings are damaged (not text); "
                                                        "the defaults are used, and the next save "
                                                        "keeps the file as pk_nemr.ini.bad")),
            qPrintable(box.reports[0]));

    // Writes a key other than the chapter, so the next read shows what became of the rest: a
    // readable store keeps its chapter 3 through the rewrite, and a damaged one starts afresh and
    // gives 0.
    QVERIFY(Store_write(QStringLiteral("Message_speed"), QStringLiteral("2")));
    QCOMPARE(box.reports.size(), damaged ? 1 : 0);
    QCOMPARE(Progress_read(), std::int16_t(progress));
    QCOMPARE(box.store_text().contains(QLatin1String("Message_speed=2")), true);
    QFile kept(Store_path() + QStringLiteral(".bad"));
    // The copy is made only for a damaged store; an ordinary save leaves no .bad file.
    QCOMPARE(kept.exists(), damaged);
    if (damaged) {
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), bytes); // as it was found
    }
}

void TestStore::a_failed_save_is_no_damage()
{
    // Permission bits do not stop root, so the write below would succeed and there would be no
    // failure to test.
    if (::geteuid() == 0)
        QSKIP("root writes every folder");
    Sandbox box;
    Progress_write(2);
    const QString folder = QFileInfo(Store_path()).absolutePath();
    // Without write permission on the folder no new file can be made in it, though the store
    // already there can still be opened and read.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // The result is checked only after the permissions are restored. A failing QVERIFY returns
    // from the test at once, and the folder would stay read-only when the sandbox is cleared away.
    const bool saved = Store_write(QStringLiteral("Chapter_no"), QStringLiteral("3"));
    Progress_read(); // Qt answers this read with an access error
    QFile::setPermissions(
        folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!saved);
    QCOMPARE(box.reports.size(), 1); // "cannot save", and no "damaged" after it
    QVERIFY(box.reports[0].contains(QStringLiteral("cannot save the settings")));
}

QTEST_MAIN(TestStore)
#include "test_store.moc"

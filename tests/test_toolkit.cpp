// SPDX-License-Identifier: MIT
// Reading chapter files, code page 932, numbers, file lookup, the clock, and what every window
// shares: its frame, the focus frame, the gate for held keys.

#include "Testing.h"

#include "desktop/KeyGate.h"
#include "player/Form2.h"
#include "screens/Form0.h"
#include "screens/Form4.h"
#include "screens/Form5.h"
#include "toolkit/ChapterFile.h"
#include "toolkit/ClickLabel.h"
#include "toolkit/DialogFrame.h"
#include "toolkit/Files.h"
#include "toolkit/FocusMark.h"
#include "toolkit/Report.h"
#include "toolkit/Text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

// Exercises text reading, file lookup, atomic writing, the clocks and the shared window parts with
// real files, events and pixels. Lookup tests build a Sandbox, put files in its folder and ask for
// them by the names a script would use; atomic_write works in a temporary folder of its own. Tests
// of nested waiting post their queued or zero-delay call first and then enter the call that
// blocks, because the posted code runs inside that wait and, for message boxes, is what ends it.
// Tables come from the `_data` methods, one run per row.
class TestToolkit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void line_ends_data();
    void line_ends();
    void code_page_932();
    void invalid_bytes_become_replacement_characters();
    void numbers_data();
    void numbers();
    void nn();
    void lookup_ignores_case_and_takes_backslashes();
    void lookup_matches_code_page_932_names_on_disk();
    void lookup_refuses_names_that_leave_their_folder_data();
    void lookup_refuses_names_that_leave_their_folder();
    void lookup_resolves_names_as_windows_does_data();
    void lookup_resolves_names_as_windows_does();
    void lookup_reports_folders_and_missing_files();
    void lookup_reports_an_unreadable_folder();
    void atomic_write_data();
    void atomic_write();
    void manual_clock_fires_timers_in_order();
    void report_boxes_show_plain_text();
    void dialog_frame_lies_over_the_edges();
    void focus_frame_shows_at_every_scale_once_a_key_is_used_data();
    void focus_frame_shows_at_every_scale_once_a_key_is_used();
    void a_held_key_does_not_act_on_a_new_window_data();
    void a_held_key_does_not_act_on_a_new_window();
    void interrupt_ends_nested_pauses_data();
    void interrupt_ends_nested_pauses();
};

void TestToolkit::line_ends_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("lone CR") << QByteArray("a\rb") << QStringList{"a", "b"};
    QTest::newRow("no final end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    // The lone CR before "b" ends a line just as CR LF does, so two empty lines stand between "a"
    // and "b". A CR followed by LF counts once.
    QTest::newRow("empty lines kept")
        << QByteArray("a\r\n\r\n\rb\r\n") << QStringList{"a", "", "", "b"};
    QTest::newRow("LF alone is no line end") << QByteArray("a\nb\r\n") << QStringList{"a\nb"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("NUL kept") << QByteArray("a\0b\r\n", 5)
                              << QStringList{QString::fromLatin1("a\0b", 3)};
}

void TestToolkit::line_ends()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    ChapterFile file;
    file.open_bytes(bytes);
    QStringList read;
    // at_end is asked before each read, so the empty file yields no line at all, and a final CR LF
    // does not lead to an extra empty one.
    while (!file.at_end())
        read << file.read_line();
    QCOMPARE(read, lines);
    // The number counts the lines read so far: 0 for the empty file, and the number of the last
    // line once all are read.
    QCOMPARE(file.line_number(), int(lines.size()));
}

void TestToolkit::code_page_932()
{
    // Microsoft's mapping: 0x5C is the backslash, 0x8160 the full-width tilde.
    QCOMPARE(Cp932_decode(QByteArray("\x5c\x81\x60\x82\xa0", 5)).text, QStringLiteral("\\～あ"));
    QCOMPARE(Cp932_encode(QStringLiteral("＠ラドヴィーク")).value(),
        Cp932(QStringLiteral("＠ラドヴィーク")));
    // The result is all or nothing, so a caller can't write a text with characters silently lost.
    QVERIFY(!Cp932_encode(QStringLiteral("é😀")).has_value());
    QVERIFY(Cp932_representable(QChar(0x3042)));
    QVERIFY(!Cp932_representable(QChar(0x00E9)));
    // Single bytes that Windows decodes although the converter refuses them, there and back.
    const QByteArray singles("a\x80\xa0\xfd\xfe\xff\x82\xa0", 8);
    const Decoded decoded = Cp932_decode(singles);
    // These bytes count as valid although they map to U+0080 and the private use area, because
    // encoding brings the same bytes back.
    QVERIFY(!decoded.invalid);
    QCOMPARE(decoded.text, QStringLiteral("a\u0080\uF8F0\uF8F1\uF8F2\uF8F3あ"));
    QCOMPARE(Cp932_encode(decoded.text).value_or(QByteArray()), singles);
    QVERIFY(Cp932_representable(QChar(0xF8F0)));
}

void TestToolkit::invalid_bytes_become_replacement_characters()
{
    ChapterFile file;
    // 0x85 0x40 is no code page 932 pair; the control bytes 0x1A, 0x1C and 0x7F stay themselves.
    file.open_bytes(QByteArray("8,1,\x85\x40\x1a\x82\xa0\r\nok\x1c\x7f\r\n\x82", 18));
    QCOMPARE(file.read_line(), QStringLiteral("8,1,\uFFFD\u001Aあ"));
    // The flag describes the line read last, so it has to be asked for before the next read_line.
    // The clean second line clears it again.
    QVERIFY(file.line_invalid());
    QCOMPARE(file.read_line(), QStringLiteral("ok\u001C\u007F"));
    QVERIFY(!file.line_invalid());
    QCOMPARE(file.read_line(), QStringLiteral("\uFFFD")); // a lead byte cut by the end
    QVERIFY(file.line_invalid());
}

void TestToolkit::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // 99999: no number
    QTest::newRow("plain") << "12" << 12;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("plus") << "+7" << 7;
    QTest::newRow("spaces") << " 3 " << 3;
    // 32767 and -32768 are the ends of the 16-bit range. One step above, 32768 is refused instead
    // of wrapping round to -32768.
    QTest::newRow("largest") << "32767" << 32767;
    QTest::newRow("smallest") << "-32768" << -32768;
    QTest::newRow("overflow") << "32768" << 99999;
    QTest::newRow("long overflow") << "99999999999999999999" << 99999;
    QTest::newRow("empty") << "" << 99999;
    QTest::newRow("sign only") << "-" << 99999;
    QTest::newRow("decimal") << "1.5" << 99999;
    QTest::newRow("word") << "ab" << 99999;
    // Only ASCII digits count, although Unicode gives the full-width 3 a digit value too.
    QTest::newRow("full-width digits") << "３" << 99999;
}

void TestToolkit::numbers()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    const std::optional<std::int16_t> parsed = Int16_parse(text);
    // An empty optional is turned into 99999, which no 16-bit value can equal, so refusal and
    // success share one column.
    QCOMPARE(parsed ? int(*parsed) : 99999, value);
}

void TestToolkit::nn()
{
    QCOMPARE(NN(7), QStringLiteral("07"));
    QCOMPARE(NN(0), QStringLiteral("00"));
    QCOMPARE(NN(12), QStringLiteral("12"));
    // Two digits are a minimum, not a limit: 105 keeps all three.
    QCOMPARE(NN(105), QStringLiteral("105"));
    QCOMPARE(NN(-5), QStringLiteral("-05"));
}

void TestToolkit::lookup_ignores_case_and_takes_backslashes()
{
    Sandbox box;
    // Makes sure that only "IMG" can match on a disk that tells case apart. rmdir removes a folder
    // only when it is empty, so nothing else can be lost here.
    QDir(box.folder()).rmdir(QStringLiteral("img"));
    box.write_file(QStringLiteral("IMG/Back05"), "x");
    box.write_file(QStringLiteral("snd/SE/Door.WAV"), "y");
    const Lookup back = File_lookup(QStringLiteral("img"), QStringLiteral("back05"));
    QVERIFY2(back.found(), qPrintable(back.problem));
    // `path` carries the spelling found on disk, the one that can be opened, while `shown` below
    // keeps the name as it was asked for.
    QVERIFY(back.path.endsWith("/IMG/Back05"));
    QCOMPARE(back.shown, QStringLiteral("img/back05"));
    // The backslash separates folders, and case is ignored at each level: "se" finds SE and
    // "door.wav" finds Door.WAV.
    const Lookup door = File_lookup(QStringLiteral("snd"), QStringLiteral("se\\door.wav"));
    QVERIFY2(door.found(), qPrintable(door.problem));
    QVERIFY(door.path.endsWith("/snd/SE/Door.WAV"));
    // "." names the folder it stands in.
    const Lookup dotted = File_lookup(QStringLiteral("snd"), QStringLiteral(".\\se\\.\\door.wav"));
    QVERIFY2(dotted.found(), qPrintable(dotted.problem));
    QCOMPARE(dotted.path, door.path);
    // Without its dots this names only the folder img, and a folder is not a file that can be
    // found.
    QVERIFY(!File_lookup(QStringLiteral("img"), QStringLiteral("./.")).found());
}

void TestToolkit::lookup_matches_code_page_932_names_on_disk()
{
    Sandbox box;
    const QString name = QStringLiteral("ドア.wav");
    box.write_file(QStringLiteral("snd/") + name, "utf8");
    QVERIFY(File_lookup(QStringLiteral("snd"), name).found());

    // Data unpacked without converting names keeps the original bytes.
    const QByteArray raw
        = QFile::encodeName(box.folder()) + "/snd/" + Cp932(QStringLiteral("ベル.WAV"));
    // The file is made with fopen because the name must reach the disk as these exact bytes; a
    // QString path would be encoded afresh.
    FILE* out = std::fopen(raw.constData(), "wb");
    QVERIFY(out);
    std::fputs("ansi", out);
    std::fclose(out);
    const Lookup bell = File_lookup(QStringLiteral("snd"), QStringLiteral("ベル.wav"));
    QVERIFY2(bell.found(), qPrintable(bell.problem));
    // The path stays in bytes from lookup to reading. Turned into a QString and back under a UTF-8
    // locale, the code page 932 bytes would be lost. The name also matches across case, ".wav"
    // against ".WAV".
    QCOMPARE(bell.path, raw);
    QString problem;
    QCOMPARE(File_read(bell.path, &problem).value_or(QByteArray()), QByteArray("ansi"));
}

void TestToolkit::lookup_refuses_names_that_leave_their_folder_data()
{
    QTest::addColumn<QString>("name");
    // The test writes dat/n00, so this name leads to a file that exists. It is refused for its way
    // there, not because nothing is found.
    QTest::newRow("parent") << "..\\dat\\n00";
    // "a" and the first ".." cancel out, and the second ".." then steps above the folder.
    QTest::newRow("parent inside") << "a/../../x";
    // The leading slash is dropped, which leaves ".." as the first step, so the name is refused
    // before any file is looked for.
    QTest::newRow("joined to the folder, then above it") << "/../etc/passwd";
    QTest::newRow("drive") << "C:\\x.wav";
    // Once the trailing space is trimmed, ".. " is a parent step. The name then reads a/../../x
    // and ends above its folder; compared untrimmed, it would pass for an ordinary name.
    QTest::newRow("parent with a trailing space") << "a\\.. \\..\\x";
    QTest::newRow("three dots") << "...\\x";
}

void TestToolkit::lookup_refuses_names_that_leave_their_folder()
{
    QFETCH(QString, name);
    Sandbox box;
    box.write_file(QStringLiteral("dat/n00"), "x");
    const Lookup found = File_lookup(QStringLiteral("snd"), name);
    QVERIFY(!found.found());
    // The wording is checked as well, since a plain "not found" would also leave found() false.
    QVERIFY(found.problem.contains(QStringLiteral("leaves its folder")));
}

void TestToolkit::lookup_resolves_names_as_windows_does_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("trailing space") << "se\\door.wav ";
    QTest::newRow("trailing dot") << "se\\door.wav.";
    // Dots and spaces are trimmed in any mix until neither is left at the end, and in folder names
    // too: "se. " becomes "se" and "door.wav . ." becomes "door.wav".
    QTest::newRow("trailing dots and spaces") << "se. \\door.wav . .";
    // A leading separator still means the folder given to the lookup, not the root of the disk.
    QTest::newRow("leading separator") << "\\se\\door.wav";
    // Three separators in a row, of both kinds, act as one.
    QTest::newRow("repeated separators") << "se\\\\/door.wav";
}

void TestToolkit::lookup_resolves_names_as_windows_does()
{
    QFETCH(QString, name);
    Sandbox box;
    box.write_file(QStringLiteral("snd/se/door.wav"), "x");
    const Lookup found = File_lookup(QStringLiteral("snd"), name);
    QVERIFY2(found.found(), qPrintable(found.problem));
    QVERIFY(found.path.endsWith("/snd/se/door.wav"));
}

void TestToolkit::lookup_reports_folders_and_missing_files()
{
    Sandbox box;
    QDir(box.folder()).mkpath(QStringLiteral("img/back01"));
    QVERIFY(File_lookup(QStringLiteral("img"), QStringLiteral("back01"))
                .problem.contains(QStringLiteral("folder")));
    QVERIFY(File_lookup(QStringLiteral("img"), QStringLiteral("back02"))
                .problem.contains(QStringLiteral("not found")));
    // An empty name finds nothing instead of answering with the folder itself.
    QVERIFY(!File_lookup(QStringLiteral("snd"), QString()).found());
    QString problem;
    // Reading is tried directly, without a lookup before it: a folder gives no contents, and the
    // reason lands in `problem`.
    QVERIFY(!File_read(QFile::encodeName(box.folder() + QStringLiteral("/img/back01")), &problem));
    QVERIFY(!problem.isEmpty());
}

void TestToolkit::lookup_reports_an_unreadable_folder()
{
    // Permissions do not hold root back, so the lookup would succeed and the test would say
    // nothing.
    if (::geteuid() == 0)
        QSKIP("root reads every folder");
    Sandbox box;
    box.write_file(QStringLiteral("dat/n00"), "x");
    const QString dat = box.folder() + QStringLiteral("/dat");
    QVERIFY(QFile::setPermissions(dat, QFileDevice::Permissions()));
    const Lookup found = File_lookup(QStringLiteral("dat"), QStringLiteral("n00"));
    // The permissions come back before the check, because a failing QCOMPARE returns at once and
    // the folder would still be locked when the sandbox goes.
    QFile::setPermissions(
        dat, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(found.problem, QStringLiteral("permission denied"));
}

void TestToolkit::atomic_write_data()
{
    QTest::addColumn<QString>("before"); // what stands at the path
    QTest::addColumn<QString>("problem"); // empty: written
    QTest::newRow("nothing yet") << ""
                                 << "";
    QTest::newRow("an older file") << "file"
                                   << "";
    QTest::newRow("a link to a file") << "link"
                                      << "";
    QTest::newRow("a folder") << "folder"
                              << "a folder stands where a file should be";
    QTest::newRow("a pipe") << "pipe"
                            << "not a regular file";
    QTest::newRow("a link to nothing") << "dangling"
                                       << "a link to nothing";
    // The expected text comes from strerror itself, as its wording depends on the system and the
    // locale.
    QTest::newRow("no folder") << "no folder" << QString::fromLocal8Bit(std::strerror(ENOENT));
}

void TestToolkit::atomic_write()
{
    QFETCH(QString, before);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("f"));
    const QString target = dir.filePath(QStringLiteral("target"));
    if (before == QLatin1String("file") || before == QLatin1String("link")) {
        QFile old(before == QLatin1String("file") ? path : target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // The old text is longer than the new one, so writing over it without cutting it off would
        // leave a tail that the later comparison catches.
        old.write("old contents, longer than the new");
        old.close();
        // This is mode 0644. The check near the end expects it to survive, so the new contents
        // must not arrive with the narrower 0600 of a new file.
        QVERIFY(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
            | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
    if (before == QLatin1String("link") || before == QLatin1String("dangling"))
        QVERIFY(QFile::link(target, path));
    if (before == QLatin1String("folder"))
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("f")));
    // Opening a pipe for writing can block until someone reads from it, so this row also shows
    // that the write refuses it without waiting.
    if (before == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    if (before == QLatin1String("no folder"))
        path = dir.filePath(QStringLiteral("missing/f"));
    // Left beside the file by a write cut short: the one an hour old goes, the fresh one may be
    // another's.
    const QString holder = before == QLatin1String("link") ? target : path;
    const QString stale = holder + QStringLiteral(".Ab3dE9");
    const QString fresh = holder + QStringLiteral(".zz9ZZ0");
    for (const QString& t : {stale, fresh}) {
        QFile f(t);
        // `stale` is set back 7200 seconds, two hours, while `fresh` keeps the time of its
        // creation. In the "no folder" row neither file can be opened, and the condition passes
        // over that.
        if (f.open(QIODevice::WriteOnly) && t == stale)
            f.setFileTime(
                QDateTime::currentDateTime().addSecs(-7200), QFileDevice::FileModificationTime);
    }

    QString said;
    const bool written = File_write_atomic(path, "new", &said);
    // On success `said` must still be empty, so one column covers both the message and the
    // outcome.
    QCOMPARE(said, problem);
    QCOMPARE(written, problem.isEmpty());
    if (!written) {
        // A refused write leaves a folder standing where it was and puts none in place of anything
        // else.
        QCOMPARE(QFileInfo(path).isDir(), before == QLatin1String("folder"));
        return;
    }
    QFile f(holder);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("new"));
    // Replacing the link itself by a regular file would show the right contents too, so the link
    // is checked for separately.
    QCOMPARE(QFileInfo(path).isSymLink(), before == QLatin1String("link"));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(holder).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, before.isEmpty() ? 0600u : 0644u); // a new file is the user's
    QVERIFY(!QFile::exists(stale));
    QVERIFY(QFile::exists(fresh));
    // Counts what is left over: the file and `fresh` make 2, and a link adds its target for 3. A
    // temporary file forgotten by the write would raise the number.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
        before == QLatin1String("link") ? 3 : 2);
}

void TestToolkit::manual_clock_fires_timers_in_order()
{
    ManualClock clock;
    QStringList fired;
    ClockTimer a(clock, [&] { fired << QStringLiteral("a"); });
    ClockTimer b(clock, [&] { fired << QStringLiteral("b"); });
    ClockTimer never(clock, [&] { fired << QStringLiteral("never"); });
    a.set_interval(300);
    b.set_interval(100);
    a.set_enabled(true);
    b.set_enabled(true);
    never.set_enabled(true); // interval 0: enabled, never fires
    // `b` is due at 100, so at 99 nothing may have fired yet.
    clock.advance(99);
    QVERIFY(fired.isEmpty());
    clock.advance(250);
    // The clock has gone from 99 to 349 in one step. `b` was due at 100 and `a` at 300, so they
    // fire in order of their due times, not in the order they were made.
    QCOMPARE(fired, (QStringList{"b", "a"}));
    QVERIFY(!a.enabled() && !b.enabled()); // each fires once per enabling
    a.set_enabled(true);
    clock.advance(200);
    // `a` was enabled again at 349 and would be due at 649. Setting the interval at 549 moves that
    // to 849, so nothing fires at 749 and the last 100 brings the third entry.
    a.set_interval(300); // a new interval restarts the count
    clock.advance(200);
    QCOMPARE(fired.size(), 2);
    clock.advance(100);
    QCOMPARE(fired.size(), 3);
    // A pause that reaches its end returns true, and its 50 is added to paused_total.
    QVERIFY(clock.pause_until(clock.now() + 50));
    QCOMPARE(clock.paused_total, 50);
}

void TestToolkit::report_boxes_show_plain_text()
{
    // Starts as AutoText, the format under which Qt would read the tags as markup. If the box is
    // never met, the comparison below fails.
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    // The sandbox's dialog handler leaves message boxes alone: this one is read and closed here.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            format = box->textFormat();
            text = box->text();
            // Ends the box's own event loop; without this, Message_box would not return and the
            // test would hang.
            box->done(0);
        }
    });
    // Blocks until the box is closed, so the timer above has to be set beforehand; it fires inside
    // this call.
    Message_box(nullptr, QStringLiteral("dat/n00:1: <b>x</b>"), QStringLiteral("nemori"), true);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(text, QStringLiteral("dat/n00:1: <b>x</b>"));
}

void TestToolkit::interrupt_ends_nested_pauses_data()
{
    // `inner_went_on` and `outer_went_on` hold what each pause_until should return: true when it
    // ran to its time, false when it was cut short.
    QTest::addColumn<bool>("real");
    QTest::addColumn<QString>("when"); // "inner", "outer", "outside" a pause, or "never"
    QTest::addColumn<QString>("whose"); // "all", "inner's" or "outer's" pauses
    QTest::addColumn<bool>("inner_went_on");
    QTest::addColumn<bool>("outer_went_on");
    struct Case {
        const char* name;
        const char* when;
        const char* whose;
        bool inner_went_on, outer_went_on;
    };
    const Case cases[] = {
        {"a game window that closes in a nested pause ends both", "inner", "all", false, false},
        {"it ends the outer pause also before the inner one begins", "outer", "all", true, false},
        {"a dialog that closes ends its own pause only", "inner", "inner's", false, true},
        {"an outer pause's owner leaves the inner one running", "inner", "outer's", true, false},
        {"an interrupt outside any pause ends no later one", "outside", "all", true, true},
        {"no interrupt", "never", "all", true, true},
    };
    // The two clocks give the same answers: what the player's tests see is what it does.
    for (const bool real : {false, true}) {
        for (const Case& c : cases) {
            QTest::newRow(
                ((real ? "real clock: " : "manual clock: ") + QByteArray(c.name)).constData())
                << real << QString::fromLatin1(c.when) << QString::fromLatin1(c.whose)
                << c.inner_went_on << c.outer_went_on;
        }
    }
}

// Builds two pauses, one inside the other. The outer one handles events, and one of them starts
// the inner pause, whose own events may call interrupt. The row says at which of these points the
// interrupt comes and whose pauses it names.
void TestToolkit::interrupt_ends_nested_pauses()
{
    QFETCH(bool, real);
    QFETCH(QString, when);
    QFETCH(QString, whose);
    QFETCH(bool, inner_went_on);
    QFETCH(bool, outer_went_on);
    std::unique_ptr<Clock> clock;
    if (real)
        clock = std::make_unique<RealClock>();
    else
        clock = std::make_unique<ManualClock>();
    // These objects do nothing themselves: they tell the pauses apart by address and give the
    // queued calls a context.
    QObject outer_owner, inner_owner;
    // The null owner stands for "all": an interrupt without an owner ends each pause that is
    // running, whoever began it.
    const QObject* owner = whose == QLatin1String("inner's") ? &inner_owner
        : whose == QLatin1String("outer's")                  ? &outer_owner
                                                             : nullptr;
    const auto interrupt_if = [&](const char* now) {
        if (when == QLatin1String(now))
            clock->interrupt(owner);
    };
    // Handled inside the outer pause, as a click that opens a dialog would be.
    std::optional<bool> inner;
    // Queued, so it does not run here but once the outer pause handles events. The inner pause
    // therefore starts and ends within the outer one.
    QMetaObject::invokeMethod(
        &outer_owner,
        [&] {
            interrupt_if("outer");
            // Posted before the inner pause begins, so that it is delivered during it. Called
            // directly, the interrupt would come too early.
            QMetaObject::invokeMethod(
                &inner_owner, [&] { interrupt_if("inner"); }, Qt::QueuedConnection);
            // 20 is far shorter than the outer 300, so an uninterrupted inner pause ends well
            // before the outer one is due.
            inner = clock->pause_until(clock->now() + 20, PauseInput::Handle, &inner_owner);
        },
        Qt::QueuedConnection);
    // No pause is running yet, so this interrupt must leave no mark that would end the pause on
    // the next line.
    interrupt_if("outside");
    const bool outer = clock->pause_until(clock->now() + 300, PauseInput::Handle, &outer_owner);
    // Shows that the queued call ran at all, and must come first: the next line reads the value,
    // which an empty optional does not have.
    QVERIFY(inner.has_value());
    QCOMPARE(*inner, inner_went_on);
    QCOMPARE(outer, outer_went_on);
}

void TestToolkit::dialog_frame_lies_over_the_edges()
{
    QWidget window;
    window.setFixedSize(300, 300);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 255));
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    new DialogFrame(&window);
    // Made after the frame, at the corner: the frame still lies over it, and lets clicks by.
    auto* corner = new ClickLabel(&window);
    corner->setGeometry(0, 0, 40, 40);
    int clicks = 0;
    QObject::connect(corner, &ClickLabel::clicked, [&] { ++clicks; });
    window.show();
    const QImage shot = window.grab().toImage();
    // The window is 300 pixels square, so 299 is its last column. The outer ring is gray at the
    // top and dark at the right; the ring one pixel further in is white at the top left and
    // mid-gray at the bottom right.
    QCOMPARE(shot.pixel(150, 0), QColor(212, 208, 200).rgb());
    QCOMPARE(shot.pixel(1, 1), qRgb(255, 255, 255));
    QCOMPARE(shot.pixel(299, 150), qRgb(64, 64, 64));
    QCOMPARE(shot.pixel(298, 298), qRgb(128, 128, 128));
    QCOMPARE(shot.pixel(3, 3), qRgb(0, 0, 255)); // the client shows inside the frame
    QTest::mouseClick(corner, Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(clicks, 1);
}

void TestToolkit::focus_frame_shows_at_every_scale_once_a_key_is_used_data()
{
    QTest::addColumn<int>("scale");
    for (int scale = 1; scale <= 4; ++scale)
        QTest::addRow("%d×", scale) << scale;
}

void TestToolkit::focus_frame_shows_at_every_scale_once_a_key_is_used()
{
    QFETCH(int, scale);
    QWidget window;
    window.setFixedSize(200, 100);
    QPalette pal = window.palette();
    const QColor back(0, 0, 255);
    pal.setColor(QPalette::Window, back);
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    auto* first = new QPushButton(QStringLiteral("1"), &window);
    first->setGeometry(20, 20, 60, 25);
    auto* second = new QPushButton(QStringLiteral("2"), &window);
    second->setGeometry(100, 20, 60, 25);
    new FocusMark(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus has to start on the first button, since Tab is later expected to move it to the
    // second.
    QCOMPARE(QApplication::focusWidget(), first);
    const auto shot = [&] {
        // The image is `scale` times larger on each side and says so through its pixel ratio, so
        // the window draws in logical pixels and each covers scale × scale image pixels.
        QImage image(window.size() * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        window.render(&image);
        return image;
    };
    // Logical pixels left of a button: background, the dark line, two of the color, then it.
    const auto left_of = [&](const QImage& image, const QPushButton* button, int offset) {
        // Samples the middle column of a logical pixel. At scale 3, offset 2 from the first button
        // at x 20 gives 18 × 3 + 1 = 55, and y is (20 + 12) × 3 = 96.
        return image.pixelColor(
            (button->x() - offset) * scale + scale / 2, (button->y() + 12) * scale);
    };
    QCOMPARE(left_of(shot(), first, 2), back); // no frame before a key
    // Tab does two things here: it is the first key used, which lets the frame show, and it moves
    // the focus to the second button.
    QTest::keyClick(first, Qt::Key_Tab);
    const QImage after = shot();
    QCOMPARE(left_of(after, first, 2), back);
    QCOMPARE(left_of(after, second, 4), back);
    // Going towards the button, offset 4 is still background, 3 is the dark edge, and 2 and 1 are
    // the color.
    QCOMPARE(left_of(after, second, 3), FocusMark::Edge);
    QCOMPARE(left_of(after, second, 2), FocusMark::Color);
    QCOMPARE(left_of(after, second, 1), FocusMark::Color);
}

void TestToolkit::a_held_key_does_not_act_on_a_new_window_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("key");
    QTest::newRow("title, Enter on the lit entry") << "title" << int(Qt::Key_Return);
    QTest::newRow("options, Space on OK") << "options" << int(Qt::Key_Space);
    QTest::newRow("chapter select, Enter on BACK") << "select" << int(Qt::Key_Return);
    QTest::newRow("chapter select, Space on BACK") << "select" << int(Qt::Key_Space);
    QTest::newRow("profile, Enter on CLOSE") << "profile" << int(Qt::Key_Return);
    QTest::newRow("version box, Enter on OK") << "version" << int(Qt::Key_Return);
    QTest::newRow("report box, Space on OK") << "report" << int(Qt::Key_Space);
}

void TestToolkit::a_held_key_does_not_act_on_a_new_window()
{
    QFETCH(QString, window);
    QFETCH(int, key);
    Sandbox box;
    const KeyGate gate;
    QWidget before; // where the reader pressed the key, to advance a message
    before.show();
    // The key goes down in another window and is not released there, so it still counts as held
    // when the tested window opens.
    QTest::keyPress(&before, Qt::Key(key));

    // Both start at the failing value, so if the window never shows and `keys` never runs, the
    // checks at the end fail.
    bool held_acted = true;
    bool fresh_acted = false;
    // Sends the held key's repeats to `target`, then a press of its own; `acted` says whether
    // the key did what it does (by default: closed the window).
    const auto keys = [&](QWidget* shown, QWidget* target, std::function<bool()> acted = {}) {
        if (!acted)
            acted = [shown] { return !shown->isVisible(); };
        // Events made by hand carry no text of their own, so they get what a keyboard would send:
        // a space, or a carriage return for Enter.
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
        const auto send = [&](QEvent::Type type, bool repeat, quint64 time) {
            QKeyEvent event(type, key, Qt::NoModifier, text, repeat);
            event.setTimestamp(time);
            QCoreApplication::sendEvent(target, &event);
        };
        // First come ordinary repeats, which Qt marks as such, five pairs of press and release.
        for (int i = 0; i < 5; ++i) {
            send(QEvent::KeyPress, true, 0);
            send(QEvent::KeyRelease, true, 0);
        }
        // As a busy window sees the server's repeat: unmarked, a release and a press at once.
        send(QEvent::KeyRelease, false, 5000);
        send(QEvent::KeyPress, false, 5000);
        send(QEvent::KeyRelease, false, 5040);
        held_acted = acted();
        // Stops here if the held key acted: the window may already be closed, and `fresh_acted`
        // stays false.
        if (held_acted)
            return;
        // 960 after the last release, at 5040, this press is a new one and must act.
        send(QEvent::KeyPress, false, 6000);
        send(QEvent::KeyRelease, false, 6100);
        fresh_acted = acted();
        shown->close();
    };
    // A message box waits in a loop of its own: it is met there.
    const auto at_the_box = [&] {
        // The timer is set before the box opens and fires inside the box's loop, as the call that
        // shows the box does not return until it is closed.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* message = qobject_cast<QMessageBox*>(w);
                if (message && message->isVisible()) {
                    keys(message, message->button(QMessageBox::Ok));
                    // If the keys did not close the box, this does, so that a failure is reported
                    // instead of leaving the test waiting.
                    if (message && message->isVisible())
                        message->done(0);
                    return;
                }
            }
        });
    };
    if (window == QLatin1String("title")) {
        Form0 form(box.services);
        int ends = 0;
        // Quitting is counted through the form's own callback, so the title needs a test of its
        // own for `keys`: it may stay visible after it has acted.
        form.Program_end = [&] { ++ends; };
        form.show();
        form.Light_step(1);
        form.Light_step(1); // quit, lit by the keys
        keys(&form, &form, [&] { return ends > 0; });
    } else if (window == QLatin1String("options")) {
        Form2 form(box.clock);
        form.show();
        keys(&form, form.Command1);
    } else if (window == QLatin1String("select")) {
        Form4 form(box.services);
        form.show();
        keys(&form, form.Command1[Form4::Back_index]);
    } else if (window == QLatin1String("profile")) {
        Form5 form;
        form.show();
        keys(&form, form.Command1);
    } else if (window == QLatin1String("version")) {
        at_the_box();
        Message_box(nullptr, Form0::Version_text(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    } else {
        Report_set_box(nullptr); // the real warning box
        at_the_box();
        Report(QStringLiteral("dat/n00:1: a problem"));
    }
    QVERIFY(!held_acted);
    // Checked as well because a gate that swallowed each key would pass the line above.
    QVERIFY(fresh_acted); // the key does act when pressed in the window
}

QTEST_MAIN(TestToolkit)
#include "test_toolkit.moc"

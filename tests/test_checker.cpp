// SPDX-License-Identifier: MIT
// nemori --check: what it finds in a broken game folder, the bundled story found clean, and the
// exit statuses of its command line.

#include "Picture_bytes.h"
#include "Testing.h"

#include "checker/Checker.h"
#include "toolkit/App.h"
#include "toolkit/Files.h"

#include <QTest>
#include <QtEndian>

namespace {

// The height is fixed at 400; callers choose only the width, 600 for a background and 200 for a
// character.
QByteArray bmp(int width)
{
    QImage image(width, 400, QImage::Format_RGB32);
    image.fill(Qt::gray);
    return Encoded(image, "bmp");
}

// The folder comes from the environment, so the bundled story is found wherever the test runs. If
// the variable is unset the path becomes "/data", and the tests that need the story fail.
QString source_data()
{
    return qEnvironmentVariable("NEMORI_SOURCE_DIR") + QStringLiteral("/data");
}

} // namespace

// Builds small game folders in a Sandbox, runs Check_folder over them and compares the report line
// by line, together with the counts and the exit status. Status 0 means no errors, 1 means errors
// were found and 2 means the folder or the command line could not be used. The bundled story goes
// through the same call and must give no finding. Check_main is tested last, by its returned
// status alone.
class TestChecker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void every_finding_in_a_broken_folder();
    void quiet_prints_only_the_summary();
    void line_ends_and_control_characters();
    void findings_past_the_cap_are_counted();
    void bundled_story_is_clean();
    void unreadable_folders_data();
    void unreadable_folders();
    void command_line_data();
    void command_line();
};

// The numbers beside the script lines of chapter 1 are the line numbers in the expected findings,
// so inserting a line shifts all those after it, and the line total too.
void TestChecker::every_finding_in_a_broken_folder()
{
    Sandbox sandbox;
    // Names on disk in another case than in the script: the player finds them, so must this.
    sandbox.write_file(QStringLiteral("img/BACK01"), bmp(600));
    sandbox.write_file(QStringLiteral("img/Ed01"), bmp(200));
    // A negative number selects the nibent name: "4,-3" looks for img/nibent03, which exists but
    // holds text, so the finding is about its content and not about a missing file.
    sandbox.write_file(QStringLiteral("img/nibent03"), "not a picture");
    sandbox.write_file(QStringLiteral("snd/DOOR.wav"), Wav_bytes(100));
    sandbox.write_file(QStringLiteral("snd/bad.wav"), "this is text, not a sound");

    const QString fits(35, QChar(0x3042)); // 35 full-width cells: the whole line shows
    const QString too_long(36, QLatin1Char('a')); // half-width characters take a cell each
    // The line is 31 characters as written but counts as 30 + 6 = 36, one more than the box shows.
    const QString named = QString(30, QChar(0x3042)) + QChar(0xFF20); // "＠" is 6 with the name
    // 91 characters, longer than a finding quotes: the expected text keeps the first 80 and ends
    // with an ellipsis.
    const QString note = QStringLiteral("#") + QString(90, QLatin1Char('n'));
    // 22 ids, all of the one picture on disk, so that the cut is the only finding.
    const QString list22 = QStringLiteral("B,") + QStringList(22, QStringLiteral("1")).join(u',');

    sandbox.write_chapter(0, {}); // empty: plays, and is no finding
    sandbox.write_chapter(1,
        {
            QStringLiteral("3,-1"), // 1  clears: no picture
            QStringLiteral("3,1"), // 2  img/BACK01
            QStringLiteral("3,7"), // 3  missing
            QStringLiteral("4,0"), // 4  the background again: no picture
            QStringLiteral("4,-3"), // 5  not a picture
            QStringLiteral("2,door.WAV"), // 6  snd/DOOR.wav
            QStringLiteral("2,none.wav"), // 7  missing
            QStringLiteral("1,bad.wav"), // 8  not a sound
            QStringLiteral("0,33"), // 9  too long a wait
            QStringLiteral("3,40000"), // 10 not 16 bits
            QStringLiteral("8"), // 11 too short
            QStringLiteral("8,x,名前"), // 12 no column digit
            QStringLiteral("B,1,2"), // 13 ed02 missing
            QStringLiteral("5,-2"), // 14 in the list
            QStringLiteral("6,3"), // 15 not in the list
            QStringLiteral("7,0"), // 16 an empty column
            QStringLiteral("8,1,名前,") + fits, // 17
            QStringLiteral("8,1,名前,") + too_long, // 18
            QStringLiteral("9,2,,") + named, // 19
            QStringLiteral("9,2,,1,2,3,4,"), // 20 the empty fifth line draws nothing
            QStringLiteral("9,2,,1,2,3,4,5"), // 21
            QString(), // 22 empty: skipped quietly
            note, // 23 no command
            list22, // 24 cut to 21
            QStringLiteral("a"), // 25 lower case is no command
        });
    // The bad pair must be reported with U+FFFD in its place in the quoted line, and the command
    // around it is still read.
    sandbox.write_file(QStringLiteral("dat/n02"), "9,1,,\x85\x40\r\nE\r\n"); // an unassigned pair
    // The character comes before the list, although chapter 1 had lists of its own: a list does
    // not carry over from one chapter to the next. The empty list on the second line is no
    // finding.
    sandbox.write_chapter(3, {QStringLiteral("6,4"), QStringLiteral("B,")});
    // Neither line is a finding: 32 seconds is the longest wait allowed, against the 33 refused in
    // chapter 1. Chapter 5 is left unwritten, which gives the last error.
    sandbox.write_chapter(4, {QStringLiteral("A"), QStringLiteral("0,32")});

    const CheckResult result = Check_folder(sandbox.folder());

    const QStringList expected = {
        QStringLiteral("dat/n01:3: img/back07: file not found: \"3,7\""),
        QStringLiteral("dat/n01:5: img/nibent03: not a picture (bitmap, GIF, JPEG or icon): "
                       "\"4,-3\""),
        QStringLiteral("dat/n01:7: snd/none.wav: file not found: \"2,none.wav\""),
        QStringLiteral("dat/n01:8: snd/bad.wav: not a sound file (Unrecognized audio format): "
                       "\"1,bad.wav\""),
        QStringLiteral("dat/n01:9: wait needs 1 to 32 seconds: \"0,33\""),
        QStringLiteral("dat/n01:10: background needs a number from -32767 to 32767: \"3,40000\""),
        QStringLiteral("dat/n01:11: message needs an argument after \"8,\": \"8\""),
        QStringLiteral("dat/n01:12: message needs a column digit first: \"8,x,名前\""),
        QStringLiteral("dat/n01:13: img/ed02: file not found: \"B,1,2\""),
        QStringLiteral("dat/n01:24: character list holds 22 ids; only the first 21 are loaded: \"")
            + list22 + QStringLiteral("\""),
        QStringLiteral("dat/n01:15: character 3 is not in the character list of line 13: \"6,3\""),
        QStringLiteral(
            "dat/n01:18: text line 1 is 36 characters long; the box shows 35: \"8,1,名前,")
            + too_long + QStringLiteral("\""),
        QStringLiteral("dat/n01:19: text line 1 is 36 characters long; the box shows 35: \"9,2,,")
            + named + QStringLiteral("\""),
        QStringLiteral("dat/n01:21: the message has 5 text lines; the box shows 4: "
                       "\"9,2,,1,2,3,4,5\""),
        QStringLiteral("dat/n01:23: not a command, so the player skips the line: \"")
            + note.left(80) + QStringLiteral("…\""),
        QStringLiteral("dat/n01:25: not a command, so the player skips the line: \"a\""),
        QStringLiteral("dat/n02:1: bytes that are not code page 932 (shown as �): \"9,1,,�\""),
        QStringLiteral("dat/n03:1: character 4 comes before any character list in this file: "
                       "\"6,4\""),
        QStringLiteral("dat/n05: cannot open the chapter: file not found"),
        QStringLiteral("5 files, 31 lines: 12 errors, 7 warnings"),
    };
    // The common part is compared before the sizes, so a failure shows the first line that differs
    // and not just two counts. The bound also keeps the index inside the shorter list.
    for (qsizetype i = 0; i < std::min(result.output.size(), expected.size()); ++i)
        QCOMPARE(result.output[i], expected[i]);
    QCOMPARE(result.output.size(), expected.size());
    QCOMPARE(result.status, 1);
    QCOMPARE(result.errors, 12);
    QCOMPARE(result.warnings, 7);
    // The check leaves the game folder the lookups use as it found it.
    QCOMPARE(App_folder(), sandbox.folder());
}

void TestChecker::quiet_prints_only_the_summary()
{
    Sandbox sandbox;
    // All six chapters are written, so none is reported missing, and each asks for a background
    // that is not there: six errors in all.
    for (int n = 0; n < 6; ++n)
        sandbox.write_chapter(n, {QStringLiteral("3,9")});
    const CheckResult result = Check_folder(sandbox.folder(), {.quiet = true, .print = {}});
    QCOMPARE(result.output, QStringList{QStringLiteral("6 files, 6 lines: 6 errors, 0 warnings")});
    // Quiet holds back the text only; the findings themselves are still returned.
    QCOMPARE(result.findings.size(), std::size_t(6));
    QCOMPARE(result.status, 1);
}

void TestChecker::line_ends_and_control_characters()
{
    Sandbox sandbox;
    // Saved with LF line ends: one long line, reported once for the file.
    sandbox.write_file(QStringLiteral("dat/n00"), "8,1,a,x\n8,1,b,y\n3,1\n");
    // A NUL or an escape would cut the output line or drive the terminal.
    sandbox.write_file(QStringLiteral("dat/n01"), QByteArray("0,\0\r\n1,\x1b[2J.wav\r\n", 18));
    // CR LF with a stray LF inside a line: a character of its message, as the player draws it.
    sandbox.write_file(QStringLiteral("dat/n02"), "8,1,a,x\ny\r\n3,0\r\n");
    const CheckResult result = Check_folder(sandbox.folder());
    const QStringList expected{
        QStringLiteral("dat/n00: lines end in LF only; the player reads CR LF or CR: "
                       "\"8,1,a,x\\x0a8,1,b,y\\x0a3,1\\x0a\""),
        QStringLiteral("dat/n01:1: wait needs 1 to 32 seconds: \"0,\\0\""),
        QStringLiteral("dat/n01:2: snd/\\x1b[2J.wav: file not found: \"1,\\x1b[2J.wav\""),
        QStringLiteral("dat/n03: cannot open the chapter: file not found"),
    };
    for (const QString& line : expected)
        QVERIFY2(result.output.contains(line), qPrintable(result.output.join(QLatin1Char('\n'))));
    for (const QString& line : result.output)
        QVERIFY2(!line.startsWith(QStringLiteral("dat/n02")), qPrintable(line));
    QCOMPARE(result.status, 1);
}

void TestChecker::findings_past_the_cap_are_counted()
{
    Sandbox sandbox;
    // 1,200 lines that are no command (warnings), then 3 bad waits (errors).
    QByteArray chapter = QByteArray("x\r\n").repeated(1200) + QByteArray("0,99\r\n").repeated(3);
    sandbox.write_file(QStringLiteral("dat/n00"), chapter);
    QStringList printed;
    // The callback receives the lines as they come, and then neither output nor findings is
    // filled. It captures printed by reference, so the list has to outlive the call.
    const CheckResult result = Check_folder(
        sandbox.folder(), {.quiet = false, .print = [&](const QString& line) { printed << line; }});
    QCOMPARE(result.errors, qint64(3 + 5)); // and the five missing chapters
    QCOMPARE(result.warnings, qint64(1200));
    QVERIFY(result.output.isEmpty());
    QVERIFY(result.findings.empty());
    // The bad waits are the last lines of the file yet print first, so the cap cannot hide an
    // error behind warnings.
    QVERIFY(printed[0].startsWith(QStringLiteral("dat/n00:1201: wait needs")));
    QVERIFY(printed[3].startsWith(QStringLiteral("dat/n00:1: not a command")));
    // The 3 errors and 997 warnings fill the thousand places, indexes 0 to 999. Of the 1200
    // warnings 203 are left over, and this line stands for them.
    QCOMPARE(
        printed[1000], QStringLiteral("dat/n00: … and 203 more findings (0 errors, 203 warnings)"));
    QCOMPARE(printed[1001], QStringLiteral("dat/n01: cannot open the chapter: file not found"));
    // The totals include what the cap held back. Only the chapter that opened counts as a file,
    // while the five missing ones still count as errors: 3 + 5 = 8.
    QCOMPARE(printed.last(), QStringLiteral("1 file, 1203 lines: 8 errors, 1200 warnings"));
}

void TestChecker::bundled_story_is_clean()
{
    const CheckResult result = Check_folder(source_data());
    QCOMPARE(result.problem, QString());
    // Logs each finding before the check below can end the test, so a failure says what is wrong
    // with the story.
    for (const CheckFinding& f : result.findings)
        qWarning("%s", qPrintable(f.text));
    QVERIFY(result.findings.empty());
    QCOMPARE(result.files, 6);
    // A check that read nothing would also have no findings; this rules that out.
    QVERIFY(result.lines > 0);
    QCOMPARE(result.status, 0);
}

// The problem column holds only the end of the message, since the folder in front of it is known
// once the sandbox exists.
void TestChecker::unreadable_folders_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("problem");
    QTest::newRow("missing") << "gone"
                             << ": no such folder";
    QTest::newRow("a file") << "file"
                            << ": not a folder";
    QTest::newRow("no dat folder") << "empty"
                                   << ": no dat folder";
}

void TestChecker::unreadable_folders()
{
    QFETCH(QString, relative);
    QFETCH(QString, problem);
    Sandbox sandbox;
    sandbox.write_file(QStringLiteral("file"), "x");
    // The folder has a picture but no dat, so it exists and is not empty on disk. "gone" is never
    // made, and "file" is a plain file.
    sandbox.write_file(QStringLiteral("empty/img/back01"), bmp(600));
    const QString folder = sandbox.folder() + QLatin1Char('/') + relative;
    const CheckResult result = Check_folder(folder);
    QCOMPARE(result.status, 2);
    // The reason is returned in problem and not among the output lines, which stay empty because
    // no chapter was checked.
    QCOMPARE(result.problem, folder + problem);
    QVERIFY(result.output.isEmpty());
}

void TestChecker::command_line_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    const QString story = source_data();
    QTest::newRow("version") << QStringList{"--version"} << 0;
    QTest::newRow("help") << QStringList{"--help"} << 0;
    QTest::newRow("check the story") << QStringList{"--check", story, "--quiet"} << 0;
    QTest::newRow("quiet first") << QStringList{"--quiet", "--check", story} << 0;
    QTest::newRow("check errors") << QStringList{"--check", "<broken>", "--quiet"} << 1;
    QTest::newRow("check no folder") << QStringList{"--check", story + "/gone"} << 2;
    QTest::newRow("default folder") << QStringList{"--check"} << 2; // the tests' has no dat
    QTest::newRow("unknown option") << QStringList{"--fast"} << 2;
    QTest::newRow("quiet alone") << QStringList{"--quiet"} << 2;
    QTest::newRow("folder without check") << QStringList{story} << 2;
    QTest::newRow("two folders") << QStringList{"--check", story, story} << 2;
    QTest::newRow("unknown scale") << QStringList{"--scale", "5"} << 2;
    QTest::newRow("scale without a value") << QStringList{"--scale"} << 2;
    QTest::newRow("scale with check") << QStringList{"--scale", "2", "--check", story} << 2;
    // The translation kit's options: each needs its values, and they go one at a time.
    QTest::newRow("check a translation")
        << QStringList{"--check", story, "--lang", "en", "--quiet"} << 0;
    QTest::newRow("check a missing translation")
        << QStringList{"--check", story, "--lang", "xx", "--quiet"} << 2;
    QTest::newRow("lang without a value") << QStringList{"--check", story, "--lang"} << 2;
    QTest::newRow("export without a language") << QStringList{"--export-po"} << 2;
    QTest::newRow("export a bad language") << QStringList{"--export-po", "../x", "<broken>"} << 2;
    QTest::newRow("export with check") << QStringList{"--export-po", "en", "--check"} << 2;
    QTest::newRow("import without a folder") << QStringList{"--import-po", "en"} << 2;
    QTest::newRow("import with export")
        << QStringList{"--import-po", "en", "/tmp/x", "--export-po", "en"} << 2;
}

void TestChecker::command_line()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    Sandbox sandbox;
    // A wait of 0 is below the least allowed and the other five chapters are missing, so checking
    // this folder gives status 1.
    sandbox.write_chapter(0, {QStringLiteral("0,0")});
    // Has to follow the sandbox, whose folder is otherwise the one in use; a bare --check would
    // then find a dat folder and not give 2.
    App_folder_set(QString()); // the default folder is the executable's
    // Rows without the placeholder pass through unchanged.
    arguments.replaceInStrings(QStringLiteral("<broken>"), sandbox.folder());
    // The program name goes first, as in a real argument list, so the row's own arguments start at
    // index 1.
    QCOMPARE(Check_main(QStringList{QStringLiteral("nemori")} + arguments), status);
}

QTEST_MAIN(TestChecker)
#include "test_checker.moc"

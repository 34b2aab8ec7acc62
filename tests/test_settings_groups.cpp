// SPDX-License-Identifier: MIT
// The settings groups beside the game's own: [window] read as the file's text before the
// application exists (a stored object in it is damage, never made), that text read as Qt reads
// it, and the start of the real program with such a value; and the desktop's own settings
// that nemori reads (the pictures folder of user-dirs.dirs).

#include "Testing.h"

#include "comforts/ReaderFlags.h"
#include "desktop/Screenshot.h"
#include "desktop/WindowSettings.h"
#include "toolkit/Report.h"
#include "toolkit/SettingsGroup.h"
#include "toolkit/Store.h"
#include "toolkit/Text.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {

// The windows that keep a place in [window].
const QStringList Window_names{QStringLiteral("Form0"), QStringLiteral("Form1"),
    QStringLiteral("Form2"), QStringLiteral("Form3"), QStringLiteral("Form4"),
    QStringLiteral("Form5")};

// A stored object as Qt writes one: its type, as Qt's oldest stream format numbers it, and a
// null value.
QByteArray stored_object(const char* type)
{
    // The doubled backslashes put the escapes themselves into the file: "41" gives
    // @Variant(\0\0\0\x41\0). The backslash after the type also ends its hex digits.
    return QByteArray("@Variant(\\0\\0\\0\\x") + type + "\\0)";
}

// How a report shows that value, its escapes undone: "@Variant(\0\0\0A\0)".
QString stored_object_shown(const char* type)
{
    // A real zero character, not the two characters of an escape: the report holds the value after
    // its escapes are read, and Controls_shown makes it visible again. Type "41" is read as hex,
    // which gives the letter A.
    const QChar nul(0);
    return Controls_shown(QStringLiteral("@Variant(") + nul + nul + nul
        + QChar(QByteArray(type).toUShort(nullptr, 16)) + nul + u')');
}

// The object types that cannot be made before the application exists.
const std::pair<const char*, const char*> Object_types[]
    = {{"a picture", "41"}, {"an icon", "45"}, {"a bitmap", "49"}, {"a cursor", "4a"}};

// Writes the bytes straight to disk, past the store's own writer, so a test can hold text that the
// program would never write. The folders are made first, because a new sandbox or temporary folder
// may not have them yet.
void store_file_write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// In a process of its own, before any application exists: reads [window] as start-up and
// each window do, and prints each problem found on a line of its own.
[[noreturn]] void read_before_the_application()
{
    // Puts an empty function in place of the box, so that no report tries to open one while there
    // is no application.
    Report_set_box([](const QString&) {});
    QStringList problems;
    const WindowSettings settings = Window_settings_read(&problems);
    // The positions are thrown away; what counts here is that reading them adds to the list and
    // does not end the process.
    for (const QString& name : Window_names)
        Window_position_read(name, &problems);
    // This is the first line the parent reads, and it compares it word for word. The problems
    // follow it, one per line, so the format and the order must stay in step with
    // nothing_is_made_before_the_application.
    std::printf("scale %d fullscreen %d last %d\n", settings.scale, settings.fullscreen ? 1 : 0,
        settings.automatic_last);
    for (const QString& problem : problems)
        std::printf("%s\n", Controls_shown(problem).toUtf8().constData());
    // _Exit does not flush stdio, so without this line the parent, reading through a pipe, could
    // get nothing. _Exit also skips the destructors of static objects, and returning is not an
    // option: the test's own main would go on to make an application.
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace

// Most tests write a value into a sandboxed store, read it through a settings group and check both
// the value and the reports. Two go further: one runs this same program again as a child that
// stops in initMain, the other starts the real program. As a report is given once per value, tests
// that read again reset that memory first.
class TestSettingsGroups : public QObject {
    Q_OBJECT
public:
    // Before the test's application is made: the children that must run without one.
    static void initMain()
    {
        // The variable is set only for the child started by
        // nothing_is_made_before_the_application. In that child the call does not return, so no
        // test runs there and no further child is started.
        if (qEnvironmentVariable("NEMORI_TEST_CHILD") == QLatin1String("before-application"))
            read_before_the_application();
    }

private Q_SLOTS:
    void values_by_kind_data();
    void values_by_kind();
    void a_damaged_value_is_reported_once();
    void every_group_says_damage_alike_data();
    void every_group_says_damage_alike();
    void plain_text_reads_as_qt_reads_data();
    void plain_text_reads_as_qt_reads();
    void a_stored_object_in_window_is_damage_data();
    void a_stored_object_in_window_is_damage();
    void nothing_is_made_before_the_application_data();
    void nothing_is_made_before_the_application();
    void the_program_starts_with_a_stored_object_data();
    void the_program_starts_with_a_stored_object();
    void screenshots_go_where_the_desktop_keeps_pictures_data();
    void screenshots_go_where_the_desktop_keeps_pictures();
};

void TestSettingsGroups::values_by_kind_data()
{
    QTest::addColumn<QString>("kind"); // flag (off by default), number (3, from -5 to 5)
    // Null and empty are different cases: null writes no key and gives the default in silence,
    // while an empty value is stored and counts as damage.
    QTest::addColumn<QString>("stored"); // null: none
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("damaged");
    QTest::newRow("flag none") << "flag" << QString() << 0 << false;
    QTest::newRow("flag on") << "flag"
                             << "1" << 1 << false;
    QTest::newRow("flag off") << "flag"
                              << "0" << 0 << false;
    QTest::newRow("flag with blanks") << "flag"
                                      << " 1 " << 1 << false;
    QTest::newRow("flag empty") << "flag"
                                << "" << 0 << true;
    QTest::newRow("flag yes") << "flag"
                              << "yes" << 0 << true;
    QTest::newRow("flag 2") << "flag"
                            << "2" << 0 << true;
    QTest::newRow("number none") << "number" << QString() << 3 << false;
    QTest::newRow("number") << "number"
                            << "-5" << -5 << false;
    QTest::newRow("number with blanks and a sign") << "number"
                                                   << " +5 " << 5 << false;
    QTest::newRow("number too low") << "number"
                                    << "-6" << 3 << true;
    // Too large for 32 bits as well as for the range, so it must be refused and not wrapped into a
    // small number.
    QTest::newRow("number too high") << "number"
                                     << "99999999999" << 3 << true;
    QTest::newRow("number not whole") << "number"
                                      << "1.5" << 3 << true;
    QTest::newRow("number a word") << "number"
                                   << "fast" << 3 << true;
}

void TestSettingsGroups::values_by_kind()
{
    QFETCH(QString, kind);
    QFETCH(QString, stored);
    QFETCH(int, value);
    QFETCH(bool, damaged);
    Sandbox box;
    const QString key = QStringLiteral("Key");
    // The same rows must hold for both ways of reading, through Qt's values and from the file's
    // text.
    for (const auto reading : {SettingsGroup::Reading::Qt_value, SettingsGroup::Reading::Text}) {
        const SettingsGroup group(QStringLiteral("test"), reading);
        // Without the reset, the second pass would find this key already reported and stay silent,
        // and the count of one would fail.
        Settings_reports_reset();
        box.reports.clear();
        if (!stored.isNull())
            QVERIFY(group.write(key, stored));
        // Brings both kinds to an int, so that one column can hold the expected value: a flag
        // gives 0 or 1. The defaults and the range here are the ones the rows were written for.
        const auto read = [&](QStringList* problems = nullptr) {
            return kind == QLatin1String("flag") ? int(group.flag(key, false, problems))
                                                 : group.number(key, 3, -5, 5, problems);
        };
        QCOMPARE(read(), value);
        QCOMPARE(read(), value);
        QCOMPARE(box.reports.size(), damaged ? 1 : 0); // however often it is read
        // Only the end is compared, since the report begins with the path of the store. For the
        // row "-6" it ends in: [test] Key="-6" is not a whole number from -5 to 5; using the
        // default.
        if (damaged)
            QVERIFY2(box.reports[0].endsWith(
                         QStringLiteral(": [test] Key=\"%1\" is not %2; using the default")
                             .arg(stored,
                                 kind == QLatin1String("flag")
                                     ? QStringLiteral("0 or 1")
                                     : QStringLiteral("a whole number from -5 to 5"))),
                qPrintable(box.reports[0]));
        // Given a list, the problem goes there instead, for the caller to report.
        Settings_reports_reset();
        box.reports.clear();
        QStringList problems;
        // One problem in the list and none in the box: a problem goes one way or the other, so a
        // caller that passes a list has to report it itself.
        QCOMPARE(read(&problems), value);
        QCOMPARE(problems.size(), damaged ? 1 : 0);
        QVERIFY(box.reports.isEmpty());
    }
}

// box.reports is never cleared here, so each count below is the sum so far: A and B make 2, A of
// the other group 3, and A again after the reset 4.
void TestSettingsGroups::a_damaged_value_is_reported_once()
{
    Sandbox box;
    const SettingsGroup group(QStringLiteral("test"));
    QVERIFY(group.write(QStringLiteral("A"), QStringLiteral("x")));
    QVERIFY(group.write(QStringLiteral("B"), QStringLiteral("y")));
    QVERIFY(!group.flag(QStringLiteral("A"), false));
    // The damaged value stands for no flag, so the default of this very call comes back: true
    // here, false in the line before.
    QVERIFY(group.flag(QStringLiteral("A"), true)); // the default asked for
    QStringList problems;
    // The memory of what was said covers both ways out: A went to the box earlier, so it does not
    // go to the list now.
    QVERIFY(!group.flag(QStringLiteral("A"), false, &problems));
    QVERIFY(problems.isEmpty()); // said already
    QVERIFY(!group.flag(QStringLiteral("B"), false));
    QCOMPARE(box.reports.size(), 2); // one for each key
    // Another group's key of the same name is another value.
    QVERIFY(Store_write(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("other")));
    // What was reported is remembered by group and key together, not by key alone.
    QVERIFY(!SettingsGroup(QStringLiteral("other")).flag(QStringLiteral("A"), false));
    QCOMPARE(box.reports.size(), 3);
    // A fresh start says it again; a mended value says nothing.
    Settings_reports_reset();
    // After the reset B would be reported again if it were still damaged; written as a proper
    // flag, it reads true and adds nothing.
    QVERIFY(group.write_flag(QStringLiteral("B"), true));
    QVERIFY(group.flag(QStringLiteral("B"), false));
    QVERIFY(!group.flag(QStringLiteral("A"), false));
    QCOMPARE(box.reports.size(), 4);
}

void TestSettingsGroups::every_group_says_damage_alike_data()
{
    // The name is also the section the value is written to, and it chooses the reader in the test.
    QTest::addColumn<QString>("group");
    QTest::newRow("window") << "window";
    QTest::newRow("reader") << "reader";
    QTest::newRow("voice") << "voice";
}

void TestSettingsGroups::every_group_says_damage_alike()
{
    // Each group's own reader of a flag, as the program reads it.
    QFETCH(QString, group);
    Sandbox box;
    // The reader's key comes from the flag's own description, so this test follows if that key is
    // renamed.
    const QString key = group == QLatin1String("window") ? QStringLiteral("Fullscreen")
        : group == QLatin1String("reader") ? QString::fromLatin1(Reader_skip_unread.key)
                                           : QStringLiteral("Enabled");
    QVERIFY(Store_write(key, QStringLiteral("yes"), group));
    QStringList problems;
    if (group == QLatin1String("window")) {
        // The window's reader hands its problems to a list; the other two calls pass none, so
        // theirs arrive in box.reports.
        QVERIFY(!Window_settings_read(&problems).fullscreen);
    } else if (group == QLatin1String("reader")) {
        QVERIFY(!Reader_flag_on(Reader_skip_unread));
    } else {
        RecordingSpeech voice;
        Speech speech(box.clock, voice.factory());
        QVERIFY(!speech.on());
        // A second object reads the same damaged flag again. It must add no second report, which
        // shows that the memory does not belong to one Speech.
        Speech again(box.clock, voice.factory());
        QVERIFY(!again.on());
    }
    // Joined, so that one check covers both ways: whichever was used, there is exactly one
    // problem.
    problems += box.reports;
    QCOMPARE(problems.size(), 1);
    // The whole report this time, with the store's path in front, so a group with wording of its
    // own fails.
    QCOMPARE(problems[0],
        QStringLiteral("%1: [%2] %3=\"yes\" is not 0 or 1; using the default")
            .arg(Store_path(), group, key));
}

void TestSettingsGroups::plain_text_reads_as_qt_reads_data()
{
    // There is no column for the expected value: Qt's own reading of the same bytes is the answer,
    // so a row can be added without working out what Qt makes of it.
    QTest::addColumn<QByteArray>("file"); // the whole store; the value read is [test] Key
    // Puts the value as it stands after "Key=", with nothing escaped. In the rows a doubled
    // backslash in the C++ text is a single one in the file.
    const auto row = [](const char* name, const QByteArray& value) {
        QTest::newRow(name) << "[test]\nKey=" + value + "\n";
    };
    row("a number", "2");
    row("blanks around", " \t2 \t");
    row("quoted", "\"2\"");
    row("quoted blanks", "\" 2 \"");
    row("empty", "");
    row("empty quotes", "\"\"");
    row("a list", "1,2");
    row("a list with blanks", "1 , 2 ,3");
    row("a quoted comma", "\"100,200\"");
    row("quotes inside", "a \"b c\" d");
    row("quoted items", "\"a \" , \" b\"");
    row("commas alone", ",,");
    row("an unclosed quote", "\"abc");
    row("C escapes", "a\\tb\\nc\\\\d\\\"e\\'f\\?g\\a\\v\\f\\b\\r");
    row("a hex escape", "\\x41\\x42c");
    // The g is no hex digit, so it ends the escape; the next rows try one with no digits and one
    // with many.
    row("a hex escape then a letter", "\\x41g");
    row("a hex escape with no digits", "\\xg");
    row("a long hex escape", "\\x1234567");
    row("an octal escape", "\\101\\0x");
    row("an unknown escape", "a\\qb");
    row("an escaped blank at the end", "a \\x20");
    row("a backslash at the end", "a  \\");
    row("a comment after it", "2 ; the scale");
    row("an escaped semicolon", "a\\;b");
    row("a quoted semicolon", "\"a;b\"");
    row("an equals sign", "x=y");
    row("Japanese", "ミナト");
    // From here on the rows give the whole file, because they change the lines, sections or keys
    // around the value.
    QTest::newRow("a line joined by a backslash") << QByteArray("[test]\nKey=a\\\nb\n");
    QTest::newRow("a quote over two lines") << QByteArray("[test]\nKey=\"a\nb\"\n");
    QTest::newRow("CR LF lines") << QByteArray("[test]\r\nKey=2\r\nOther=3\r\n");
    QTest::newRow("a byte order mark") << QByteArray("\xef\xbb\xbf[test]\nKey=2\n");
    QTest::newRow("written twice") << QByteArray("[test]\nKey=1\nKey=2\n");
    QTest::newRow("its section twice")
        << QByteArray("[test]\nKey=1\n[other]\nKey=3\n[test]\nKey=2\n");
    // In keys and section names the ini format of Qt escapes with a percent sign and two hex
    // digits: %65 is e, so K%65y is Key.
    QTest::newRow("an escaped key") << QByteArray("[test]\nK%65y=2\n");
    QTest::newRow("an escaped section") << QByteArray("[t%65st]\nKey=2\n");
    QTest::newRow("blanks in the section") << QByteArray("[ test ]\nKey=2\n");
    QTest::newRow("blanks around the key") << QByteArray("[test]\n  Key  =2\n");
    QTest::newRow("a comment in the section's line") << QByteArray("[test] ; mine\nKey=2\n");
    QTest::newRow("comment lines") << QByteArray("; mine\n[test]\n;Key=1\nKey=2\n; end");
    QTest::newRow("another case of the key") << QByteArray("[test]\nkey=2\n");
    QTest::newRow("another case of the section") << QByteArray("[Test]\nKey=2\n");
    QTest::newRow("in another section") << QByteArray("[tests]\nKey=2\n");
    QTest::newRow("before any section") << QByteArray("Key=2\n[test]\n");
    // The readings must agree on the report as well as on the value, which matters most for lines
    // like these that are not proper settings.
    QTest::newRow("a line that is no setting") << QByteArray("[test]\ngarbage\nKey=2\n");
    QTest::newRow("a section without its bracket") << QByteArray("[test\nKey=2\n");
    QTest::newRow("a key without a value") << QByteArray("[test]\nKey\n");
    // Qt marks its stored objects with a leading @ and doubles it in plain text that begins with
    // one, so this is the text @2 and not an object.
    QTest::newRow("a text that begins with @") << QByteArray("[test]\nKey=@@2\n");
    QTest::newRow("a text that begins with @@") << QByteArray("[test]\nKey=@@@2\n");
}

void TestSettingsGroups::plain_text_reads_as_qt_reads()
{
    // Every value the program writes or a reader types reads the same either way; only a
    // stored object (below) differs.
    QFETCH(QByteArray, file);
    Sandbox box;
    store_file_write(Store_path(), file);
    const QString group = QStringLiteral("test");
    // Read before Qt reads it, and its reports copied, because the list is emptied for the second
    // reading.
    const std::optional<QString> as_text = Store_read_text(QStringLiteral("Key"), group);
    const QStringList text_reports = box.reports;
    // Otherwise a file already reported as damaged would be passed over in silence the second
    // time, and the two lists of reports would differ.
    Store_reports_reset();
    box.reports.clear();
    const std::optional<QString> as_qt = Store_read(QStringLiteral("Key"), group);
    // Both are optionals, so a key that one reading finds and the other does not is a difference
    // too, even when the text is empty.
    QCOMPARE(as_text, as_qt);
    QCOMPARE(text_reports, box.reports); // and a damaged file is said alike
}

void TestSettingsGroups::a_stored_object_in_window_is_damage_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("shown"); // in the report
    for (const auto& [name, type] : Object_types)
        QTest::newRow(name) << stored_object(type) << stored_object_shown(type);
    // The shown text is not the file's text: \x2 is read as one control character and shown again
    // as \x02, with two digits.
    QTest::newRow("a number as an object")
        << QByteArray("@Variant(\\0\\0\\0\\x2\\0\\0\\0\\0\\x2)")
        << QStringLiteral("@Variant(\\0\\0\\0\\x02\\0\\0\\0\\0\\x02)");
    // This value and the next hold no control characters, so they are shown just as written.
    QTest::newRow("a point") << QByteArray("@Point(1 2)") << QStringLiteral("@Point(1 2)");
    QTest::newRow("no value") << QByteArray("@Invalid()") << QStringLiteral("@Invalid()");
}

void TestSettingsGroups::a_stored_object_in_window_is_damage()
{
    // Read as its text: no setting takes it, so it is reported, shown as written, and read as
    // the default.
    QFETCH(QByteArray, value);
    QFETCH(QString, shown);
    Sandbox box;
    // The same damage in four keys at once, so each reader meets it in one file.
    store_file_write(Store_path(),
        "[window]\nScale=" + value + "\nFullscreen=" + value + "\nAutomatic_last=" + value
            + "\nForm1_position=" + value + "\n");
    QStringList problems;
    const WindowSettings settings = Window_settings_read(&problems);
    // Scale 0, not fullscreen and 1 for Automatic_last are what these settings read as when
    // nothing usable is stored.
    QCOMPARE(settings.scale, 0);
    QCOMPARE(settings.fullscreen, false);
    QCOMPARE(settings.automatic_last, 1);
    // A window with a damaged place has no place at all, not one made of zeros.
    QCOMPARE(Window_position_read(QStringLiteral("Form1"), &problems), std::nullopt);
    // Scale, Fullscreen and Form1_position.
    QCOMPARE(problems.size(), 3); // Automatic_last is only a guess: a bad one is no problem
    // The problem holds the raw characters, zeros included, so it is passed through Controls_shown
    // before it is compared with the row's text.
    for (const QString& problem : problems)
        QVERIFY2(Controls_shown(problem).contains(QStringLiteral("=\"%1\" is not").arg(shown)),
            qPrintable(problem));
    // The problems went to the list, and the file has nothing of its own to report.
    QVERIFY(box.reports.isEmpty()); // the file itself is sound
}

void TestSettingsGroups::nothing_is_made_before_the_application_data()
{
    QTest::addColumn<QByteArray>("type");
    for (const auto& [name, type] : Object_types)
        QTest::newRow(name) << QByteArray(type);
}

// This process already has its application, so the reading is done in a child: the test program
// starts itself, and initMain turns it aside before one is made.
void TestSettingsGroups::nothing_is_made_before_the_application()
{
    QFETCH(QByteArray, type);
    const QByteArray value = stored_object(type.constData());
    QTemporaryDir config;
    // Sound values stand beside the damaged ones: Fullscreen=1 must still be read, so one bad
    // value does not cost the whole group.
    store_file_write(config.filePath(QStringLiteral("pk_nemr/pk_nemr.ini")),
        "[setting]\nChapter_no=2\n\n[window]\nScale=" + value
            + "\nFullscreen=1\nForm0_position=" + value + "\nForm1_position=" + value + "\n");
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("NEMORI_TEST_CHILD"), QStringLiteral("before-application"));
    // Gives the child a configuration folder of its own, where it finds the file written above and
    // not this test's or the user's settings.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    // Qt ends the process when a QPixmap is made without a GUI application, so a value turned into
    // its object would show here as a crash.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit); // not aborted
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines
        = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // value(0) gives an empty string when the child printed nothing, so the comparison fails
    // cleanly. "last 1" is the default, as the file has no Automatic_last.
    QCOMPARE(lines.value(0), QStringLiteral("scale 0 fullscreen 1 last 1"));
    // The summary and three problems: Scale and the places of Form0 and Form1.
    QCOMPARE(lines.size(), 4);
    const QString shown = stored_object_shown(type.constData());
    // Exactly one line for each key: with four lines in all, none is missing, said twice or about
    // something else.
    for (const char* key : {"Scale", "Form0_position", "Form1_position"})
        QVERIFY2(
            lines.filter(QStringLiteral("[window] %1=\"%2\" is not").arg(QLatin1String(key), shown))
                    .size()
                == 1,
            qPrintable(lines.join(u'\n')));
}

void TestSettingsGroups::the_program_starts_with_a_stored_object_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QStringList>("arguments");
    for (const auto& [name, type] : Object_types) {
        QTest::newRow(name) << QByteArray(type) << QStringList{};
        // Each type is tried again with the scale given on the command line, as the damaged place
        // must be reported on that path too.
        QTest::newRow(qPrintable(QStringLiteral("%1, --scale 2").arg(QLatin1String(name))))
            << QByteArray(type) << QStringList{QStringLiteral("--scale"), QStringLiteral("2")};
    }
}

void TestSettingsGroups::the_program_starts_with_a_stored_object()
{
    // The real program, as a reader starts it: it says what is wrong once its title is up.
    QFETCH(QByteArray, type);
    QFETCH(QStringList, arguments);
    const QByteArray value = stored_object(type.constData());
    // The program's path comes from the environment; without it the rows are skipped, so the other
    // tests can run on their own.
    const QString program = qEnvironmentVariable("NEMORI_BINARY");
    if (program.isEmpty())
        QSKIP("NEMORI_BINARY does not name the program");
    QTemporaryDir home;
    store_file_write(home.filePath(QStringLiteral("config/pk_nemr/pk_nemr.ini")),
        "[window]\nForm0_position=" + value + "\n");
    QProcess nemori;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Separate folders for configuration and data keep the program away from the user's own.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    // No screen and no sound device are needed: Qt draws off screen and SDL plays into its dummy
    // driver.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    nemori.setProcessEnvironment(environment);
    // waitForReadyRead watches only the current channel, which is standard output unless changed;
    // the reports come on standard error.
    nemori.setReadChannel(QProcess::StandardError);
    nemori.start(program, arguments);
    QVERIFY(nemori.waitForStarted());
    // The title then waits on the box that shows the problem: the report is on stderr first.
    const QString wanted = QStringLiteral("[window] Form0_position=\"%1\" is not")
                               .arg(stored_object_shown(type.constData()));
    QString said;
    // One deadline for the whole wait. Each turn gets only the time that remains, so a program
    // that keeps printing other lines cannot stretch it past 60 seconds.
    const QDeadlineTimer deadline(60000);
    // The text is gathered in said, since a report may arrive in several pieces. The loop also
    // ends when the program stops, so a crash is seen without waiting for the deadline.
    while (!said.contains(wanted) && nemori.state() == QProcess::Running && !deadline.hasExpired())
        if (nemori.waitForReadyRead(int(deadline.remainingTime())))
            said += QString::fromUtf8(nemori.readAllStandardError());
    // Takes what is still unread, such as the last words of a program that has ended, for the
    // failure message.
    said += QString::fromUtf8(nemori.readAllStandardError());
    // Noted before the kill, which would make every program look stopped. The program is expected
    // to be waiting on its box here, so it has to be ended from outside.
    const bool running = nemori.state() == QProcess::Running;
    nemori.kill();
    nemori.waitForFinished();
    QVERIFY2(running, qPrintable(said));
    QVERIFY2(said.contains(wanted), qPrintable(said));
}

void TestSettingsGroups::screenshots_go_where_the_desktop_keeps_pictures_data()
{
    // The whole content of the file: an empty row leaves a file that is there but names no folder.
    QTest::addColumn<QByteArray>("line"); // of user-dirs.dirs; empty: none
    QTest::addColumn<QString>("folder"); // where the screenshot goes, from the home folder
    QTest::newRow("none named") << QByteArray() << "Pictures/nemori";
    QTest::newRow("in the home folder")
        << QByteArray("XDG_PICTURES_DIR=\"$HOME/Shots\"") << "Shots/nemori";
    QTest::newRow("a whole path") << QByteArray("XDG_PICTURES_DIR=\"HOME/Elsewhere\"")
                                  << "Elsewhere/nemori";
    // A relative folder is ignored, not taken from the folder nemori started in.
    QTest::newRow("relative") << QByteArray("XDG_PICTURES_DIR=\"Shots\"") << "Pictures/nemori";
    QTest::newRow("relative to here")
        << QByteArray("XDG_PICTURES_DIR=\"./Shots\"") << "Pictures/nemori";
    QTest::newRow("empty") << QByteArray("XDG_PICTURES_DIR=\"\"") << "Pictures/nemori";
}

void TestSettingsGroups::screenshots_go_where_the_desktop_keeps_pictures()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, folder);
    Sandbox box;
    QTemporaryDir home;
    // Becomes the current folder during the save, so a relative path wrongly taken from it would
    // leave something there to find.
    QTemporaryDir started_in;
    // "HOME" in a row stands for the home folder written out whole.
    line.replace("\"HOME/", "\"" + QFile::encodeName(home.path()) + '/');
    store_file_write(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs"),
        line.isEmpty() ? QByteArray() : line + '\n');
    const QByteArray old_home = qgetenv("HOME");
    const QString old_folder = QDir::currentPath();
    // HOME and the current folder belong to the whole process, so the old values are kept above
    // for the tests that follow.
    qputenv("HOME", QFile::encodeName(home.path()));
    QDir::setCurrent(started_in.path());
    QString problem;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    const std::optional<QString> saved = Screenshot_save(image, &problem);
    // Put back before the first check after the save: a failed QVERIFY2 returns at once and would
    // leave the later tests with a home folder that is deleted with this test.
    qputenv("HOME", old_home);
    QDir::setCurrent(old_folder);
    QVERIFY2(saved, qPrintable(problem));
    // The folder is compared, not the file's name, which changes with the time.
    QCOMPARE(QFileInfo(*saved).absolutePath(), QDir(home.path()).filePath(folder));
    // Nothing may have been made where the program was started, not even an empty Shots folder.
    QCOMPARE(
        QDir(started_in.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

// QTEST_MAIN calls initMain before it makes the application, which the child process relies on.
QTEST_MAIN(TestSettingsGroups)
#include "test_settings_groups.moc"

// SPDX-License-Identifier: MIT
// nemori --check --lang: a translation checked with the player's own layout, each finding at
// the line of the PO file a translator opens.

#include "Testing.h"

#include "checker/Checker.h"
#include "checker/PoExport.h"
#include "checker/TranslationCheck.h"
#include "player/Form1.h"
#include "player/Form2.h"
#include "player/Form3.h"
#include "player/TextLayout.h"
#include "player/Translatable.h"
#include "screens/Form4.h"
#include "screens/Form5.h"
#include "toolkit/Files.h"
#include "toolkit/Po.h"

#include <QMap>
#include <QTest>

// Each test builds a small game folder in a sandbox, exports its PO files, rewrites some of their
// translations and runs Check_folder on the result, comparing the findings and the exit status.
// Chapters must be written before the export, and an entry's line is known only after the edited
// file is written and read back, so each test keeps that order. The texts the windows draw are
// tested through the places the forms themselves publish, both for their width and for having a
// place at all.
class TestTranslationCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void findings_data();
    void findings();
    void counts_and_exit_status();
    void a_large_translation_finds_the_same();
    void program_texts_fit_their_places_data();
    void program_texts_fit_their_places();
    void every_program_text_has_its_place();
};

namespace {

const QString Line35(35, QChar(0x3042)); // 35 full-width cells: one whole line of the box

// The folder is fixed to tl/en, so a test using this must export and check the language "en".
QString path_of(const Sandbox& sandbox, const QString& name)
{
    return sandbox.folder() + QStringLiteral("/tl/en/") + name;
}

// Exports the chapters, then gives every entry of n00.po the translation `fill` returns for it
// (an empty one leaves it untranslated).
void translate(Sandbox& sandbox, const std::function<QString(const PoEntry&)>& fill)
{
    // The export creates the file that the next line reads, so the sandbox must already hold its
    // chapters when this helper is called.
    QVERIFY(Po_export(sandbox.folder(), QStringLiteral("en")).status == 0);
    PoFile po = Po_read(File_native(path_of(sandbox, "n00.po")), "n00.po");
    // The header entry is passed over: its msgstr holds the file's own metadata, and a translation
    // put there would overwrite it.
    for (PoEntry& e : po.entries)
        if (!e.is_header())
            e.str = fill(e);
    QString why;
    // The file is rewritten as a whole and longer translations can take more lines, so line
    // numbers taken before this call no longer hold. Callers read the file again for them.
    QVERIFY(File_write_atomic(path_of(sandbox, "n00.po"), Po_write(po.entries), &why));
}

// Keeps the order of the findings, and takes errors as well as warnings. The texts already begin
// with the file and line, so expected strings must too.
QStringList warnings_of(const CheckResult& result, const QString& file)
{
    QStringList texts;
    for (const CheckFinding& f : result.findings)
        if (f.file == file)
            texts << f.text;
    return texts;
}

std::vector<TextPlace> windows_places()
{
    std::vector<TextPlace> all;
    // The braces deduce one type for the list, so the five functions must share one signature. A
    // form that gains places of its own has to be added here, or its texts fail
    // every_program_text_has_its_place.
    for (auto* of : {&Form1::Text_places, &Form2::Text_places, &Form3::Text_places,
             &Form4::Text_places, &Form5::Text_places})
        for (TextPlace& place : of())
            all.push_back(std::move(place));
    return all;
}

// Returns a reference into the caller's vector, which must therefore be a named variable that
// outlives it. A name that matches nothing ends the whole test program, since a wrong name is a
// mistake in the test's own table.
const TextPlace& place_where(const std::vector<TextPlace>& places, const QString& where)
{
    for (const TextPlace& place : places)
        if (place.where == where)
            return place;
    qFatal("no place %s", qPrintable(where));
}

} // namespace

void TestTranslationCheck::findings_data()
{
    QTest::addColumn<QString>("source"); // the only message of dat/n00, lines "," apart
    QTest::addColumn<QString>("translation"); // "\n" apart
    QTest::addColumn<QStringList>("findings"); // of tl/en/n00.po, "L" for its msgstr's line

    QTest::newRow("four whole lines fit")
        << QStringLiteral("あ") << QStringList(4, Line35).join(u'\n') << QStringList();
    // Each of the five lines just fills the width, so none wraps and the count of 5 comes from the
    // line breaks alone.
    QTest::newRow("a fifth line does not")
        << QStringLiteral("あ") << QStringList(5, Line35).join(u'\n')
        << QStringList{QStringLiteral("tl/en/n00.po:L: needs 5 lines, the box shows 4")};
    // Only four lines are written, but the last is 35 full-width cells and an x. The x wraps,
    // making 3 + 2 = 5.
    QTest::newRow("one character more wraps to a fifth")
        << QStringLiteral("あ") << QStringList(3, Line35).join(u'\n') + u'\n' + Line35 + u'x'
        << QStringList{QStringLiteral("tl/en/n00.po:L: needs 5 lines, the box shows 4")};
    // The translation has no line break of its own, so its lines come from wrapping alone, and no
    // finding means they number four at most.
    QTest::newRow("words wrap at spaces")
        << QStringLiteral("あ")
        << QStringLiteral("The bell has been silent since the autumn storm took the mallet "
                          "away, and the village has missed its evening song ever since.")
        << QStringList();
    // The name the name entry offers is six full-width cells: 30 + 6 is one too many.
    QTest::newRow("the hero's name counts as drawn")
        << QStringLiteral("＠")
        << QString(29, QChar(0x3042)) + QChar(0xFF20) + u'\n' + QStringList(3, Line35).join(u'\n')
        << QStringList();
    // 30 + 6 = 36 cells, so the first line takes two rows, and the three full lines after it make
    // five. The source also holds one ＠, which keeps the count of names equal and leaves a single
    // finding.
    QTest::newRow("the hero's name past the edge")
        << QStringLiteral("＠")
        << QString(30, QChar(0x3042)) + QChar(0xFF20) + u'\n' + QStringList(3, Line35).join(u'\n')
        << QStringList{QStringLiteral("tl/en/n00.po:L: needs 5 lines, the box shows 4")};
    // The count of ＠ in the source is compared with that in the translation: 1 against 0 here, 0
    // against 1 in the next row.
    QTest::newRow("a dropped ＠") << QStringLiteral("＠さん") << QStringLiteral("Mister")
                                  << QStringList{QStringLiteral(
                                         "tl/en/n00.po:L: the original has 1 \"＠\" (the hero's "
                                         "name), the translation 0")};
    QTest::newRow("an added ＠") << QStringLiteral("あなた") << QStringLiteral("＠")
                                 << QStringList{QStringLiteral(
                                        "tl/en/n00.po:L: the original has 0 \"＠\" (the hero's "
                                        "name), the translation 1")};
    // A private-use character beyond U+FFFF, which QString stores as two units. The finding has to
    // name it as one character, not as two halves.
    QTest::newRow("no font draws it")
        << QStringLiteral("あ") << QStringLiteral("a \U000F0001 b")
        << QStringList{QStringLiteral("tl/en/n00.po:L: no installed font draws \"\U000F0001\" "
                                      "(U+F0001)")};
    // What counts is whether an installed font draws the character, so é and ï pass although that
    // code page lacks them.
    QTest::newRow("characters without a code page 932 form are drawn")
        << QStringLiteral("あ") << QStringLiteral("café, naïve — “quoted”") << QStringList();
}

// Runs one row: the source becomes the only message of chapter 0, the translation goes into its PO
// entry, and the findings for that file must match exactly, with none left over.
void TestTranslationCheck::findings()
{
    QFETCH(QString, source);
    QFETCH(QString, translation);
    QFETCH(QStringList, findings);
    Sandbox sandbox;
    sandbox.write_chapter(0, {QStringLiteral("9,0,,") + source});
    // The other five chapters are empty, so the message under test is the only one in the folder.
    for (int n = 1; n <= 5; ++n)
        sandbox.write_chapter(n, {});
    int str_line = 0;
    translate(sandbox, [&](const PoEntry&) { return translation; });
    // Read back after translate() has written the file. With one message there is one entry
    // besides the header, so the loop ends with that entry's line.
    for (const PoEntry& e : Po_read(File_native(path_of(sandbox, "n00.po")), "n00.po").entries)
        if (!e.is_header())
            str_line = e.str_line;
    // With str_line 7, "tl/en/n00.po:L:" becomes "tl/en/n00.po:7:". A row that expects nothing has
    // an empty list, which stays empty.
    findings.replaceInStrings(QStringLiteral(":L:"), QStringLiteral(":%1:").arg(str_line));

    CheckOptions options;
    options.lang = QStringLiteral("en");
    const CheckResult result = Check_folder(sandbox.folder(), options);
    QCOMPARE(warnings_of(result, QStringLiteral("tl/en/n00.po")), findings);
    QCOMPARE(result.status, 0); // warnings: the translation plays
}

// Builds one entry of each kind, then checks the printed lines, the totals and the three exit
// statuses: 0 with warnings only, 1 with an error, 2 when the folder cannot be checked.
void TestTranslationCheck::counts_and_exit_status()
{
    Sandbox sandbox;
    sandbox.write_chapter(0,
        {QStringLiteral("8,1,ミナ,一"), QStringLiteral("9,0,,二"), QStringLiteral("9,0,,三"),
            QStringLiteral("9,0,,四")});
    for (int n = 1; n <= 5; ++n)
        sandbox.write_chapter(n, {});
    translate(sandbox, [](const PoEntry& e) {
        return e.id == QStringLiteral("二") ? QString() : QStringLiteral("EN");
    });
    // Mark one fuzzy, make one obsolete, and give one whose source is gone.
    PoFile po = Po_read(File_native(path_of(sandbox, "n00.po")), "n00.po");
    for (PoEntry& e : po.entries)
        if (e.id == QStringLiteral("三"))
            e.fuzzy = true;
    PoEntry gone;
    gone.id = QStringLiteral("消えた");
    gone.str = QStringLiteral("gone");
    // push_back copies the entry, so the same variable can be changed below and added again as the
    // obsolete one.
    po.entries.push_back(gone);
    gone.id = QStringLiteral("もっと前に消えた");
    gone.obsolete = true;
    po.entries.push_back(gone);
    // And a message the translation does not know yet.
    sandbox.write_chapter(0,
        {QStringLiteral("8,1,ミナ,一"), QStringLiteral("9,0,,二"), QStringLiteral("9,0,,三"),
            QStringLiteral("9,0,,四"), QStringLiteral("9,0,,五")});
    QString why;
    QVERIFY(File_write_atomic(path_of(sandbox, "n00.po"), Po_write(po.entries), &why));
    // Read again for the line at which the stale entry was written. `stale` points into `written`,
    // which must live until the message below is built.
    const PoFile written = Po_read(File_native(path_of(sandbox, "n00.po")), "n00.po");
    const PoEntry* stale = written.find(QString(), false, QStringLiteral("消えた"));
    QVERIFY(stale);

    CheckOptions options;
    options.lang = QStringLiteral("en");
    QStringList printed;
    // The lambda holds `printed` by reference and stays in `options`, so both must live through
    // the check.
    options.print = [&](const QString& line) { printed << line; };
    CheckResult result = Check_folder(sandbox.folder(), options);
    QCOMPARE(result.status, 0);
    QVERIFY2(printed.contains(QStringLiteral(
                 "tl/en/n00.po:%1: nothing shows this text any more; export again to mark it "
                 "obsolete")
                                  .arg(stale->line)),
        qPrintable(printed.join(u'\n')));
    // A message with no entry has no line in the PO file, so the finding points at the fifth line
    // of the chapter instead.
    QVERIFY(printed.contains(
        QStringLiteral("dat/n00:5: \"五\" has no entry in tl/en/n00.po; export again")));
    // Translated are 一, 四 and the stale 消えた; 三 is fuzzy and 二 is empty, 3 + 1 + 1 = 5. The
    // obsolete entry is counted apart from the 5.
    QVERIFY2(printed.contains(QStringLiteral(
                 "tl/en/n00.po: 5 entries: 3 translated, 1 fuzzy, 1 untranslated; 1 obsolete")),
        qPrintable(printed.join(u'\n')));
    QVERIFY(printed.contains(QStringLiteral(
        "tl/en/n01.po: 0 entries: 0 translated, 0 fuzzy, 0 untranslated; 0 obsolete")));
    // The totals come last. The 7 translation files are one for each of the six chapters and
    // program.po; the 2 warnings are the stale entry and the missing 五, so fuzzy and untranslated
    // entries add none.
    QCOMPARE(printed.last(),
        QStringLiteral("6 files, 5 lines, 7 translation files: 0 errors, 2 warnings"));

    // A file that does not read is an error at its line, and the check says 1.
    sandbox.write_file(QStringLiteral("tl/en/n02.po"), "msgid \"a\"\nmsgstr \"\\q\"\n");
    result = Check_folder(sandbox.folder(), {.quiet = true, .print = {}, .lang = "en"});
    QCOMPARE(result.status, 1);
    QCOMPARE(warnings_of(result, QStringLiteral("tl/en/n02.po")).first(),
        QStringLiteral("tl/en/n02.po:2: bad escape \"\\q\""));
    // No translation, or no language: the folder cannot be checked.
    QCOMPARE(Check_folder(sandbox.folder(), {.quiet = true, .print = {}, .lang = "de"}).status, 2);
    // A language name with a path in it gives the same status as a language that has no
    // translation.
    QCOMPARE(
        Check_folder(sandbox.folder(), {.quiet = true, .print = {}, .lang = "../en"}).status, 2);
}

void TestTranslationCheck::a_large_translation_finds_the_same()
{
    // Enough messages for their entries to be worked out on threads, with findings among the
    // first ones (measured one by one) and among the later ones, where a character no earlier
    // entry had must still be measured and asked of the fonts.
    constexpr int Messages = 9000;
    QStringList lines;
    // The number in front of 番 makes each id unique and lets number() recover the index. The ＠ in
    // each source means a translation needs exactly one to pass.
    for (int i = 0; i < Messages; ++i)
        lines << QStringLiteral("9,0,,%1番目の＠の話").arg(i);
    Sandbox sandbox;
    sandbox.write_chapter(0, lines);
    for (int n = 1; n <= 5; ++n)
        sandbox.write_chapter(n, {});
    const auto number = [](const PoEntry& e) { return e.id.section(QStringLiteral("番"), 0, 0); };
    // The rows meant to test lines or fonts keep exactly one ＠, so each gives one finding at most.
    // Entry 6000 is absent from `expected`: the test passes only where the installed fonts draw
    // both of its characters. 8999 is the last message.
    const QMap<int, QString> odd{
        {10, QStringList(4, Line35).join(u'\n') + QStringLiteral("\n＠")}, // five lines
        {20, QStringLiteral("Story 20 without the name")}, // a dropped ＠
        {4000, QStringLiteral("Story ＠\nof\nfive\nlines\nhere")},
        {5000, QStringLiteral("Story ＠ \U000F0002")}, // no font draws it
        {6000, QStringLiteral("Story ＠ ǅ, ꙮ")}, // characters no other entry has
        {8999, QStringLiteral("＠, ＠")}, // an added ＠
    };
    translate(sandbox, [&](const PoEntry& e) {
        const int n = number(e).toInt();
        // Entries not in `odd` get an ordinary one-line text with its ＠, which must give no
        // finding.
        return odd.value(n, QStringLiteral("Story %1 of ＠").arg(n));
    });
    // Maps a message's number to the line of its msgstr, filled only after translate() has written
    // the file.
    QMap<int, int> str_line;
    for (const PoEntry& e : Po_read(File_native(path_of(sandbox, "n00.po")), "n00.po").entries)
        if (!e.is_header())
            str_line[number(e).toInt()] = e.str_line;
    const auto at = [&](int n, const QString& what) {
        return QStringLiteral("tl/en/n00.po:%1: %2").arg(str_line[n]).arg(what);
    };
    const QString five = QStringLiteral("needs 5 lines, the box shows 4");
    // In ascending message order. The lists are compared in order, so findings worked out on
    // several threads must still come out in the order of the file.
    const QStringList expected{at(10, five),
        at(20, QStringLiteral("the original has 1 \"＠\" (the hero's name), the translation 0")),
        at(4000, five),
        at(5000, QStringLiteral("no installed font draws \"\U000F0002\" (U+F0002)")),
        at(8999, QStringLiteral("the original has 1 \"＠\" (the hero's name), the translation 2"))};

    CheckOptions options;
    options.lang = QStringLiteral("en");
    const CheckResult result = Check_folder(sandbox.folder(), options);
    QCOMPARE(warnings_of(result, QStringLiteral("tl/en/n00.po")), expected);
}

void TestTranslationCheck::program_texts_fit_their_places_data()
{
    // A translation as wide as the place its window gives it, in the window's font, and one
    // letter more.
    QTest::addColumn<QString>("where"); // the place, as the finding names it
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("id");
    // How many letters are added to the longest text that fits: 0 stays at the limit, 1 goes past
    // it.
    QTest::addColumn<int>("more");
    QTest::addColumn<bool>("reported");
    const struct {
        const char* where;
        const char* context;
        const char* id;
    } places[] = {{"the chapter's caption", "chapter select", "Chapter 2"},
        {"the name entry's prompt", "name entry", "彼の名前を入力してください"},
        {"the profile's signature", "profile", "―― 旅の手帖より"},
        {"the OK button", "options", "OK"}};
    // Four places with two widths each give eight rows. `more` also decides `reported`, as only
    // the longer text is to be found.
    for (const auto& p : places)
        for (const int more : {0, 1})
            QTest::addRow("%s %s", p.where, more ? "one past" : "at the limit")
                << QString::fromUtf8(p.where) << QString::fromUtf8(p.context)
                << QString::fromUtf8(p.id) << more << bool(more);
}

void TestTranslationCheck::program_texts_fit_their_places()
{
    QFETCH(QString, where);
    QFETCH(QString, context);
    QFETCH(QString, id);
    QFETCH(int, more);
    QFETCH(bool, reported);
    const std::vector<TextPlace> places = windows_places();
    const TextPlace& place = place_where(places, where);
    QString text;
    // Adds letters until one more would not fit, so `text` ends as the longest run of x the place
    // takes. If 20 fit and 21 do not, it stops at 20, and a `more` of 1 makes 21. Measuring here
    // instead of fixing a number lets the limit follow the fonts of the machine.
    while (Text_place_fit(place, text + u'x').fits)
        text += u'x';
    text += QString(more, u'x');

    Sandbox sandbox;
    for (int n = 0; n <= 5; ++n)
        sandbox.write_chapter(n, {});
    QVERIFY(Po_export(sandbox.folder(), QStringLiteral("en")).status == 0);
    PoFile po = Po_read(File_native(path_of(sandbox, "program.po")), "program.po");
    int str_line = 0;
    // Context and id together pick the entry, since the same id may stand under another context.
    for (PoEntry& e : po.entries)
        if (e.context == context && e.id == id)
            e.str = text;
    QString why;
    QVERIFY(File_write_atomic(path_of(sandbox, "program.po"), Po_write(po.entries), &why));
    for (const PoEntry& e :
        Po_read(File_native(path_of(sandbox, "program.po")), "program.po").entries)
        if (e.context == context && e.id == id)
            str_line = e.str_line;
    // Still 0 if no entry matched, which would mean that the row's context or id is not in
    // program.po and nothing was tested.
    QVERIFY(str_line > 0);

    CheckOptions options;
    options.lang = QStringLiteral("en");
    const CheckResult result = Check_folder(sandbox.folder(), options);
    // `where` found the place above and also names it in the finding, as in "needs 2 lines, the OK
    // button shows 1".
    const QStringList expected = reported
        ? QStringList{QStringLiteral("tl/en/program.po:%1: needs 2 lines, %2 shows 1")
                          .arg(str_line)
                          .arg(where)}
        : QStringList();
    QCOMPARE(warnings_of(result, QStringLiteral("tl/en/program.po")), expected);
}

void TestTranslationCheck::every_program_text_has_its_place()
{
    // A text the windows draw that no place names would go unchecked.
    const std::vector<TextPlace> places = windows_places();
    for (const ProgramText& t : Program_texts()) {
        // One place with the same context and id is enough. The test stops at the first text
        // without one and names it in the failure.
        const bool placed = std::any_of(places.begin(), places.end(),
            [&](const TextPlace& p) { return p.context == t.context && p.id == t.id; });
        QVERIFY2(placed, qPrintable(t.context + QStringLiteral(": ") + t.id));
    }
}

// Makes the application object before any test runs; Qt needs it to measure text with fonts.
QTEST_MAIN(TestTranslationCheck)
#include "test_translation_check.moc"

// SPDX-License-Identifier: MIT
// The story's text exported to translation files: one entry per distinct message of a chapter,
// keyed as the player looks it up, valid for gettext, and merged over a translator's work.

#include "Testing.h"

#include "checker/Checker.h"
#include "checker/PoExport.h"
#include "player/Translatable.h"
#include "toolkit/Files.h"
#include "toolkit/Po.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// Runs Po_export in throwaway folders and reads the written .po files back with Po_read, so writer
// and reader are checked against each other and, where gettext is installed, against msgfmt. Each
// slot fills its own Sandbox with dat/n00 to dat/n05 first, then exports, then looks at the files
// under tl/<language>; no state passes from one slot to another. The _data slots supply rows that
// the slot of the same stem fetches by column name. The last pair leaves files aside and compares
// the keys of a chapter read in parts with the entries the exporter makes of the same bytes.
class TestPoExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void messages_become_entries_data();
    void messages_become_entries();
    void every_file_passes_msgfmt();
    void the_bundled_translation_is_up_to_date();
    void exporting_again_keeps_the_translations();
    void what_cannot_be_exported_is_refused();
    void a_check_reads_the_same_keys_in_parts_data();
    void a_check_reads_the_same_keys_in_parts();
};

namespace {

// What msgfmt -c says of the file at `path`; empty when it passes or gettext is not installed.
QString msgfmt_problem(const QString& path)
{
    // Without gettext the search finds nothing and the helper returns the same empty string as a
    // pass, so the tests still run and rely on Po_read alone.
    const QString msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
    if (msgfmt.isEmpty())
        return {};
    QProcess p;
    // The compiled catalogue is thrown away; only the checks that -c adds and the exit code matter
    // here.
    p.start(
        msgfmt, {QStringLiteral("-c"), QStringLiteral("-o"), QStringLiteral("/dev/null"), path});
    p.waitForFinished(30000);
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return {};
    // Standard error is handed on only after a failing exit, so warnings that come with exit code
    // 0 do not fail a test.
    return QString::fromUtf8(p.readAllStandardError());
}

// The path is fixed to tl/en, so this suits only exports made for "en"; the "de" export below
// builds its own paths.
PoFile read_po(const Sandbox& sandbox, const QString& name)
{
    return Po_read(File_native(sandbox.folder() + QStringLiteral("/tl/en/") + name), name);
}

// An entry as the table gives it: "context|id|references", context "-" for none.
QString described(const PoEntry& e)
{
    // has_context decides, not an empty context string, because gettext treats an entry without
    // msgctxt and one with an empty msgctxt as different keys. The three values go in through one
    // arg() call, so a "%1" inside a text would not be replaced in turn.
    return QStringLiteral("%1|%2|%3")
        .arg(e.has_context ? e.context : QStringLiteral("-"), e.id, e.references.join(u' '));
}

} // namespace

void TestPoExport::messages_become_entries_data()
{
    QTest::addColumn<QByteArray>("chapter"); // dat/n00's bytes
    QTest::addColumn<QStringList>("entries"); // described(), the header left out
    QTest::addColumn<QString>("extracted"); // a line the last entry's comment holds

    QTest::newRow("narration") << Cp932(QStringLiteral("9,0,,海ぞいの道。\r\n"))
                               << QStringList{QStringLiteral("-|海ぞいの道。|dat/n00:1")}
                               << QStringLiteral("narration");
    // One spoken line gives two entries with the same reference: the name under the context
    // "speaker", to be translated once, and then the text with the name as its context.
    QTest::newRow("speaker") << Cp932(QStringLiteral("8,1,ミナ,こんにちは\r\n"))
                             << QStringList{QStringLiteral("speaker|ミナ|dat/n00:1"),
                                    QStringLiteral("ミナ|こんにちは|dat/n00:1")}
                             << QStringLiteral("speaker: ミナ");
    QTest::newRow("the same text twice")
        << Cp932(QStringLiteral("9,0,,同じ\r\n8,1,ミナ,同じ\r\nE\r\n9,2,,同じ\r\n"))
        << QStringList{QStringLiteral("-|同じ|dat/n00:1 dat/n00:4"),
               QStringLiteral("speaker|ミナ|dat/n00:2"), QStringLiteral("ミナ|同じ|dat/n00:2")}
        << QStringLiteral("before: 同じ");
    // Commas after the speaker field separate the lines of a message and become line breaks in the
    // id. The empty field between "二" and "四" survives as an empty line.
    QTest::newRow("multi-line") << Cp932(QStringLiteral("9,0,,一,二,,四\r\n"))
                                << QStringList{QStringLiteral("-|一\n二\n\n四|dat/n00:1")}
                                << QStringLiteral("narration");
    // The hero's name gets no "speaker" entry of its own, unlike ミナ above, yet it still serves as
    // the context of the text. The note tells the translator to keep the sign.
    QTest::newRow("the hero") << Cp932(QStringLiteral("C\r\n8,2,＠,＠だ。\r\n"))
                              << QStringList{QStringLiteral("＠|＠だ。|dat/n00:2")}
                              << QStringLiteral("\"＠\" is the hero's name (ラドヴィーク unless "
                                                "the reader chose another): keep it");
    // The two bytes 85 40 come out as a single U+FFFD and the "!" after them is kept, so the
    // message is still exported, with a note on the damage.
    QTest::newRow("bad bytes") << QByteArray("9,0,,\x85\x40!\r\n")
                               << QStringList{QStringLiteral("-|\uFFFD!|dat/n00:1")}
                               << QStringLiteral("the line holds bytes that are not code page "
                                                 "932; each shows as \uFFFD");
    // A message without fields, one with a letter where a number belongs, another kind of line and
    // one starting with "#" give no entries. The file then holds just its header, and the empty
    // third column skips the comment check.
    QTest::newRow("bad lines are no messages")
        << Cp932(QStringLiteral("8\r\n8,x,名前\r\n3,1\r\n#8,0,,note\r\n")) << QStringList()
        << QString();
}

// The row's bytes become chapter 0, and the result is judged from the file on disk, not from what
// Po_export keeps in memory.
void TestPoExport::messages_become_entries()
{
    QFETCH(QByteArray, chapter);
    QFETCH(QStringList, entries);
    QFETCH(QString, extracted);
    Sandbox sandbox;
    sandbox.write_file(QStringLiteral("dat/n00"), chapter);
    // The other five chapters exist but are empty, so a problem reported below can only stem from
    // the row's chapter or the export itself.
    for (int n = 1; n <= 5; ++n)
        sandbox.write_chapter(n, {});

    const ExportResult result = Po_export(sandbox.folder(), QStringLiteral("en"));
    // Compared before the status, so that a failing row prints the messages and not just a number.
    QCOMPARE(result.problems, QStringList());
    QCOMPARE(result.status, 0);
    const QString path = sandbox.folder() + QStringLiteral("/tl/en/n00.po");
    QCOMPARE(msgfmt_problem(path), QString());

    const PoFile po = read_po(sandbox, QStringLiteral("n00.po"));
    QCOMPARE(po.problems, QStringList());
    QCOMPARE(Po_header_field(po.header, QStringLiteral("Language")), QStringLiteral("en"));
    QVERIFY(Po_header_field(po.header, QStringLiteral("Content-Type")).endsWith("charset=UTF-8"));
    QStringList got;
    // The list keeps the file's order, so the comparison below checks the order of the entries as
    // well as their content. A first export has nothing to merge, so each translation must still
    // be empty.
    for (const PoEntry& e : po.entries)
        if (!e.is_header()) {
            got << described(e);
            QVERIFY(e.str.isEmpty());
        }
    QCOMPARE(got, entries);
    // The whole line must match, not a part of it. With no messages back() would be the header,
    // which is why such a row leaves the column empty.
    if (!extracted.isEmpty())
        QVERIFY2(po.entries.back().extracted.split(u'\n').contains(extracted),
            qPrintable(po.entries.back().extracted));
}

void TestPoExport::every_file_passes_msgfmt()
{
    // The bundled story, every file: what a translator starts from.
    Sandbox sandbox;
    // NEMORI_SOURCE_DIR must name the source tree; without it the path starts at /data and the
    // first read fails with its reason.
    const QDir dat(qEnvironmentVariable("NEMORI_SOURCE_DIR") + QStringLiteral("/data/dat"));
    for (int n = 0; n <= 5; ++n) {
        const QString name = QStringLiteral("n0%1").arg(n);
        QString problem;
        const auto bytes = File_read(File_native(dat.filePath(name)), &problem);
        QVERIFY2(bytes, qPrintable(problem));
        sandbox.write_file(QStringLiteral("dat/") + name, *bytes);
    }
    const ExportResult result = Po_export(sandbox.folder(), QStringLiteral("de"));
    QCOMPARE(result.status, 0);
    // One output line for each of the six chapters and one for program.po.
    QCOMPARE(result.output.size(), 7);
    QStringList files{QStringLiteral("program.po")};
    for (int n = 0; n <= 5; ++n)
        files << Translation_file(n);
    for (const QString& name : files) {
        QCOMPARE(msgfmt_problem(sandbox.folder() + QStringLiteral("/tl/de/") + name), QString());
        const PoFile po
            = Po_read(File_native(sandbox.folder() + QStringLiteral("/tl/de/") + name), name);
        QCOMPARE(po.problems, QStringList());
        // The header counts as an entry too, so this asks for at least five real ones and catches
        // an export that is valid but nearly empty.
        QVERIFY(po.entries.size() > 5);
    }
    // The bundled translation is what such an export becomes once translated.
    const QString bundled
        = qEnvironmentVariable("NEMORI_SOURCE_DIR") + QStringLiteral("/data/tl/en/");
    for (const QString& name : files)
        QCOMPARE(msgfmt_problem(bundled + name), QString());
    // The windows' texts, each under its window.
    const PoFile program = Po_read(
        File_native(sandbox.folder() + QStringLiteral("/tl/de/program.po")), "program.po");
    // One entry for each program text, plus the header. A text listed twice under the same window
    // would have to share an entry and break this count.
    QCOMPARE(program.entries.size(), Program_texts().size() + 1);
    QVERIFY(program.find(QStringLiteral("name entry"), true, QStringLiteral("ラドヴィーク")));
    QVERIFY(program.find(QStringLiteral("chapter select"), true, QStringLiteral("Epilogue")));
}

void TestPoExport::the_bundled_translation_is_up_to_date()
{
    // Exporting over data/tl/en changes nothing: its references and notes are the story's own.
    Sandbox sandbox;
    const QString source = qEnvironmentVariable("NEMORI_SOURCE_DIR") + QStringLiteral("/data/");
    // Names are relative to both data/ and the sandbox, so one list serves for copying and for
    // comparing. The chapters are in it as well, which also shows that exporting leaves dat/
    // untouched.
    QStringList files{QStringLiteral("tl/en/program.po")};
    for (int n = 0; n <= 5; ++n)
        files << QStringLiteral("dat/n0%1").arg(n)
              << QStringLiteral("tl/en/") + Translation_file(n);
    QString why;
    // The translations have to be in place before the export; otherwise it would write fresh,
    // untranslated files and the comparison would fail throughout.
    for (const QString& name : files) {
        const auto bytes = File_read(File_native(source + name), &why);
        QVERIFY2(bytes, qPrintable(why));
        sandbox.write_file(name, *bytes);
    }
    QCOMPARE(Po_export(sandbox.folder(), QStringLiteral("en")).status, 0);
    for (const QString& name : files) {
        const auto bundled = File_read(File_native(source + name), &why);
        const auto exported = File_read(File_native(sandbox.folder() + u'/' + name), &why);
        // Both reads are tested before they are dereferenced. The comparison is byte for byte, so
        // a changed reference, note, order or line wrap counts as a difference.
        QVERIFY2(bundled && exported && *bundled == *exported,
            qPrintable(name + QStringLiteral(": export over it again and commit the result")));
    }
}

void TestPoExport::exporting_again_keeps_the_translations()
{
    Sandbox sandbox;
    // Gives four entries: そのまま, the speaker ミナ, 変わる前 under ミナ, and 消える.
    sandbox.write_chapter(0,
        {QStringLiteral("9,0,,そのまま"), QStringLiteral("8,1,ミナ,変わる前"),
            QStringLiteral("9,0,,消える")});
    for (int n = 1; n <= 5; ++n)
        sandbox.write_chapter(n, {});
    QCOMPARE(Po_export(sandbox.folder(), QStringLiteral("en")).status, 0);

    // The translator's work: every entry filled.
    PoFile po = read_po(sandbox, QStringLiteral("n00.po"));
    // The header's msgstr holds fields such as Language and Content-Type; filling it like the
    // others would destroy them.
    for (PoEntry& e : po.entries)
        if (!e.is_header())
            e.str = QStringLiteral("EN ") + e.id;
    QString why;
    QVERIFY(File_write_atomic(
        sandbox.folder() + QStringLiteral("/tl/en/n00.po"), Po_write(po.entries), &why));

    // The second version of the story keeps one message, adds one character to another and puts a
    // wholly different text in place of the third, so each outcome of a merge occurs.
    sandbox.write_chapter(0,
        {QStringLiteral("9,0,,そのまま"), QStringLiteral("8,1,ミナ,変わる前だ"),
            QStringLiteral("9,0,,新しい")});
    const ExportResult again = Po_export(sandbox.folder(), QStringLiteral("en"));
    QCOMPARE(again.status, 0);
    // The four live entries are そのまま and ミナ (translated), 変わる前だ (fuzzy) and 新しい (still empty, so
    // in none of the other counts). The obsolete 消える is counted beside the four, not among them.
    QCOMPARE(again.output.first(),
        QStringLiteral("tl/en/n00.po: 4 entries, 2 translated, 1 fuzzy, 1 obsolete"));
    const PoFile merged = read_po(sandbox, QStringLiteral("n00.po"));
    const PoEntry* kept = merged.find(QString(), false, QStringLiteral("そのまま"));
    QVERIFY(kept && kept->translated() && kept->str == QStringLiteral("EN そのまま"));
    const PoEntry* changed
        = merged.find(QStringLiteral("ミナ"), true, QStringLiteral("変わる前だ"));
    // The near match carries the old translation over but marks it fuzzy, so that a translator
    // looks at it again; the former source text is kept in "previous" to show what changed.
    QVERIFY(changed && changed->fuzzy && changed->str == QStringLiteral("EN 変わる前"));
    QCOMPARE(changed->previous, QStringLiteral("変わる前"));
    const PoEntry* fresh = merged.find(QString(), false, QStringLiteral("新しい"));
    QVERIFY(fresh && fresh->str.isEmpty());
    // A message gone from the story is not deleted: it moves to the end of the file with its
    // translation.
    QVERIFY(merged.entries.back().obsolete);
    QCOMPARE(merged.entries.back().str, QStringLiteral("EN 消える"));
    QCOMPARE(msgfmt_problem(sandbox.folder() + QStringLiteral("/tl/en/n00.po")), QString());
}

void TestPoExport::what_cannot_be_exported_is_refused()
{
    Sandbox sandbox;
    for (int n = 0; n <= 5; ++n)
        sandbox.write_chapter(n, {QStringLiteral("9,0,,a")});
    // Empty, leading out of tl/, in capitals, or a single letter: each is turned down with status
    // 2, as is the missing folder below. Status 1, further down, means that the export ran but one
    // of its files had a problem.
    for (const char* lang : {"", "../x", "en/..", "EN", "e"})
        QCOMPARE(Po_export(sandbox.folder(), QLatin1String(lang)).status, 2);
    QCOMPARE(Po_export(sandbox.folder() + QStringLiteral("/none"), "en").status, 2);

    // A damaged translation is never merged over: the translator's text stays as it is.
    const QByteArray damaged = "msgid \"a\"\nmsgstr \"A\\q\"\n";
    sandbox.write_file(QStringLiteral("tl/en/n01.po"), damaged);
    const ExportResult result = Po_export(sandbox.folder(), QStringLiteral("en"));
    QCOMPARE(result.status, 1);
    QCOMPARE(result.problems,
        QStringList({QStringLiteral("tl/en/n01.po:2: bad escape \"\\q\""),
            QStringLiteral("tl/en/n01.po: not merged, so that nothing in it is lost; mend it and "
                           "export again")}));
    QString why;
    QCOMPARE(
        *File_read(File_native(sandbox.folder() + QStringLiteral("/tl/en/n01.po")), &why), damaged);
    // One damaged file does not stop the rest: n02.po is written, with the header and its single
    // message.
    QVERIFY(read_po(sandbox, QStringLiteral("n02.po")).entries.size() == 2);
}

void TestPoExport::a_check_reads_the_same_keys_in_parts_data()
{
    // The bytes are the only column. The expected keys are not listed but taken from
    // Po_chapter_entries, so a new row needs no more than a chapter.
    QTest::addColumn<QByteArray>("chapter");

    // Texts that come back far apart, so that the parts' borders fall between a text and its
    // repeats, and between a speaker and the next of the speaker's lines.
    QByteArray repeats;
    for (int i = 0; i < 60; ++i) {
        // Each seventh text is one of three that recur, the others are unique and two lines long.
        // 同じ話0 comes at i = 0, 21 and 42: as narration, spoken by ミナ, and as narration again, so
        // the third must fall back on the first and not on the second.
        const QString text = i % 7 == 0 ? QStringLiteral("同じ話%1").arg(i % 3)
                                        : QStringLiteral("話%1です。,二行め").arg(i);
        repeats += Cp932(i % 2 ? QStringLiteral("8,1,ミナ,%1\r\n").arg(text)
                               : QStringLiteral("9,0,,%1\r\n").arg(text));
        // Adds a line that is no message, which shifts the line numbers, and one of two hero texts
        // in turn, each repeated six times.
        if (i % 5 == 0)
            repeats += Cp932(QStringLiteral("E\r\n8,2,＠,＠の話%1\r\n").arg(i % 2));
    }
    QTest::newRow("repeats across the parts") << repeats;
    // The halves are measured in bytes, so the damaged line need not go in at a line end. The row
    // closes with a message whose speaker is damaged too.
    QTest::newRow("a damaged line among them") << repeats.left(repeats.size() / 2)
            + QByteArray("9,0,,\x85\x40!\r\n") + repeats.mid(repeats.size() / 2)
            + QByteArray("8,1,\x85\x40,\x85\x40!\r\n");
    QTest::newRow("lone CRs, LFs inside lines, no last line end")
        << Cp932(QStringLiteral("9,0,,一\r9,0,,二\n三\r\n\r\n9,0,,一\r8,1,ミナ,四\r"
                                "8,1,ミナ,一\r\n9,0,,一"));
    QTest::newRow("no line ends") << Cp932(QStringLiteral("9,0,,一\n9,0,,二\n"));
    QTest::newRow("no messages") << Cp932(QStringLiteral("E\r\n8\r\nC\r\n"));
    QTest::newRow("empty") << QByteArray();
}

void TestPoExport::a_check_reads_the_same_keys_in_parts()
{
    QFETCH(QByteArray, chapter);
    Sandbox sandbox;
    sandbox.write_file(QStringLiteral("dat/n00"), chapter);
    // The calls below take a chapter number and no folder, so the guard has to stay in scope until
    // both have read the sandbox's dat/n00.
    const AppFolderGuard folder(sandbox.folder());
    QString shown, problem;
    const auto entries = Po_chapter_entries(0, QStringLiteral("en"), &shown, &problem);
    QVERIFY(entries);
    QStringList wanted; // "context|id|first reference"
    // ChapterKeys holds one line number per key, so only the first of an entry's references can be
    // compared.
    for (const PoEntry& e : *entries)
        if (!e.is_header())
            wanted << QStringLiteral("%1|%2|%3")
                          .arg(e.has_context ? e.context : QStringLiteral("-"), e.id,
                              e.references.first());
    const auto described = [](const ChapterKeys& keys) {
        QStringList got;
        for (size_t i = 0; i < keys.keys.size(); ++i) {
            const PoKeyRef& key = keys.keys[i];
            got << QStringLiteral("%1|%2|%3:%4")
                       .arg(key.has_context ? key.context.toString() : QStringLiteral("-"),
                           key.id.toString(), keys.shown)
                       .arg(keys.lines[i]);
            // The index must lead from each key back to its own position. A missing key yields
            // size_t(-1), which equals no position, and the extra line then makes the comparison
            // fail with a readable reason.
            if (keys.at.value(key, size_t(-1)) != i)
                got << QStringLiteral("not found by its key");
        }
        return got;
    };
    const auto read = Po_chapter_keys(0, &shown, &problem);
    QVERIFY(read);
    QCOMPARE(described(*read), wanted);
    // One part is the plain case. Short rows and the empty one have fewer lines than parts, so
    // some parts get nothing to read.
    for (int parts = 1; parts <= 9; ++parts) {
        const ChapterKeys keys = Po_chapter_keys_of(chapter, shown, parts);
        QVERIFY2(described(keys) == wanted, qPrintable(QStringLiteral("%1 parts").arg(parts)));
        // Equal sizes rule out stray entries in the index, which the lookups by position would not
        // notice.
        QCOMPARE(qsizetype(keys.keys.size()), keys.at.size());
    }
}

// The Q_OBJECT class is defined in a .cpp, so its moc code has to be included after it; without
// that the program would not link.
QTEST_MAIN(TestPoExport)
#include "test_po_export.moc"

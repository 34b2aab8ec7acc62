// SPDX-License-Identifier: MIT
// A translation written back into chapter files of the original format: cut into the box's
// cells, code page 932, read back by the player's reader and by the checker.

#include "Testing.h"

#include "checker/Checker.h"
#include "checker/PoExport.h"
#include "checker/PoImport.h"
#include "player/Script.h"
#include "toolkit/ChapterFile.h"
#include "toolkit/Files.h"
#include "toolkit/Po.h"

#include <QDir>
#include <QTest>

// Checks the way back from a .po file to chapter files: Cells_wrap alone on a table, then
// Po_import as a whole. The round trip exports a small story, fills in English texts, imports them
// into a separate folder and reads the result with both the player's line parser and Check_folder.
// An export has to come before each import meant to succeed, since the translation is read from
// tl/<language>. The last slot makes sure that the source chapters are not overwritten.
class TestPoImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lines_are_cut_into_cells_data();
    void lines_are_cut_into_cells();
    void round_trip();
    void the_games_own_dat_is_refused();
};

void TestPoImport::lines_are_cut_into_cells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cells");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("fits") << QStringLiteral("one two") << 7 << QStringList{"one two"};
    // Seven characters do not fit six cells, so the line breaks at the space, which belongs to
    // neither part.
    QTest::newRow("wraps at the space")
        << QStringLiteral("one two") << 6 << QStringList{"one", "two"};
    QTest::newRow("a break is kept") << QStringLiteral("a\nb") << 6 << QStringList{"a", "b"};
    QTest::newRow("an empty line is kept")
        << QStringLiteral("a\n\nb") << 6 << QStringList{"a", "", "b"};
    // A word wider than the box is cut at each full line: abc, def, gh. "gh ij" would need five
    // cells, so "ij" starts a new line.
    QTest::newRow("a long word is cut")
        << QStringLiteral("abcdefgh ij") << 3 << QStringList{"abc", "def", "gh", "ij"};
    QTest::newRow("spaces at a break go")
        << QStringLiteral("ab   cd") << 3 << QStringList{"ab", "cd"};
    // "＠" takes as many cells as the name the name entry offers (here 3).
    QTest::newRow("the hero's name") << QStringLiteral("hi ＠!") << 5 << QStringList{"hi", "＠!"};
    // A full-width character counts as one cell, just as a Latin letter does, so four fit into
    // four cells.
    QTest::newRow("text without spaces")
        << QStringLiteral("あいうえおか") << 4 << QStringList{"あいうえ", "おか"};
}

void TestPoImport::lines_are_cut_into_cells()
{
    QFETCH(QString, text);
    QFETCH(int, cells);
    QFETCH(QStringList, lines);
    QCOMPARE(Cells_wrap(text, cells, 3), lines);
}

void TestPoImport::round_trip()
{
    Sandbox sandbox;
    const QByteArray odd = "3,1\r\n9,0,,\x85\x40\r\n"; // bad bytes: copied as they are
    sandbox.write_file(QStringLiteral("dat/n00"),
        Cp932(QStringLiteral("8,1,ミナ,こんにちは。,元気？\r\n9,0,,カフェ\r\n8,2,＠,＠だ。\r\n9,0,,"
                             "長い\r\n9,0,,そのまま\r\n"))
            + odd);
    for (int n = 1; n <= 5; ++n)
        sandbox.write_chapter(n, {QStringLiteral("E")});
    QCOMPARE(Po_export(sandbox.folder(), QStringLiteral("en")).status, 0);
    const QString po_path = sandbox.folder() + QStringLiteral("/tl/en/n00.po");
    PoFile po = Po_read(File_native(po_path), "n00.po");
    // Looked up by id alone, so "ミナ" fills the speaker entry. そのまま is left out on purpose of the
    // map and stays untranslated.
    const QHash<QString, QString> english{
        {QStringLiteral("ミナ"), QStringLiteral("Mina")},
        {QStringLiteral("こんにちは。\n元気？"),
            QStringLiteral("Hello, and welcome to the village at the edge of the forest. How are "
                           "you?")},
        {QStringLiteral("カフェ"), QStringLiteral("Café")}, // é has no code page 932 form
        {QStringLiteral("＠だ。"), QStringLiteral("I am ＠.")},
        {QStringLiteral("長い"), QStringList(5, QStringLiteral("long")).join(u'\n')},
    };
    // Ids that are not in the map keep their present str, which leaves the header whole.
    for (PoEntry& e : po.entries)
        e.str = english.value(e.id, e.str);
    QString why;
    QVERIFY(File_write_atomic(po_path, Po_write(po.entries), &why));

    const QString out = sandbox.folder() + QStringLiteral("/en/dat");
    const ImportResult result = Po_import(sandbox.folder(), QStringLiteral("en"), out);
    QCOMPARE(result.problems, QStringList());
    QCOMPARE(result.status, 0);
    QCOMPARE(result.output.mid(0, 3),
        QStringList({QStringLiteral("dat/n00:2: keeps its original text: \"é\" (U+00E9) has no "
                                    "code page 932 form"),
            QStringLiteral("dat/n00:4: needs 5 lines, the box shows 4"),
            out
                + QStringLiteral("/n00: 3 messages translated, 1 kept in the original, 1 "
                                 "overflowing")}));

    // The player's reader reads the lines back as the box will show them.
    const auto bytes = File_read(File_native(out + QStringLiteral("/n00")), &why);
    QVERIFY(bytes);
    ChapterFile file;
    file.open_bytes(*bytes);
    QStringList read;
    while (!file.at_end()) {
        // Lines that are no messages become "-", so the list below also proves that their place in
        // the chapter is kept.
        const ScriptLine line = Line_parse(file.read_line());
        read << (line.op == Op::Message || line.op == Op::Message_wait
                ? line.message.name + QLatin1Char('|') + line.message.lines.join(u'|')
                : QStringLiteral("-"));
    }
    // The comma of "Hello," is written full-width, since a plain one would separate fields. The
    // second line fills 34 cells; " at" on the first would have made 36. The text that is too long
    // is still written with all five lines.
    QCOMPARE(read,
        QStringList({QStringLiteral("Mina|Hello， and welcome to the village|at the edge of the "
                                    "forest. How are|you?"),
            QStringLiteral("|カフェ"), QStringLiteral("＠|I am ＠."),
            QStringLiteral("|long|long|long|long|long"), QStringLiteral("|そのまま"),
            QStringLiteral("-"), QStringLiteral("|\uFFFD")}));
    // The parsed text shows only U+FFFD for the damaged bytes; this proves that the bytes
    // themselves came through unchanged.
    QVERIFY(bytes->endsWith(odd));

    // And the checker reads it as a game's data: nothing the player would fail on.
    Sandbox other;
    for (int n = 0; n <= 5; ++n) {
        const auto chapter = File_read(File_native(out + QStringLiteral("/n0%1").arg(n)), &why);
        QVERIFY(chapter);
        other.write_file(QStringLiteral("dat/n0%1").arg(n), *chapter);
    }
    other.write_file(QStringLiteral("img/back01"), QByteArray());
    const CheckResult check = Check_folder(other.folder());
    QStringList errors;
    // Warnings do not count, and errors that name the empty img/back01 are set aside. What remains
    // must be the damaged line, the seventh after five messages and "3,1".
    for (const CheckFinding& f : check.findings)
        if (f.error && !f.text.contains(QLatin1String("img/back01")))
            errors << f.text;
    QCOMPARE(errors,
        QStringList{QStringLiteral("dat/n00:7: bytes that are not code page 932 (shown as \uFFFD): "
                                   "\"9,0,,\uFFFD\"")});
}

void TestPoImport::the_games_own_dat_is_refused()
{
    Sandbox sandbox;
    for (int n = 0; n <= 5; ++n)
        sandbox.write_chapter(n, {QStringLiteral("9,0,,あ")});
    // With a translation in place, the refusals in the loop can only be due to the output folder.
    QCOMPARE(Po_export(sandbox.folder(), QStringLiteral("en")).status, 0);
    QString why;
    const QByteArray before = *File_read(File_native(sandbox.folder() + "/dat/n00"), &why);
    // Three spellings of the same folder. Comparing the paths as plain strings would miss the last
    // two.
    for (const QString& out :
        {QStringLiteral("/dat"), QStringLiteral("/dat/"), QStringLiteral("/tl/../dat")}) {
        const ImportResult result
            = Po_import(sandbox.folder(), QStringLiteral("en"), sandbox.folder() + out);
        QCOMPARE(result.status, 2);
    }
    QCOMPARE(*File_read(File_native(sandbox.folder() + "/dat/n00"), &why), before);
    // Here the output folder is acceptable, but "de" was never exported, so there is no
    // translation to import.
    QCOMPARE(Po_import(sandbox.folder(), QStringLiteral("de"), sandbox.folder() + "/x").status, 2);
}

QTEST_MAIN(TestPoImport)
#include "test_po_import.moc"

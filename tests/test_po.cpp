// SPDX-License-Identifier: MIT
// Translation files: what a PO file holds read back as it was written, damaged files losing
// only their damaged entries, and new exports merged over old translations.

#include "Testing.h"

#include "toolkit/Files.h"
#include "toolkit/Po.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// Checks the PO reader, writer and merge from three sides. Entries built by the helpers below go
// through Po_write and back through Po_parse. Hand-made bytes with known damage go straight to the
// parser, whose surviving ids and exact messages are compared. Two lists of entries go through
// Po_merge, and the outcome is compared entry by entry. Where msgfmt is installed, written output
// must also pass it, so a mistake shared by writer and reader does not go unnoticed. The class
// holds no state, so the tests can run in any order.
class TestPo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs a slot with its table by name: the one ending in _data runs first, then the
    // test runs once for each row. Renaming one without the other breaks the pair.
    void entries_read_back_as_written_data();
    void entries_read_back_as_written();
    void damaged_files_lose_only_their_damaged_entries_data();
    void damaged_files_lose_only_their_damaged_entries();
    void files_that_cannot_be_read_give_one_problem();
    void a_file_read_in_parts_reads_as_one();
    void merge_keeps_translations_as_msgmerge_does();
};

namespace {

PoEntry entry(const QString& id, const QString& str, const QString& context = QString(),
    bool has_context = false)
{
    PoEntry e;
    e.id = id;
    e.str = str;
    e.context = context;
    // A non-empty context implies the flag. It needs passing only for an empty context, since PO
    // treats an entry with msgctxt "" as different from one with no msgctxt at all.
    e.has_context = has_context || !context.isEmpty();
    return e;
}

// The entry with the empty id is the PO header. Its fields are the lines of its translation, each
// ended by a real line break. The plural rule declares two forms, which the plural row of the
// round trip must match.
PoEntry header(const QString& language = QStringLiteral("en"))
{
    return entry(QString(),
        QStringLiteral("Language: %1\nMIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\n"
                       "Content-Transfer-Encoding: 8bit\nPlural-Forms: nplurals=2; plural=(n != "
                       "1);\n")
            .arg(language));
}

// msgfmt's own verdict on `bytes`; empty when it passes, or when gettext is not installed.
QString msgfmt_problem(const QByteArray& bytes)
{
    // Without gettext the path is empty and the function reports no problem, so these tests still
    // pass on such a machine, only with one check fewer.
    const QString msgfmt = QStandardPaths::findExecutable(QStringLiteral("msgfmt"));
    if (msgfmt.isEmpty())
        return {};
    // Removed with the file in it when the function returns, so it has to outlive the run of
    // msgfmt.
    QTemporaryDir dir;
    const QByteArray path = File_write(dir, "x.po", bytes);
    QProcess p;
    // With -c msgfmt also checks the header and the format strings; the compiled catalogue goes to
    // /dev/null because only the verdict matters.
    p.start(msgfmt,
        {QStringLiteral("-c"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
            QString::fromLocal8Bit(path)});
    p.waitForFinished(30000);
    // Both are needed: the exit code means nothing when the process crashed.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return {};
    return QString::fromUtf8(p.readAllStandardError());
}

} // namespace

void TestPo::entries_read_back_as_written_data()
{
    QTest::addColumn<PoEntry>("e");
    PoEntry plain = entry(QStringLiteral("こんにちは"), QStringLiteral("Hello"));
    plain.references = QStringList{QStringLiteral("dat/n00:12"), QStringLiteral("dat/n00:40")};
    plain.extracted = QStringLiteral("speaker: none\nbox: 4 lines");
    QTest::newRow("references and extracted comments") << plain;
    QTest::newRow("context") << entry(
        QStringLiteral("＠、起きて"), QStringLiteral("＠, wake up"), QStringLiteral("美咲"));
    // Differs from an entry without context only by the flag, so writing msgctxt just for
    // non-empty contexts would fail here.
    QTest::newRow("empty context")
        << entry(QStringLiteral("a"), QStringLiteral("b"), QString(), true);
    QTest::newRow("multi-line") << entry(
        QStringLiteral("一行目\n二行目\n"), QStringLiteral("line one\nline two\n"));
    // The id holds a real tab, quotes, a backslash, a carriage return and a control character. The
    // translation begins with a backslash and the letter n, two characters that must not come back
    // as one line break.
    QTest::newRow("escapes") << entry(QStringLiteral("tab\there \"q\" back\\slash\rcr\x01"),
        QStringLiteral("\\n is not a break"));
    PoEntry fuzzy = entry(QStringLiteral("new"), QStringLiteral("old translation"));
    // The fuzzy mark has its own field: flags holds only no-wrap here, and must come back without
    // "fuzzy" added to it. The comment's final line break must survive too.
    fuzzy.fuzzy = true;
    fuzzy.previous = QStringLiteral("old\nsource");
    fuzzy.flags << QStringLiteral("no-wrap");
    fuzzy.comments = QStringLiteral("checked with the editor\n");
    QTest::newRow("fuzzy with previous, flags, comments") << fuzzy;
    // The id spans two lines, so its continuation lines need the obsolete prefix as well.
    PoEntry obsolete
        = entry(QStringLiteral("gone\nnow"), QStringLiteral("kept"), QStringLiteral("c"));
    obsolete.obsolete = true;
    QTest::newRow("obsolete") << obsolete;
    QTest::newRow("untranslated") << entry(QStringLiteral("まだ"), QString());
    // U+FFFD is a valid character with its own UTF-8 bytes. A reader that decodes first and then
    // takes this character as the sign of bad bytes would wrongly refuse the entry.
    QTest::newRow("replacement character") << entry(QStringLiteral("bad \uFFFD byte"), QString());
    // The first form is in str and the others are in plural_strs: msgstr[0] is "%n Datei" and
    // msgstr[1] is "%n Dateien", the two forms the header promises.
    PoEntry plural = entry(QStringLiteral("%n file"), QStringLiteral("%n Datei"));
    plural.plural = QStringLiteral("%n files");
    plural.plural_strs << QStringLiteral("%n Dateien");
    QTest::newRow("plural") << plural;
}

void TestPo::entries_read_back_as_written()
{
    QFETCH(PoEntry, e);
    // Neighbours on both sides show that the entry under test neither swallows the next one nor
    // spoils the header.
    const std::vector<PoEntry> written{header(), e, entry(QStringLiteral("after"), QString())};
    const QByteArray bytes = Po_write(written);
    QCOMPARE(msgfmt_problem(bytes), QString());

    const PoFile read = Po_parse(bytes, QStringLiteral("x.po"));
    QCOMPARE(read.problems, QStringList());
    QCOMPARE(read.entries.size(), size_t(3));
    QCOMPARE(Po_header_field(read.header, QStringLiteral("Language")), QStringLiteral("en"));
    // An obsolete entry comes after all live ones, so "after" then takes index 1 and the tested
    // entry index 2.
    const PoEntry& got = e.obsolete ? read.entries[2] : read.entries[1];
    QCOMPARE(got.id, e.id);
    QCOMPARE(got.str, e.str);
    QCOMPARE(got.context, e.context);
    QCOMPARE(got.has_context, e.has_context);
    QCOMPARE(got.fuzzy, e.fuzzy);
    QCOMPARE(got.obsolete, e.obsolete);
    QCOMPARE(got.references, e.references);
    QCOMPARE(got.extracted, e.extracted);
    QCOMPARE(got.comments, e.comments);
    QCOMPARE(got.previous, e.previous);
    QCOMPARE(got.flags, e.flags);
    QCOMPARE(got.plural, e.plural);
    QCOMPARE(got.plural_strs, e.plural_strs);
    // The line numbers point at the file's own lines.
    const QList<QByteArray> lines = bytes.split('\n');
    // Line numbers count from 1 and the list from 0. The check is for containing the keyword, not
    // starting with it, because obsolete lines begin with "#~".
    QVERIFY(lines[got.str_line - 1].contains("msgstr"));
    // An entry's line is that of its first keyword, msgctxt if it has one, not that of the
    // comments above it.
    QVERIFY(lines[got.line - 1].contains(e.has_context ? "msgctxt" : "msgid"));
}

// Each row gives the bytes, the ids that must survive and the exact messages. A damaged entry
// gives one message, however many of its lines follow the damage.
void TestPo::damaged_files_lose_only_their_damaged_entries_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("ids"); // the entries read, in order
    QTest::addColumn<QStringList>("problems");
    const QByteArray good = "msgid \"one\"\nmsgstr \"1\"\n\n";
    // The leading line break makes a blank line after the damage. That "three" is read shows the
    // parser finds its footing again.
    const QByteArray last = "\nmsgid \"three\"\nmsgstr \"3\"\n";
    const QStringList both{QStringLiteral("one"), QStringLiteral("three")};
    QTest::newRow("bad escape") << good + "msgid \"t\\qwo\"\nmsgstr \"2\"\n" + last << both
                                << QStringList{QStringLiteral("x.po:4: bad escape \"\\q\"")};
    QTest::newRow("unterminated string") << good + "msgid \"two\nmsgstr \"2\"\n"
            + last << both << QStringList{QStringLiteral("x.po:4: the string is not closed")};
    QTest::newRow("not UTF-8") << good + "msgid \"two\"\nmsgstr \"\xff\xfe\"\n" + last << both
                               << QStringList{QStringLiteral("x.po:5: bytes that are not UTF-8")};
    QTest::newRow("not a PO line") << good + "msgid \"two\"\nhello there\nmsgstr \"2\"\n"
            + last << both << QStringList{QStringLiteral("x.po:5: not a PO line: \"hello there\"")};
    QTest::newRow("msgstr without msgid") << good + "msgstr \"2\"\n"
            + last << both << QStringList{QStringLiteral("x.po:4: msgstr out of place")};
    // Only one entry with this id remains, and the message names the line of the second, not of
    // the first.
    QTest::newRow("duplicate") << good + "msgid \"one\"\nmsgstr \"again\"\n" + last << both
                               << QStringList{QStringLiteral("x.po:4: a second entry for \"one\"")};
    QTest::newRow("cut short in the id")
        << good + "msgid \"tw" << QStringList{QStringLiteral("one")}
        << QStringList{QStringLiteral("x.po:4: the string is not closed")};
    QTest::newRow("cut short before msgstr")
        << good + "msgctxt \"c\"\nmsgid \"two\"\n"
        << QStringList{QStringLiteral("one")}
        << QStringList{QStringLiteral("x.po:5: the file ends inside an entry")};
    QTest::newRow("NUL escape") << good + "msgid \"a\\0b\"\nmsgstr \"\"\n" + last << both
                                << QStringList{QStringLiteral("x.po:4: bad escape \"\\0\"")};
    // A foreign charset is reported but drops nothing: the header, with its empty id, and "one"
    // are both still read.
    QTest::newRow("charset") << QByteArray("msgid \"\"\nmsgstr \"Content-Type: text/plain; "
                                           "charset=Shift_JIS\\n\"\n\n")
            + good << QStringList{QString(), QStringLiteral("one")}
                             << QStringList{QStringLiteral(
                                    "x.po:1: the charset is Shift_JIS; nemori reads PO files in "
                                    "UTF-8 (msgconv --to-code=UTF-8 converts one)")};
    // Neither the byte order mark nor the carriage returns count as damage, so no problem is
    // expected.
    QTest::newRow("BOM and CR LF") << QByteArray("\xEF\xBB\xBFmsgid \"one\"\r\nmsgstr \"1\"\r\n")
                                   << QStringList{QStringLiteral("one")} << QStringList();
    // Found by fuzz_po: bad bytes on the line that begins an entry spoil that entry too.
    QTest::newRow("not UTF-8 where an entry begins") << good + "msgid \"t\xffwo\"\nmsgstr \"2\"\n"
            + last << both << QStringList{QStringLiteral("x.po:4: bytes that are not UTF-8")};
    // The length is given because the literal holds a NUL, at which the plain constructor would
    // stop. The first line is 12 bytes and the second 10, making 22.
    QTest::newRow("a NUL byte") << good + QByteArray("msgid \"a\0b\"\nmsgstr \"\"\n", 22)
            + last << both << QStringList{QStringLiteral("x.po:4: a NUL character in a string")};
    // Found by fuzz_po: an entry with plural forms at the very end was lost.
    QTest::newRow("plural forms at the end")
        << QByteArray("msgid \"one\"\nmsgid_plural \"ones\"\nmsgstr[0] \"1\"\nmsgstr[1] \"n\"")
        << QStringList{QStringLiteral("one")} << QStringList();
    // Comments a reader does not keep are still read for what they do to the entry.
    QTest::newRow("not UTF-8 in a comment") << good + "#. b\xff \nmsgid \"two\"\nmsgstr \"2\"\n"
            + last << both << QStringList{QStringLiteral("x.po:4: bytes that are not UTF-8")};
    QTest::newRow("a reference inside an entry")
        << good + "msgid \"two\"\n#: dat/n00:1\nmsgstr \"2\"\n" + last << both
        << QStringList{QStringLiteral("x.po:5: a comment inside an entry")};
    // A msgctxt after a finished msgstr is enough to begin the next entry; blank lines are not
    // required.
    QTest::newRow("no blank lines between entries")
        << QByteArray("msgid \"one\"\nmsgstr \"1\"\nmsgctxt \"c\"\nmsgid \"three\"\nmsgstr \"3\"\n")
        << both << QStringList();
}

void TestPo::damaged_files_lose_only_their_damaged_entries()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, ids);
    QFETCH(QStringList, problems);
    // A reader that keeps only the strings loses and reports the same.
    for (const PoKeep keep : {PoKeep::Everything, PoKeep::Strings}) {
        const PoFile file = Po_parse(bytes, QStringLiteral("x.po"), keep);
        QStringList got;
        for (const PoEntry& e : file.entries)
            got << e.id;
        QCOMPARE(got, ids);
        QCOMPARE(file.problems, problems);
        // These files have few problems, so the total equals the length of the list. The two part
        // only once the list is full.
        QCOMPARE(file.problem_count, qint64(problems.size()));
    }
}

// Reads the same bytes once in one part, as the reference, and then in several, comparing
// everything a split could upset: order, repeats, line numbers and the count of problems.
void TestPo::a_file_read_in_parts_reads_as_one()
{
    // Damage of every kind, entries that repeat ones far earlier (in another part), obsolete
    // ones, CR LF blank lines, and more problems than are kept.
    QByteArray bytes = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    for (int i = 0; i < 1200; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The first matching case wins: turn 38 satisfies both this test and the next, and gives a
        // bad escape.
        if (i % 7 == 3)
            bytes += "msgid \"bad " + n + "\\q\"\nmsgstr \"x\"\n";
        else if (i % 11 == 5)
            bytes += "msgctxt \"c\"\nmsgid \"entry " + QByteArray::number(i / 3)
                + "\"\nmsgstr \"again\"\n";
        else if (i % 13 == 6)
            bytes += "#~ msgctxt \"c\"\n#~ msgid \"entry " + QByteArray::number(i / 5)
                + "\"\n#~ msgstr \"old\"\n";
        else if (i % 17 == 8)
            bytes += "#. a note \xff\nmsgid \"bytes " + n + "\"\nmsgstr \"x\"\n";
        else
            bytes += "#: dat/n00:" + n + "\nmsgctxt \"c\"\nmsgid \"entry " + n + "\"\nmsgstr \"e "
                + n + "\"\n";
        // Turns 0, 5, 10 and so on end with a CR LF blank line, so a search for places to split
        // meets both kinds.
        bytes += i % 5 ? "\n" : "\r\n";
    }
    for (const PoKeep keep : {PoKeep::Everything, PoKeep::Strings}) {
        const PoFile whole = Po_parse_in_parts(bytes, QStringLiteral("x.po"), keep, 1);
        // Guards the test itself: with too few problems the limit on kept messages would never be
        // reached, and the comparisons below would prove less.
        QVERIFY(whole.problem_count > Po_problems_kept);
        // Likewise makes sure that repeats are among the messages kept, not only among those
        // counted.
        QVERIFY(whole.problems.filter(QStringLiteral("a second entry")).size() > 10);
        for (const int parts : {2, 3, 4, 5, 8}) {
            const PoFile read = Po_parse_in_parts(bytes, QStringLiteral("x.po"), keep, parts);
            QCOMPARE(read.problems, whole.problems);
            QCOMPARE(read.problem_count, whole.problem_count);
            QCOMPARE(read.header, whole.header);
            QCOMPARE(read.entries.size(), whole.entries.size());
            for (size_t i = 0; i < whole.entries.size(); ++i) {
                const PoEntry& a = whole.entries[i];
                const PoEntry& b = read.entries[i];
                QCOMPARE(b.id, a.id);
                QCOMPARE(b.has_context, a.has_context);
                QCOMPARE(b.str, a.str);
                QCOMPARE(b.obsolete, a.obsolete);
                // Lines are counted from the start of the file, so a later part must add the lines
                // of the parts before it.
                QCOMPARE(b.line, a.line);
                QCOMPARE(b.str_line, a.str_line);
                QCOMPARE(b.references, a.references);
            }
        }
    }
}

void TestPo::files_that_cannot_be_read_give_one_problem()
{
    QTemporaryDir dir;
    // One byte over the limit, the smallest size that must be refused.
    QByteArray big(Po_size_limit + 1, '#');
    const QByteArray large = File_write(dir, "large.po", big);
    big.clear();
    const PoFile missing
        = Po_read(dir.filePath(QStringLiteral("none.po")).toLocal8Bit(), "none.po");
    const PoFile folder = Po_read(dir.path().toLocal8Bit(), QStringLiteral("tl"));
    const PoFile huge = Po_read(large, QStringLiteral("large.po"));
    // This device never ends and has no useful size, so reading it to the end would never return.
    const PoFile device = Po_read("/dev/zero", QStringLiteral("zero.po"));
    for (const PoFile* f : {&missing, &folder, &huge, &device}) {
        QVERIFY(f->entries.empty());
        QCOMPARE(f->problems.size(), 1);
    }
    // The message begins with the name passed for display, not with the path in the temporary
    // folder.
    QVERIFY(huge.problems[0].startsWith(QStringLiteral("large.po: ")));

    // Past the ones kept, the problems of a file are counted.
    QByteArray many;
    // Each turn adds one entry with one bad escape, so the total is exactly 20 more than the list
    // keeps.
    for (int i = 0; i < Po_problems_kept + 20; ++i)
        many += "msgid \"\\q\"\nmsgstr \"\"\n\n";
    const PoFile damaged = Po_parse(many, QStringLiteral("many.po"));
    QCOMPARE(damaged.problems.size(), Po_problems_kept);
    QCOMPARE(damaged.problem_count, qint64(Po_problems_kept + 20));
}

void TestPo::merge_keeps_translations_as_msgmerge_does()
{
    // Takes the entry by value, so the reference is added to a copy.
    const auto at = [](PoEntry e, const QString& reference) {
        e.references << reference;
        return e;
    };
    PoEntry fuzzy_old = at(entry(QStringLiteral("kept fuzzy"), QStringLiteral("KF")), "dat/n00:5");
    fuzzy_old.fuzzy = true;
    PoEntry commented = at(entry(QStringLiteral("same"), QStringLiteral("SAME")), "dat/n00:1");
    commented.comments = QStringLiteral("mine");
    // The old translations. "never translated" has nothing worth keeping, so it is missing from
    // the result instead of turning obsolete.
    const std::vector<PoEntry> existing{header(QStringLiteral("de")), commented,
        at(entry(QStringLiteral("moved text"), QStringLiteral("MOVED")), "dat/n00:2"),
        at(entry(QStringLiteral("The quick brown fox jumps."), QStringLiteral("FOX")), "dat/n00:3"),
        at(entry(QStringLiteral("removed"), QStringLiteral("GONE")), "dat/n00:4"), fuzzy_old,
        at(entry(QStringLiteral("never translated"), QString()), "dat/n00:6"),
        at(entry(QStringLiteral("美咲"), QStringLiteral("Misaki"), QStringLiteral("speaker")),
            "dat/n00:7")};
    // The new export, all untranslated. "the text changed here" has the same reference as the old
    // "moved text", which shows that a shared place alone carries no translation over.
    const std::vector<PoEntry> fresh{header(QStringLiteral("en")),
        at(entry(QStringLiteral("same"), QString()), "dat/n00:10"),
        at(entry(QStringLiteral("the text changed here"), QString()), "dat/n00:2"),
        at(entry(QStringLiteral("The quick brown fox jumped."), QString()), "dat/n00:30"),
        at(entry(QStringLiteral("kept fuzzy"), QString()), "dat/n00:5"),
        at(entry(QStringLiteral("美咲"), QString(), QStringLiteral("speaker")), "dat/n00:7"),
        at(entry(QStringLiteral("brand new"), QString()), "dat/n00:8")};
    const std::vector<PoEntry> merged = Po_merge(existing, fresh);
    QCOMPARE(msgfmt_problem(Po_write(merged)), QString());

    struct Want {
        QString id;
        QString str;
        bool fuzzy;
        bool obsolete;
        QString previous;
    };
    // Seven entries in the order of the new export, then the two obsolete ones in their old order.
    // The old fox entry does not turn obsolete, because its translation went to the changed
    // sentence, marked fuzzy with the old source kept as previous. "kept fuzzy" matches exactly,
    // so it stays fuzzy but has no previous.
    const std::vector<Want> want{
        {QString(), header(QStringLiteral("de")).str, false, false, {}}, // the old header stays
        {QStringLiteral("same"), QStringLiteral("SAME"), false, false, {}},
        {QStringLiteral("the text changed here"), QString(), false, false, {}}, // not alike
        {QStringLiteral("The quick brown fox jumped."), QStringLiteral("FOX"), true, false,
            QStringLiteral("The quick brown fox jumps.")}, // by its likeness
        {QStringLiteral("kept fuzzy"), QStringLiteral("KF"), true, false, {}},
        {QStringLiteral("美咲"), QStringLiteral("Misaki"), false, false, {}},
        {QStringLiteral("brand new"), QString(), false, false, {}},
        {QStringLiteral("moved text"), QStringLiteral("MOVED"), false, true, {}},
        {QStringLiteral("removed"), QStringLiteral("GONE"), false, true, {}},
    };
    QCOMPARE(merged.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const PoEntry& e = merged[i];
        QCOMPARE(e.id, want[i].id);
        QCOMPARE(e.str, want[i].str);
        QCOMPARE(e.fuzzy, want[i].fuzzy);
        QCOMPARE(e.obsolete, want[i].obsolete);
        QCOMPARE(e.previous, want[i].previous);
    }
    // The references and comments are the new export's; the translator's comment stays.
    QCOMPARE(merged[1].references, QStringList{QStringLiteral("dat/n00:10")});
    QCOMPARE(merged[1].comments, QStringLiteral("mine"));
    // Index 8 is "removed": an obsolete entry drops its old reference, dat/n00:4, since the text
    // is no longer found there.
    QVERIFY(merged[8].references.isEmpty());
    // Merging the result again changes nothing.
    QCOMPARE(Po_write(Po_merge(merged, fresh)), Po_write(merged));
}

// Supplies main. The moc output is included after it because a class with Q_OBJECT declared in a
// source file needs its generated code in the same file.
QTEST_MAIN(TestPo)
#include "test_po.moc"

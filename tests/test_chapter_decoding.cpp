// SPDX-License-Identifier: MIT
// A clean chapter decoded in one go, by the converter or, when large, by the lookup table, reads
// exactly as line-by-line decoding would; anything else falls back to it. Lines end at CR LF or
// a lone CR, and only a file without a CR is one whose lines end in LF.

#include "Testing.h"

#include "toolkit/ChapterFile.h"
#include "toolkit/Text.h"

#include <QTest>

// Each test holds a fast or stateful decoding path against a simpler reference. Whole-buffer
// decoding is compared with Cp932_decode on the same bytes, and ChapterFile's lines with a small
// splitter written into the test or with literal expected lines. The inputs come mostly from row
// tables, and long_prefix() pads some of them past a megabyte so that the same bytes are tried at
// both sizes.
class TestChapterDecoding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs a slot with its rows by name: the _data slot fills the table, then the slot of
    // the same name runs once per row. Rename both together.
    void whole_decoding_matches_careful_decoding_data();
    void whole_decoding_matches_careful_decoding();
    void a_bad_line_leaves_later_decoding_clean();
    void long_chapter_reads_as_line_by_line_data();
    void long_chapter_reads_as_line_by_line();
    void line_ends_data();
    void line_ends();
};

namespace {

// Over a megabyte of clean lines, so the lookup table decodes.
QByteArray long_prefix()
{
    // The line is 42 bytes in code page 932 plus CR LF, so 44. 1048576 / 44 gives 23831, and the
    // added 1 makes 23832 copies, or 1048608 bytes; without it the rounding down would leave the
    // result short of a megabyte.
    QByteArray line = Cp932(QStringLiteral("8,1,ミナ,おばあちゃん、ただいま！,ｶﾀｶﾅ ～\\")) + "\r\n";
    return line.repeated((qsizetype(1) << 20) / line.size() + 1);
}

} // namespace

void TestChapterDecoding::whole_decoding_matches_careful_decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("clean");
    // Lengths are given explicitly because a NUL would otherwise end the array: "a\0b" must stay 3
    // bytes. Keep each length in step with its literal when editing a row.
    const struct {
        const char* name;
        QByteArray bytes;
        bool clean;
    } cases[] = {
        {"text", Cp932(QStringLiteral("8,1,ミナ,スープ、温めてくるね！\r\n3,1")), true},
        {"Microsoft's mapping", QByteArray("\x5c\x81\x60\x87\x40\xed\x40\xfa\x40", 9), true},
        {"half-width katakana", QByteArray("\xb1\xdf\xa1", 3), true},
        {"empty", QByteArray(), true},
        {"NUL", QByteArray("a\0b", 3), true},
        {"byte not in the code page", QByteArray("ok\xff", 3), false},
        {"0x80", QByteArray("\x80", 1), false},
        {"0xA0", QByteArray("\xa0", 1), false},
        {"0xFD", QByteArray("\xfd", 1), false},
        {"control 0x1A", QByteArray("a\x1a", 2), false},
        {"control 0x1C", QByteArray("a\x1c", 2), false},
        {"control 0x7F", QByteArray("a\x7f", 2), false},
        {"lead byte cut by a line end", QByteArray("a\x82\r\nb", 5), false},
        {"lead byte cut by the end", QByteArray("ab\x82", 3), false},
        {"trail byte too low", QByteArray("\x82\x20", 2), false},
        {"trail byte 0x7F", QByteArray("\x82\x7f", 2), false},
        {"unassigned pair", QByteArray("\x85\x40", 2), false},
    };
    for (const auto& c : cases) {
        QTest::addRow("%s", c.name) << c.bytes << c.clean;
        // The prefix ends in CR LF, so the case's bytes start a new line at the very end of the
        // data, where a fault is met only after a megabyte of clean text.
        QTest::addRow("%s, long", c.name) << long_prefix() + c.bytes << c.clean;
    }
}

void TestChapterDecoding::whole_decoding_matches_careful_decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, clean);
    const std::optional<QString> whole = Cp932_decode_clean(bytes);
    // An unclean input must give no value at all, not a partly decoded string.
    QCOMPARE(whole.has_value(), clean);
    if (clean) {
        const Decoded careful = Cp932_decode(bytes);
        QVERIFY(!careful.invalid);
        QCOMPARE(*whole, careful.text);
    }
}

void TestChapterDecoding::a_bad_line_leaves_later_decoding_clean()
{
    // The converter is reused from call to call: its error must not outlive the call.
    QVERIFY(Cp932_decode(QByteArray("\x85\x40", 2)).invalid);
    QVERIFY(!Cp932_decode_clean(QByteArray("\x82\x20", 2)));
    // A valid pair right after two failures: an error or a held lead byte left over from them
    // would spoil this result.
    const Decoded next = Cp932_decode(QByteArray("\x82\xa0", 2));
    QVERIFY(!next.invalid);
    QCOMPARE(next.text, QStringLiteral("あ"));
    // value_or turns a missing result into a failed comparison instead of dereferencing an empty
    // optional.
    QCOMPARE(
        Cp932_decode_clean(QByteArray("\x82\xa0", 2)).value_or(QString()), QStringLiteral("あ"));
}

void TestChapterDecoding::long_chapter_reads_as_line_by_line_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("clean") << QByteArray("9,0,,end\r\n");
    QTest::newRow("a bad byte") << QByteArray("8,1,\xff\r\nok\r\n");
    // This tail gives four lines: "a", "b", an empty one and "c".
    QTest::newRow("a lone CR and no final end") << QByteArray("a\rb\r\n\r\nc");
    QTest::newRow("control bytes") << QByteArray("ok\x1c\x7f\r\n");
}

void TestChapterDecoding::long_chapter_reads_as_line_by_line()
{
    QFETCH(QByteArray, tail);
    const QByteArray bytes = long_prefix() + tail;
    QStringList expected;
    QList<bool> invalid;
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype end = bytes.indexOf('\r', at);
        // With no CR left, the rest of the bytes is the last line.
        if (end < 0)
            end = bytes.size();
        const Decoded line = Cp932_decode(QByteArrayView(bytes).sliced(at, end - at));
        expected << line.text;
        invalid << line.invalid;
        // Steps over CR LF as 2 bytes and a lone CR as 1. The size check comes first so that a CR
        // in the last byte reads nothing past the end. After an unended last line, at becomes size
        // + 1, which also stops the loop.
        at = end + (end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }

    ChapterFile file;
    file.open_bytes(bytes);
    QStringList read;
    QList<bool> read_invalid;
    while (!file.at_end()) {
        read << file.read_line();
        // Asked after each read, since the flag belongs to the line just read; a bad line must not
        // mark the next one.
        read_invalid << file.line_invalid();
    }
    // Compared first, so a wrong line count is reported before any difference in content.
    QCOMPARE(read.size(), expected.size());
    QCOMPARE(read, expected);
    QCOMPARE(read_invalid, invalid);
    QCOMPARE(file.line_number(), int(expected.size()));
}

void TestChapterDecoding::line_ends_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("lf_only");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"} << false;
    QTest::newRow("lone CR") << QByteArray("a\rb") << QStringList{"a", "b"} << false;
    QTest::newRow("LF only: one long line")
        << QByteArray("a\nb\n") << QStringList{"a\nb\n"} << true;
    // A stray LF inside a line of a CR LF file is a character of that line, no line end.
    QTest::newRow("CR LF with a stray LF inside a line")
        << QByteArray("8,1,a,x\ny\r\n3,1\r\n") << QStringList{"8,1,a,x\ny", "3,1"} << false;
    // One CR is enough to make LF an ordinary character throughout, even the last byte, so the
    // second line is "c\n".
    QTest::newRow("one CR among LF ends")
        << QByteArray("a\nb\rc\n") << QStringList{"a\nb", "c\n"} << false;
    QTest::newRow("LF only, not code page 932")
        << QByteArray("a\x85\x40\nb\n") << QStringList{"a\uFFFD\nb\n"} << true;
    QTest::newRow("no line end at all") << QByteArray("a") << QStringList{"a"} << false;
    // Empty input has no lines, not one empty line.
    QTest::newRow("empty") << QByteArray() << QStringList{} << false;
}

void TestChapterDecoding::line_ends()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(bool, lf_only);
    ChapterFile file;
    file.open_bytes(bytes);
    // Checked before any read: the answer must be known from opening alone.
    QCOMPARE(file.lf_only(), lf_only);
    QStringList read;
    while (!file.at_end())
        read << file.read_line();
    QCOMPARE(read, lines);
    file.close();
    QVERIFY(!file.lf_only());
    // Skipping to a line ends it where reading does, decoded whole or line by line.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Reopening the same object must start again at the first line with the count at 0.
        file.open_bytes(bytes);
        for (qsizetype skipped = 0; skipped < i; ++skipped)
            file.skip_line();
        QCOMPARE(file.line_number(), int(i));
        QCOMPARE(file.read_line(), lines[i]);
    }
    file.open_bytes(bytes);
    // Skips once more than there are lines. For "a\r\nb\r\n" that is 3 skips, yet the line number
    // must stay 2.
    for (qsizetype i = 0; i <= lines.size(); ++i)
        file.skip_line();
    QVERIFY(file.at_end());
    QCOMPARE(file.line_number(), int(lines.size()));
}

QTEST_MAIN(TestChapterDecoding)
#include "test_chapter_decoding.moc"

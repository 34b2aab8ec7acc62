// SPDX-License-Identifier: MIT
// Text as the game's files hold it: chapter lines and their ends, code page 932 both ways,
// numbers as the scripts write them.

#include "Testing.h"

#include "toolkit/ChapterFile.h"
#include "toolkit/Text.h"

#include <QTest>

#include <cstdint>
#include <optional>

// Checks decoding, line splitting and number parsing on literal bytes and strings. Qt Test calls
// each method that has a `_data` partner once per row of the table that partner fills, and the
// method fetches the columns by name, so names and types must agree between the two. Line and
// bad-byte cases go through one ChapterFile, opened on bytes in memory and read line by line; the
// others call the conversion functions directly and compare what they return.
class TestText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void line_ends_data();
    void line_ends();
    void code_page_932();
    void invalid_bytes_become_replacement_characters();
    void numbers_data();
    void numbers();
    void nn();
};

void TestText::line_ends_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("lone CR") << QByteArray("a\rb") << QStringList{"a", "b"};
    QTest::newRow("no final end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    // The ends here are CR LF, CR LF, a lone CR and a final CR LF. The second and third each close
    // an empty line; the last closes "b" and starts nothing after it.
    QTest::newRow("empty lines kept")
        << QByteArray("a\r\n\r\n\rb\r\n") << QStringList{"a", "", "", "b"};
    QTest::newRow("LF alone is no line end") << QByteArray("a\nb\r\n") << QStringList{"a\nb"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    // The explicit lengths, 5 bytes and 3 characters, carry the data past the NUL, where a plain C
    // string would end.
    QTest::newRow("NUL kept") << QByteArray("a\0b\r\n", 5)
                              << QStringList{QString::fromLatin1("a\0b", 3)};
}

void TestText::line_ends()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    ChapterFile file;
    file.open_bytes(bytes);
    QStringList read;
    while (!file.at_end())
        read << file.read_line();
    QCOMPARE(read, lines);
    QCOMPARE(file.line_number(), int(lines.size()));
}

void TestText::code_page_932()
{
    // Microsoft's mapping: 0x5C is the backslash, 0x8160 the full-width tilde.
    QCOMPARE(Cp932_decode(QByteArray("\x5c\x81\x60\x82\xa0", 5)).text, QStringLiteral("\\～あ"));
    QCOMPARE(Cp932_encode(QStringLiteral("＠ラドヴィーク")).value(),
        Cp932(QStringLiteral("＠ラドヴィーク")));
    // One character without a code is enough to leave the result empty; no partly encoded string
    // comes back.
    QVERIFY(!Cp932_encode(QStringLiteral("é😀")).has_value());
    QVERIFY(Cp932_representable(QChar(0x3042)));
    QVERIFY(!Cp932_representable(QChar(0x00E9)));
    // Single bytes that Windows decodes although the converter refuses them, there and back.
    const QByteArray singles("a\x80\xa0\xfd\xfe\xff\x82\xa0", 8);
    const Decoded decoded = Cp932_decode(singles);
    QVERIFY(!decoded.invalid);
    // 0x80 gives U+0080, and 0xA0, 0xFD, 0xFE, 0xFF give U+F8F0 to U+F8F3. The last 0xA0 follows
    // the lead byte 0x82 and belongs to its pair, so 8 bytes make 7 characters.
    QCOMPARE(decoded.text, QStringLiteral("a\u0080\uF8F0\uF8F1\uF8F2\uF8F3あ"));
    QCOMPARE(Cp932_encode(decoded.text).value_or(QByteArray()), singles);
    QVERIFY(Cp932_representable(QChar(0xF8F0)));
}

void TestText::invalid_bytes_become_replacement_characters()
{
    ChapterFile file;
    // 0x85 0x40 is no code page 932 pair; the control bytes 0x1A, 0x1C and 0x7F stay themselves.
    file.open_bytes(QByteArray("8,1,\x85\x40\x1a\x82\xa0\r\nok\x1c\x7f\r\n\x82", 18));
    // The bad pair 0x85 0x40 yields one replacement character, not one for each byte, and decoding
    // picks up again right after it.
    QCOMPARE(file.read_line(), QStringLiteral("8,1,\uFFFD\u001Aあ"));
    QVERIFY(file.line_invalid());
    QCOMPARE(file.read_line(), QStringLiteral("ok\u001C\u007F"));
    QVERIFY(!file.line_invalid());
    QCOMPARE(file.read_line(), QStringLiteral("\uFFFD")); // a lead byte cut by the end
    QVERIFY(file.line_invalid());
}

void TestText::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // 99999: no number
    QTest::newRow("plain") << "12" << 12;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("plus") << "+7" << 7;
    QTest::newRow("spaces") << " 3 " << 3;
    QTest::newRow("largest") << "32767" << 32767;
    QTest::newRow("smallest") << "-32768" << -32768;
    QTest::newRow("overflow") << "32768" << 99999;
    QTest::newRow("long overflow") << "99999999999999999999" << 99999;
    QTest::newRow("empty") << "" << 99999;
    QTest::newRow("sign only") << "-" << 99999;
    QTest::newRow("decimal") << "1.5" << 99999;
    QTest::newRow("word") << "ab" << 99999;
    QTest::newRow("full-width digits") << "３" << 99999;
}

void TestText::numbers()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    const std::optional<std::int16_t> parsed = Int16_parse(text);
    // 99999 lies outside the 16-bit range, so it can't be confused with a parsed value.
    QCOMPARE(parsed ? int(*parsed) : 99999, value);
}

void TestText::nn()
{
    QCOMPARE(NN(7), QStringLiteral("07"));
    QCOMPARE(NN(0), QStringLiteral("00"));
    QCOMPARE(NN(12), QStringLiteral("12"));
    QCOMPARE(NN(105), QStringLiteral("105"));
    // The sign does not count towards the two digits.
    QCOMPARE(NN(-5), QStringLiteral("-05"));
}

QTEST_MAIN(TestText)
#include "test_text.moc"

// SPDX-License-Identifier: MIT
// The layout of translated text: its own breaks, wrapping at spaces or anywhere, the box's limit.

#include "Testing.h"

#include "player/TextLayout.h"
#include "toolkit/App.h"

#include <QFontMetricsF>
#include <QTest>

#include <cmath>

// Checks how text is split into lines for a pixel width and whether the lines stay within a limit.
// Toolkit_init runs once before the tests. The wrapping rows measure their widths in the box's
// font, the box rows use Box_layout with its own width, and the last two tests compare the ways of
// measuring with each other. Widths kept from earlier measuring outlive a single call, so
// known_widths_answer_only_once_measured needs a font and size that nothing before it has laid
// out.
class TestTextLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Toolkit_init(); }
    void wraps_within_the_width_data();
    void wraps_within_the_width();
    void the_box_shows_its_lines_data();
    void the_box_shows_its_lines();
    void kept_widths_lay_out_as_shaping_does_data();
    void kept_widths_lay_out_as_shaping_does();
    void known_widths_answer_only_once_measured();
};

void TestTextLayout::wraps_within_the_width_data()
{
    // The width is that of `width_of` in the box's font, plus `more` pixels, so that the cases
    // sit at the exact limit whatever the font's metrics.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("width_of");
    QTest::addColumn<int>("more");
    QTest::addColumn<QStringList>("lines");
    const QChar a(0x3042);
    QTest::newRow("exactly the width") << "aaaa bbbb"
                                       << "aaaa bbbb" << 0 << QStringList{"aaaa bbbb"};
    // One pixel less than the whole text needs moves "bbbb" to a second line, and the space at the
    // break belongs to neither line.
    QTest::newRow("a pixel short breaks at the space")
        << "aaaa bbbb"
        << "aaaa bbbb" << -1 << QStringList{"aaaa", "bbbb"};
    QTest::newRow("the last space that fits") << "aa bb cc dd"
                                              << "aa bb cc" << 0 << QStringList{"aa bb cc", "dd"};
    QTest::newRow("spaces at a break are dropped") << "aaaa    bbbb"
                                                   << "aaaa" << 0 << QStringList{"aaaa", "bbbb"};
    QTest::newRow("leading spaces stay") << "  aa"
                                         << "  aa" << 0 << QStringList{"  aa"};
    QTest::newRow("newline breaks") << "ab\ncd"
                                    << "abcdabcd" << 0 << QStringList{"ab", "cd"};
    QTest::newRow("an empty line inside counts") << "ab\n\ncd"
                                                 << "abcd" << 0 << QStringList{"ab", "", "cd"};
    // Both breaks at the end are dropped, so one line is needed, whereas the empty line between
    // "ab" and "cd" in the row above counts.
    QTest::newRow("trailing empty lines do not") << "ab\n\n"
                                                 << "abcd" << 0 << QStringList{"ab"};
    QTest::newRow("no spaces break anywhere")
        << QString(5, a) << QString(3, a) << 0 << QStringList{QString(3, a), QString(2, a)};
    QTest::newRow("no spaces, a pixel short") << QString(
        6, a) << QString(3, a) << -1 << QStringList{QString(2, a), QString(2, a), QString(2, a)};
    // The long word starts on a line of its own instead of filling up the line of "a". Its second
    // half takes the full width of "bbb", which leaves no room for "c".
    QTest::newRow("a word wider than the width breaks inside")
        << "a bbbbbb c"
        << "bbb" << 0 << QStringList{"a", "bbb", "bbb", "c"};
    // Each line takes at least one character even when it is too wide; otherwise the layout could
    // not advance through the text.
    QTest::newRow("a glyph wider than the width still moves on")
        << QString(2, a) << QString(a) << -1 << QStringList{QString(a), QString(a)};
    // The width holds one emoji, which is two UTF-16 units. A break between the units would leave
    // two halves that are no characters.
    QTest::newRow("a surrogate pair stays whole") << QStringLiteral(
        "😀😀") << QStringLiteral("😀") << 0 << QStringList{QStringLiteral("😀"), QStringLiteral("😀")};
    // The break falls after U+00A0 only because the width runs out there. The character stays at
    // the end of its line, where an ordinary space would have been dropped.
    QTest::newRow("a no-break space does not break")
        << QStringLiteral("aa\u00a0bb") << "aab" << 0 << QStringList{"aa\u00a0", "bb"};
    QTest::newRow("empty") << ""
                           << "a" << 0 << QStringList{};
}

void TestTextLayout::wraps_within_the_width()
{
    QFETCH(QString, text);
    QFETCH(QString, width_of);
    QFETCH(int, more);
    QFETCH(QStringList, lines);
    const QFont& font = Box_text_font();
    // Rounding up before adding `more` keeps the limit exact: an advance of 50.3 gives 51, which
    // fits, and with -1 gives 50, which does not. An advance of exactly 50 gives 50 and 49.
    const int width = int(std::ceil(QFontMetricsF(font).horizontalAdvance(width_of))) + more;
    const TextLayout layout = Text_layout(text, font, width, 4);
    QCOMPARE(layout.lines, lines);
    // No row expects more than 4 lines, the limit passed above, so the count needed equals the
    // lines laid out.
    QCOMPARE(layout.needed, int(lines.size()));
    for (const QString& line : layout.lines)
        if (line.size() > 1 && !(line.size() == 2 && line[0].isHighSurrogate()))
            QVERIFY2(QFontMetricsF(font).horizontalAdvance(line) <= width, qPrintable(line));
}

void TestTextLayout::the_box_shows_its_lines_data()
{
    // The box's own font, width and limit: 35 full-width characters on each of 4 lines.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("needed");
    QTest::addColumn<bool>("fits");
    const QChar a(0x3042);
    QTest::newRow("35 on a line") << QString(35, a) << 1 << true;
    QTest::newRow("36 take two") << QString(36, a) << 2 << true;
    QTest::newRow("4 full lines") << QString(4 * 35, a) << 4 << true;
    // 4 × 35 is 140 characters, the most that fit; the 141st starts a fifth line. `needed` still
    // reports 5 although the limit is 4.
    QTest::newRow("one more needs 5") << QString(4 * 35 + 1, a) << 5 << false;
    QTest::newRow("70 half-width on a line") << QString(70, QLatin1Char('x')) << 1 << true;
    QTest::newRow("71 half-width take two") << QString(71, QLatin1Char('x')) << 2 << true;
    QTest::newRow("4 breaks") << "a\nb\nc\nd" << 4 << true;
    QTest::newRow("5 breaks") << "a\nb\nc\nd\ne" << 5 << false;
    QTest::newRow("a trailing break is no line") << "a\nb\nc\nd\n" << 4 << true;
}

void TestTextLayout::the_box_shows_its_lines()
{
    QFETCH(QString, text);
    QFETCH(int, needed);
    QFETCH(bool, fits);
    const TextLayout layout = Box_layout(text);
    QCOMPARE(layout.needed, needed);
    QCOMPARE(layout.limit, Box_lines);
    QCOMPARE(layout.fits, fits);
}

void TestTextLayout::kept_widths_lay_out_as_shaping_does_data()
{
    // Texts that kern (in a proportional face), mix scripts, or hold characters shaped with
    // their neighbours (those are measured whole either way).
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    const QStringList texts{QStringLiteral("AVAVA To WAVE, Ty Yo LT\"quote\" r. f. 1,2"),
        QStringLiteral("Message 12: the forest bell used to ring every evening here.\nIt hangs "
                       "in the big tree on the hill, ＠."),
        QStringLiteral("その夜、＠はなかなか寝つけなかった。 The moon was round."),
        QStringLiteral("café naïve résumé Ωμέγα Привет мир"),
        QStringLiteral(
            "e\u0301 combining, 😀 emoji, \u0627\u0644\u0639\u0631\u0628\u064a\u0629 text"),
        QStringLiteral("　全角の空白　と\u00a0no-break\u00a0spaces   and runs   of them "),
        QStringLiteral("아름다운 한국어 문장입니다 with Latin"),
        QStringLiteral("iiiiiiiiiiWWWWWWWWW")};
    // The empty family stands for the box's own font, which the test then leaves as it is. If a
    // DejaVu face is not installed, Qt substitutes another, and both ways of measuring still share
    // the same font.
    for (const char* family : {"", "DejaVu Sans", "DejaVu Serif"})
        for (qsizetype i = 0; i < texts.size(); ++i)
            QTest::addRow("%s %d", *family ? family : "box", int(i))
                << QString::fromLatin1(family) << texts[i];
}

void TestTextLayout::kept_widths_lay_out_as_shaping_does()
{
    QFETCH(QString, family);
    QFETCH(QString, text);
    QFont font = Box_text_font();
    if (!family.isEmpty())
        font = QFont(family, 13);
    // This runs through 198 widths, 8, 11 and so on up to 599, so break points land in many
    // places, from very few characters a line to long stretches of text.
    for (int width = 8; width <= 600; width += 3) {
        const TextLayout whole = Text_layout(text, font, width, 4, TextMeasuring::Whole);
        const TextLayout cached = Text_layout(text, font, width, 4, TextMeasuring::Cached);
        QCOMPARE(cached.lines, whole.lines);
        // Text_fit returns only the count and the verdict, so it is held against the layout
        // measured whole, which serves as the reference.
        const TextFit fit = Text_fit(text, font, width, 4);
        QCOMPARE(fit.needed, whole.needed);
        QCOMPARE(fit.fits, whole.fits);
        // What was just measured answers alike from the kept widths alone.
        if (const auto known = Text_fit_known(text, font, width, 4)) {
            // Checked only when there is an answer: rows with combining marks are measured whole
            // and may have no kept widths to answer from.
            QCOMPARE(known->needed, fit.needed);
            QCOMPARE(known->fits, fit.fits);
        }
    }
}

void TestTextLayout::known_widths_answer_only_once_measured()
{
    // A font nothing was laid out in yet, then a character and a pair it has not measured.
    const QFont font(QStringLiteral("DejaVu Sans"), 29);
    const QString text = QStringLiteral("Bells ring");
    QVERIFY(!Text_fit_known(text, font, 100, 4));
    // Called as much for its side effect as for its result: it measures the text and keeps the
    // widths that the next call relies on.
    const TextFit fit = Text_fit(text, font, 100, 4);
    const auto known = Text_fit_known(text, font, 100, 4);
    QVERIFY(known);
    QCOMPARE(known->needed, fit.needed);
    QCOMPARE(known->fits, fit.fits);
    QVERIFY(!Text_fit_known(QStringLiteral("Bells rang"), font, 100, 4)); // "a" and "an"
    // A shorter text that was never laid out itself gets an answer, because each of its characters
    // and neighbouring pairs was measured as part of the longer one.
    QVERIFY(Text_fit_known(QStringLiteral("Bells rin"), font, 100, 4)); // all in "Bells ring"
    // Text with a mark is measured whole, never from kept widths.
    const QString marked = QStringLiteral("Bells\u0301 ring");
    // The result is dropped on purpose: the call gives the marked text its chance to leave widths
    // behind, and the next line shows that it left none.
    Text_fit(marked, font, 100, 4);
    QVERIFY(!Text_fit_known(marked, font, 100, 4));
}

QTEST_MAIN(TestTextLayout)
#include "test_text_layout.moc"

// SPDX-License-Identifier: MIT
// nemori --help in English and Japanese: the wrapping of full-width text into the terminal's
// columns, and the help itself laid out alike in both languages.

#include "Testing.h"

#include "checker/Help.h"
#include "toolkit/Language.h"

#include <QRegularExpression>
#include <QTest>

// Checks the help from the bottom up: the column count of a string, then the wrapping of one text,
// then the finished help lines. Qt Test runs a slot once for each row its _data partner adds, and
// QFETCH picks the row's values by column name, so the names in both must agree. The last test
// measures real lines with the same column counter that the first one pins down, so a failure in
// the first can explain one in the last.
class TestHelp : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void columns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::newRow("ASCII") << "--check" << 7;
        QTest::newRow("kana and kanji") << "使い方: nemori" << 14;
        // Five full-width characters at 2 columns and the ellipsis at 1 make 11.
        QTest::newRow("full-width punctuation") << "「設定…」、" << 11; // the ellipsis is narrow
        QTest::newRow("half-width kana") << "ｱｲｳ" << 3;
        // One character held as two UTF-16 units: the width goes by character, so it is 2 and not
        // 4.
        QTest::newRow("beyond the first plane") << "𠀋" << 2;
    }
    void columns()
    {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QCOMPARE(Help_columns(text), columns);
    }

    void wrap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("words at spaces")
            << "one two three four" << 9 << "" << QStringList{"one two", "three", "four"};
        // The head takes 4 of the 9 columns, so "two" would end at 11 and wraps, while the
        // indented "three" fits exactly at 9.
        QTest::newRow("the indent under a head")
            << "one two three" << 9 << "-x  " << QStringList{"-x  one", "    two", "    three"};
        QTest::newRow("a word longer than the line stays whole")
            << "extraordinarily long" << 5 << "" << QStringList{"extraordinarily", "long"};
        QTest::newRow("between full-width characters")
            << "あいうえおかき" << 6 << "" << QStringList{"あいう", "えおか", "き"};
        // Three kana would fill the 6 columns, but the full stop may not start a line, so the kana
        // before it moves down too.
        QTest::newRow("closing punctuation stays on its line")
            << "あいう。えお" << 6 << "" << QStringList{"あい", "う。え", "お"};
        QTest::newRow("a small kana stays with the one before")
            << "あいウォッチ" << 6 << "" << QStringList{"あい", "ウォッ", "チ"};
        // The bracket would still fit in columns 5 and 6 but may not end a line. Likewise "え"
        // moves down so that the closing bracket does not stand first.
        QTest::newRow("an opening bracket goes with what follows")
            << "あい「うえ」" << 6 << "" << QStringList{"あい", "「う", "え」"};
        QTest::newRow("Latin within Japanese breaks at its edges")
            << "これは F11 です" << 7 << "" << QStringList{"これは", "F11 で", "す"};
    }
    void wrap()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, first);
        QFETCH(QStringList, lines);
        // The head's length serves as the indent of the later lines; characters equal columns here
        // because the heads are ASCII.
        const QStringList wrapped = Help_wrap(text, width, first, int(first.size()));
        QCOMPARE(wrapped, lines);
    }

    // Both languages list the same options, each at the start of its line, in 79 columns; the
    // options and keys are not translated.
    void help_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::newRow("English") << false;
        QTest::newRow("Japanese") << true;
    }
    void help()
    {
        QFETCH(bool, japanese);
        Sandbox box;
        Language_desktop_set(Language::English);
        const QStringList english = Help_lines();
        Language_desktop_set(japanese ? Language::Japanese : Language::English);
        const QStringList lines = Help_lines();
        // Only an option two spaces in from the line's start counts, so one named inside a
        // description is not listed.
        static const QRegularExpression option(QStringLiteral("^  (--[a-z-]+)"));
        const auto options = [](const QStringList& text) {
            QStringList found;
            for (const QString& line : text)
                if (const auto m = option.match(line); m.hasMatch())
                    found << m.captured(1);
            return found;
        };
        // Compares the order as well as the names.
        QCOMPARE(options(lines), options(english));
        // Without a known option, two empty lists would compare equal above and pass.
        QVERIFY(options(lines).contains(QStringLiteral("--import-po")));
        // The usage line stays one line: the manual's check reads the options there.
        for (const QString& line : lines.mid(1)) {
            // Counted in columns: 40 full-width characters already make 80 and fail.
            QVERIFY2(Help_columns(line) <= 79, qPrintable(line));
            QVERIFY2(!line.endsWith(QLatin1Char(' ')), qPrintable(line));
        }
        QVERIFY(lines.first().startsWith(japanese ? QStringLiteral("使い方: nemori [[--lang")
                                                  : QStringLiteral("usage: nemori [[--lang")));
        const QString text = lines.join(QLatin1Char('\n'));
        QCOMPARE(text.contains(QStringLiteral("ゲームパッド")), japanese);
        for (const QString& key :
            {QStringLiteral("F2"), QStringLiteral("F9"), QStringLiteral("F11")})
            QVERIFY2(text.contains(key), qPrintable(key));
        Language_desktop_set(Language::English);
    }
};

QTEST_MAIN(TestHelp)
#include "test_help.moc"

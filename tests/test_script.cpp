// SPDX-License-Identifier: MIT
// The line and message parsers, on their own.

#include "player/Script.h"

#include <QTest>

// Line_parse turns one script line into an operation with its number, text or ids; Message_parse
// then splits a message's argument into column, name and lines. Both are called on plain strings,
// with no script file or player behind them.
class TestScript : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lines_data();
    void lines();
    void messages_data();
    void messages();
    void long_lists_are_cut_with_a_warning();
};

void TestScript::lines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");

    // Number and text default to 0 and empty, and the test compares them for every operation but
    // Bad. A row that leaves them out therefore also says that the parser must not set them.
    const auto row = [](const char* name, const QString& line, Op op, int number = 0,
                         const QString& text = {}) {
        QTest::newRow(name) << line << int(op) << number << text;
    };
    row("wait", "0,3", Op::Wait, 3);
    // This row and the next two fix the accepted range at both ends: 0 and 33 are refused.
    row("wait 32 is the longest", "0,32", Op::Wait, 32);
    row("wait 0 overflows nothing but never ends", "0,0", Op::Bad);
    row("wait 33 overflows 16 bits", "0,33", Op::Bad);
    row("wait -1", "0,-1", Op::Bad);
    row("wait without argument", "0", Op::Bad);
    row("wait not a number", "0,x", Op::Bad);
    row("sound sync", "1,door.wav", Op::Sound_sync, 0, "door.wav");
    row("sound async keeps the whole name", "2,se\\a b.wav", Op::Sound_async, 0, "se\\a b.wav");
    // An empty argument is allowed for a sound but not for a number: see "4," below.
    row("sound with an empty name parses", "1,", Op::Sound_sync, 0, "");
    row("sound too short", "1", Op::Bad);
    row("background", "3,12", Op::Back, 12);
    row("background -1", "3,-1", Op::Back, -1);
    row("separator is any character", "3x5", Op::Back, 5);
    // One past 32767, the largest signed 16-bit value.
    row("background 16-bit overflow", "3,32768", Op::Bad);
    // This one does fit 16 bits, but its opposite, 32768, does not.
    row("background -32768 cannot be negated", "3,-32768", Op::Bad);
    row("event overlay", "4,-2", Op::Event, -2);
    row("event empty argument", "4,", Op::Bad);
    row("character left", "5,-105", Op::Chara, -105);
    row("character right", "7,0", Op::Chara, 0);
    row("message with wait", "8,1,名前,文", Op::Message_wait);
    row("message", "9,2,名前", Op::Message);
    row("message too short", "8,1", Op::Bad);
    row("message without digit", "8,x,名前", Op::Bad);
    row("message with nothing after the separator", "8,1,", Op::Bad);
    row("clear", "A", Op::Clear);
    row("clear ignores what follows", "A,whatever", Op::Clear);
    row("list", "B,3,-41", Op::Chara_list);
    row("empty list", "B,", Op::Chara_list);
    row("list too short", "B", Op::Bad);
    row("list with a word", "B,3,x", Op::Bad);
    row("name entry", "C", Op::Name_entry);
    row("title", "D", Op::Title_show);
    row("title hide", "E", Op::Title_hide);
    // An unknown first character is skipped without complaint, while a known command with a wrong
    // argument is Bad.
    row("lower-case a is no command", "a", Op::Skip);
    row("empty line", "", Op::Skip);
    row("comment-like line", "; note", Op::Skip);
    // It counts as a digit in Unicode, so a test such as QChar::isDigit would accept it; only the
    // plain ASCII digits are commands.
    row("full-width digit is no command", "３,1", Op::Skip);
}

void TestScript::lines()
{
    QFETCH(QString, line);
    QFETCH(int, op);
    QFETCH(int, number);
    QFETCH(QString, text);
    const ScriptLine parsed = Line_parse(line);
    QCOMPARE(int(parsed.op), op);
    // A bad line must say why; its number and text are left unchecked.
    if (parsed.op == Op::Bad) {
        QVERIFY(!parsed.problem.isEmpty());
        return;
    }
    QCOMPARE(parsed.number, number);
    QCOMPARE(parsed.text, text);
}

void TestScript::messages_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("name and two lines") << "1,ミナ,こんにちは。,いい天気。" << 1 << "ミナ"
                                        << QStringList{"こんにちは。", "いい天気。"};
    QTest::newRow("any separator") << "3:＠,行" << 3 << "＠" << QStringList{"行"};
    QTest::newRow("name only") << "2,語り" << 2 << "語り" << QStringList{};
    // After the digit and its separator comes the empty name, then "a", "" and "b": empty parts
    // are not dropped, or later lines would move up.
    QTest::newRow("empty name, empty lines kept")
        << "0,,a,,b" << 0 << "" << QStringList{"a", "", "b"};
    QTest::newRow("column 9") << "9,x" << 9 << "x" << QStringList{};
}

void TestScript::messages()
{
    QFETCH(QString, argument);
    MessageArg m;
    QString problem;
    QVERIFY(Message_parse(argument, m, problem));
    QTEST(m.column, "column");
    QTEST(m.name, "name");
    QTEST(m.lines, "lines");
}

void TestScript::long_lists_are_cut_with_a_warning()
{
    // Builds "B,0,-1,...,-24", 25 ids in all.
    QString line = QStringLiteral("B");
    for (int i = 0; i < 25; ++i)
        line += QStringLiteral(",%1").arg(-i);
    const ScriptLine parsed = Line_parse(line);
    QCOMPARE(int(parsed.op), int(Op::Chara_list));
    // The first 21 are kept. The item at index 20 was written -20 and is stored as 20, its sign
    // turned. The line stays a valid list, so a problem text does not by itself mean Bad.
    QCOMPARE(parsed.ids.size(), std::size_t(21));
    QCOMPARE(parsed.ids[20], std::int16_t(20));
    QVERIFY(parsed.problem.contains(QStringLiteral("25")));
}

// The parsers need no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestScript)
#include "test_script.moc"

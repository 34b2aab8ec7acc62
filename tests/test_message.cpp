// SPDX-License-Identifier: MIT
// The message window: where the marker points, the 16 px pen, the clip, the typing pace.

#include "Testing.h"

#include "player/Form1.h"
#include "player/Form2.h"
#include "state/Module1.h"
#include "toolkit/ClickLabel.h"
#include "toolkit/Surface.h"

#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Shows one message line in a fresh game window and returns the window for inspection.
struct Shown {
    Shown(const QString& line, int speed = 3, const QString& hero = QStringLiteral("ミナ"))
        : form(box.services)
    {
        box.write_chapter(0, {line});
        Game_state.Message_speed = std::int16_t(speed);
        Game_state.Chara_nm = hero;
        form.show();
        box.clock.advance(100);
        box.clock.paused_total = 0;
    }
    // Whether any pixel of msg1 in the box is not the white background.
    bool ink(int x0, int y0, int w, int h) const
    {
        const QImage& img = form.message.msg1->image();
        for (int y = std::max(0, y0); y < std::min(img.height(), y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(img.width(), x0 + w); ++x)
                if (img.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    }

    Sandbox box;
    Form1 form;
};

} // namespace

class TestMessage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void marker_points_at_the_speaker_column_data();
    void marker_points_at_the_speaker_column();
    void hero_name_replaces_the_placeholder();
    void every_character_moves_the_pen_16_px();
    void lines_are_18_px_apart_and_clipped();
    void pace_per_speed_data();
    void pace_per_speed();
    void stage_click_mid_message_applies_the_new_speed();
    void ok_during_a_preview_mid_message_ends_only_the_preview();
    void unrepresentable_characters_draw_as_question_marks();
    void names_are_plain_text_data();
    void names_are_plain_text();
    void screen_readers_get_the_message_data();
    void screen_readers_get_the_message();
};

void TestMessage::marker_points_at_the_speaker_column_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("left");
    QTest::newRow("left") << 1 << 10;
    QTest::newRow("centre") << 2 << 210;
    QTest::newRow("right") << 3 << 410;
    QTest::newRow("0 is off the stage") << 0 << -190;
    QTest::newRow("9 is off the stage") << 9 << 1610;
}

void TestMessage::marker_points_at_the_speaker_column()
{
    QFETCH(int, column);
    QFETCH(int, left);
    Shown s(QStringLiteral("8,%1,名,文").arg(column));
    const QPoint origin = s.form.stage.main->client_origin();
    QCOMPARE(s.form.message.huki->pos(), origin + QPoint(left, 364));
    QVERIFY(!s.form.message.huki->isHidden());
    QCOMPARE(s.form.message.huki->size(), QSize(32, 32));
}

void TestMessage::hero_name_replaces_the_placeholder()
{
    {
        Shown s(QStringLiteral("8,1,＠と＠,x"));
        QCOMPARE(s.form.message.msg0->text(), QStringLiteral("ミナとミナ"));
    }
    // In the text as well: "＠" becomes two characters, so the line is three pen steps long.
    Shown t(QStringLiteral("8,1,a,＠!"));
    QVERIFY(t.ink(32, 0, 16, 18));
    QVERIFY(!t.ink(48, 0, 16, 18));
}

void TestMessage::every_character_moves_the_pen_16_px()
{
    // Half-width characters leave a gap: "i" is narrow, the next one still starts 16 px on.
    Shown s(QStringLiteral("8,1,a,i i"));
    QVERIFY(s.ink(0, 0, 16, 18));
    QVERIFY(!s.ink(8, 0, 24, 18)); // the rest of the first cell and the space
    QVERIFY(s.ink(32, 0, 16, 18));
    QVERIFY(!s.ink(48, 0, 521, 81));
}

void TestMessage::lines_are_18_px_apart_and_clipped()
{
    const QString full = QString(36, QChar(0x2500)); // "─" runs across its whole cell
    Shown s(QStringLiteral("8,1,a,%1,■,■,■,■,■").arg(full));
    // 35 cells fit wholly; the 36th at x 560 keeps one column, clipped at 561.
    QVERIFY(s.ink(544, 0, 16, 16));
    QVERIFY(s.ink(560, 0, 1, 16));
    QVERIFY(!s.ink(561, 0, 8, 81));
    for (const int top : {18, 36, 54})
        QVERIFY(s.ink(0, top, 16, 16));
    QVERIFY(s.ink(0, 72, 16, 9)); // the fifth line, cut at the bottom
    QCOMPARE(s.form.message.msg1->image().height(), 81);
}

void TestMessage::pace_per_speed_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("per_char");
    QTest::newRow("fast") << 0 << 50;
    QTest::newRow("normal") << 1 << 100;
    QTest::newRow("slow") << 2 << 150;
    QTest::newRow("instant") << 3 << 0;
}

void TestMessage::pace_per_speed()
{
    QFETCH(int, speed);
    QFETCH(int, per_char);
    // 40 characters over the clip, an empty line, then 2: each costs its pause, even unseen.
    Sandbox box;
    box.write_chapter(
        0, {QStringLiteral("8,1,a,%1,,xy,z,w,v,u").arg(QString(40, QLatin1Char('x')))});
    Game_state.Message_speed = std::int16_t(speed);
    Form1 form(box.services);
    form.show();
    box.clock.advance(100);
    QCOMPARE(box.clock.paused_total, qint64(46 * per_char));
    QVERIFY(!form.message.lbl_Next->isHidden());
}

void TestMessage::stage_click_mid_message_applies_the_new_speed()
{
    Sandbox box;
    box.write_chapter(0, {QStringLiteral("8,1,a,あいうえおかき")});
    Game_state.Message_speed = 0;
    Form1 form(box.services);
    form.show();
    ModalHandler modal([](QDialog*) { Game_state.Message_speed = 2; });
    int pauses = 0;
    box.clock.on_pause = [&](PauseInput) {
        if (++pauses == 3) // after the first character
            QTest::mouseClick(form.stage.main, Qt::LeftButton, {}, QPoint(100, 100));
    };
    box.clock.advance(100);
    box.clock.on_pause = nullptr;
    QCOMPARE(modal.seen, QStringList{"Form2"});
    QCOMPARE(box.clock.paused_total, qint64(1 * 50 + 6 * 150));
}

void TestMessage::ok_during_a_preview_mid_message_ends_only_the_preview()
{
    Sandbox box;
    box.write_chapter(0, {QStringLiteral("8,1,a,あいうえおかき")});
    Game_state.Message_speed = 0;
    Form1 form(box.services);
    form.show();
    QPointer<Form2> options; // gone once the stage click returns
    ModalHandler modal([&](QDialog* d) {
        options = qobject_cast<Form2*>(d);
        QTest::mouseClick(options->Option1[2], Qt::LeftButton); // "遅い" types its preview
    });
    int pauses = 0, preview_pauses = 0;
    box.clock.on_pause = [&](PauseInput) {
        if (options && options->Preview_busy && ++preview_pauses == 2)
            QTest::mouseClick(options->Command1, Qt::LeftButton);
        else if (++pauses == 3) // after the first character
            QTest::mouseClick(form.stage.main, Qt::LeftButton, {}, QPoint(100, 100));
    };
    box.clock.advance(100);
    box.clock.on_pause = nullptr;
    QCOMPARE(modal.seen, QStringList{"Form2"});
    QCOMPARE(preview_pauses, 2);
    // One character fast, two of the preview, then the rest of the message at the new speed.
    QCOMPARE(box.clock.paused_total, qint64(1 * 50 + 2 * 150 + 6 * 150));
    QVERIFY(!form.message.lbl_Next->isHidden());
}

void TestMessage::unrepresentable_characters_draw_as_question_marks()
{
    // A typed name can hold what the scripts cannot.
    QImage accented;
    {
        Shown s(QStringLiteral("8,1,a,＠"), 3, QStringLiteral("Zoé"));
        accented = s.form.message.msg1->image();
    }
    Shown question(QStringLiteral("8,1,a,Zo?"));
    QCOMPARE(accented, question.form.message.msg1->image());
    // The name label draws the name by the same rule.
    Shown named(QStringLiteral("8,1,＠,x"), 3, QStringLiteral("Zoé"));
    QCOMPARE(named.form.message.msg0->text(), QStringLiteral("Zo?"));
}

void TestMessage::names_are_plain_text_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("hero");
    QTest::addColumn<QString>("shown");
    QTest::newRow("speaker in the script") << "8,1,<b>名前</b>,x"
                                           << "ミナ"
                                           << "<b>名前</b>";
    QTest::newRow("typed hero name") << "8,1,＠,x"
                                     << "<u>Rad</u>"
                                     << "<u>Rad</u>";
    QTest::newRow("a picture by markup") << "8,1,<img src=\"/etc/x\">,x"
                                         << "ミナ"
                                         << "<img src=\"/etc/x\">";
}

void TestMessage::names_are_plain_text()
{
    QFETCH(QString, line);
    QFETCH(QString, hero);
    QFETCH(QString, shown);
    Shown s(line, 3, hero);
    QCOMPARE(s.form.message.msg0->text(), shown);
    QCOMPARE(s.form.message.msg0->textFormat(), Qt::PlainText);
}

void TestMessage::screen_readers_get_the_message_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("speaker");
    QTest::addColumn<QString>("text");
    QTest::newRow("one line") << "8,1,ミナ,こんばんは。"
                              << "ミナ"
                              << "こんばんは。";
    QTest::newRow("lines") << "8,2,旅人,一行目,二行目,三行目"
                           << "旅人"
                           << "一行目\n二行目\n三行目";
    QTest::newRow("the hero's name") << "8,1,＠,＠です"
                                     << "Zo?"
                                     << "Zo?です";
    QTest::newRow("narration") << "8,0,,風が吹く。"
                               << ""
                               << "風が吹く。";
}

// The message box tells a reader's own screen reader who speaks and what is said, whole and as
// the box shows it, through the accessibility interface.
void TestMessage::screen_readers_get_the_message()
{
    QFETCH(QString, line);
    QFETCH(QString, speaker);
    QFETCH(QString, text);
    Shown s(line, 3, QStringLiteral("Zoé"));
    const auto said = [](QWidget* w) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        return face ? face->text(QAccessible::Name) : QStringLiteral("(no interface)");
    };
    QCOMPARE(said(s.form.message.msg0), speaker);
    QCOMPARE(said(s.form.message.msg1), text);
    s.form.message.clear();
    QCOMPARE(said(s.form.message.msg1), QString());
}

QTEST_MAIN(TestMessage)
#include "test_message.moc"

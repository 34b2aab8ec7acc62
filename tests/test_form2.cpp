// SPDX-License-Identifier: MIT
// The options dialog: what it shows on opening, its help texts, the typed speed preview, what OK
// stores, and its controls from the keyboard.

#include "Testing.h"

#include "player/Form2.h"
#include "state/Module1.h"
#include "toolkit/FocusMark.h"
#include "toolkit/Store.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

// 17 characters. The preview pauses once after each, which is where the counts of 17 in the tests
// below come from.
const QString Preview = QStringLiteral("メッセージはこのように表示されます");

// The checked element of a row of option buttons, -1 for none.
template <std::size_t N> int checked(const std::array<QRadioButton*, N>& row)
{
    // The result is the array index, which is also the stored number, not the place on the screen:
    // element 3 of Option1 is the leftmost.
    for (std::size_t i = 0; i < N; ++i) {
        if (row[i]->isChecked())
            return int(i);
    }
    return -1;
}

// Shows the dialog with the pointer resting on a heading, where no help text lives, and lets
// the enter and leave events that showing raised run now rather than inside a preview.
void open(Form2& form)
{
    form.show();
    QTest::mouseMove(form.Label1, form.Label1->rect().center());
    QCoreApplication::processEvents();
}

// Sent to the widget itself in its own coordinates, for a 57 by 17 button at (28, 8). For a speed
// button it returns only after the whole preview, since the typing runs inside the click.
void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace

// The options are put into Game_state before the dialog is made, and read back from Game_state and
// the store after OK. The preview runs on the sandbox's clock: each pause calls on_pause from
// inside the running preview, where a test can look at the box, click something else or interrupt
// the clock, and paused_total adds up the time paused. A handler therefore has to be set before
// the click that starts the preview.
class TestForm2 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout_data();
    void layout();
    void load_shows_the_stored_options_data();
    void load_shows_the_stored_options();
    void hover_texts_data();
    void hover_texts();
    void preview_types_at_the_speed_of_its_button_data();
    void preview_types_at_the_speed_of_its_button();
    void second_preview_click_is_turned_away();
    void instant_speed_shows_its_text_at_once();
    void preview_stops_when_the_dialog_closes();
    void preview_stops_when_the_clock_is_interrupted();
    void ok_stores_every_option_data();
    void ok_stores_every_option();
    void scroll_bar_sets_the_interval_data();
    void scroll_bar_sets_the_interval();
    void escape_and_close_requests_do_not_close();
    void a_closed_dialog_takes_no_stray_clicks();
    void exec_returns_after_ok();
    void tab_reaches_every_control_data();
    void tab_reaches_every_control();
};

// Places are relative to the parent widget, which is why a button in each of the two frames can
// stand at (0, 0).
void TestForm2::layout_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");

    // From left to right the row runs 3, 0, 1, 2, because the instant speed has the highest number
    // but comes first.
    QTest::newRow("最速") << "Option1(3)" << QRect(24, 32, 57, 17) << "最速";
    QTest::newRow("速い") << "Option1(0)" << QRect(88, 32, 57, 17) << "速い";
    QTest::newRow("普通") << "Option1(1)" << QRect(152, 32, 57, 17) << "普通";
    QTest::newRow("遅い") << "Option1(2)" << QRect(216, 32, 57, 17) << "遅い";
    QTest::newRow("frame 2") << "Frame2" << QRect(24, 80, 257, 17) << "";
    QTest::newRow("manual") << "Option2(0)" << QRect(0, 0, 113, 17) << "マニュアル";
    QTest::newRow("auto") << "Option2(1)" << QRect(128, 0, 65, 17) << "オート";
    QTest::newRow("interval") << "lbl_Interval" << QRect(200, 0, 33, 17) << "";
    QTest::newRow("scroll bar") << "VScroll1" << QRect(232, 0, 17, 17) << "";
    QTest::newRow("frame 1") << "Frame1" << QRect(32, 128, 241, 17) << "";
    QTest::newRow("on") << "Option3(0)" << QRect(0, 0, 65, 17) << "ON";
    QTest::newRow("off") << "Option3(1)" << QRect(128, 0, 65, 17) << "OFF";
    QTest::newRow("help box") << "Label4" << QRect(8, 152, 281, 105) << "";
    QTest::newRow("ok") << "Command1" << QRect(8, 264, 281, 25) << "OK";
}

void TestForm2::layout()
{
    QFETCH(QString, control);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    Sandbox box;
    Form2 form(box.clock);
    QCOMPARE(form.size(), QSize(300, 300));
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);

    // Ties the names in the table to the widgets of this form, which is new for each row.
    const std::map<QString, QWidget*> controls{
        {"Option1(0)", form.Option1[0]},
        {"Option1(1)", form.Option1[1]},
        {"Option1(2)", form.Option1[2]},
        {"Option1(3)", form.Option1[3]},
        {"Frame2", form.Frame2},
        {"Option2(0)", form.Option2[0]},
        {"Option2(1)", form.Option2[1]},
        {"lbl_Interval", form.lbl_Interval},
        {"VScroll1", form.VScroll1},
        {"Frame1", form.Frame1},
        {"Option3(0)", form.Option3[0]},
        {"Option3(1)", form.Option3[1]},
        {"Label4", form.Label4},
        {"Command1", form.Command1},
    };
    // at() throws for a name missing from the map, so a mistyped row cannot pass unnoticed.
    QWidget* w = controls.at(control);
    QCOMPARE(w->geometry(), place);
    // Captions are compared for buttons only; the empty ones in the table belong to frames, labels
    // and the scroll bar.
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        QCOMPARE(button->text(), caption);
    if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        QCOMPARE(radio->palette().color(QPalette::Button), QColor(185, 230, 249));
        QCOMPARE(radio->palette().color(QPalette::WindowText), QColor(Qt::white));
    }
}

// The sound button is the opposite of the stored value: button 0 is ON and stands for 1, button 1
// is OFF and stands for 0.
void TestForm2::load_shows_the_stored_options_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("timer");
    QTest::addColumn<int>("sound");
    QTest::addColumn<int>("sound_button");

    QTest::newRow("instant, sound off") << 3 << 0 << 3 << 0 << 1;
    QTest::newRow("fast") << 0 << 0 << 3 << 1 << 0;
    QTest::newRow("normal") << 1 << 0 << 3 << 1 << 0;
    QTest::newRow("slow, auto after 7 s") << 2 << 1 << 7 << 1 << 0;
    QTest::newRow("shortest delay") << 1 << 1 << 1 << 1 << 0;
    QTest::newRow("longest delay") << 1 << 1 << 10 << 0 << 1;
}

void TestForm2::load_shows_the_stored_options()
{
    QFETCH(int, speed);
    QFETCH(int, type);
    QFETCH(int, timer);
    QFETCH(int, sound);
    QFETCH(int, sound_button);
    Sandbox box;
    Game_state.Message_speed = std::int16_t(speed);
    Game_state.Message_type = std::int16_t(type);
    Game_state.Message_timer = std::int16_t(timer);
    Game_state.Sound_use = std::int16_t(sound);
    Form2 form(box.clock);
    // Selecting the stored speed is no click: no preview runs on opening.
    QCOMPARE(form.Label4->text(), QString());
    open(form);

    QCOMPARE(checked(form.Option1), speed);
    QCOMPARE(checked(form.Option2), type);
    QCOMPARE(checked(form.Option3), sound_button);
    QCOMPARE(form.VScroll1->value(), timer);
    QCOMPARE(form.lbl_Interval->text(), QString::number(timer));
    // No pause at all, so no preview was typed while the dialog opened either.
    QCOMPARE(box.clock.paused_total, 0);
    QVERIFY(!form.Preview_busy);
}

// Row 2 means Option2 and row 3 Option3; the index is the button within it.
void TestForm2::hover_texts_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    QTest::newRow("manual, on two lines")
        << 2 << 0
        << "エンターまたはスペースキーの押下\r\n"
           "もしくはメッセージ右下に表示される▼をクリックして次のメッセージを表示します";
    QTest::newRow("auto") << 2 << 1 << "指定秒数が経過すると次のメッセージを表示します";
    QTest::newRow("sound on") << 3 << 0 << "効果音を再生します";
    QTest::newRow("sound off") << 3 << 1 << "効果音を再生しません";
}

void TestForm2::hover_texts()
{
    QFETCH(int, row);
    QFETCH(int, index);
    QFETCH(QString, text);
    Sandbox box;
    Form2 form(box.clock);
    open(form);
    QRadioButton* target = row == 2 ? form.Option2[index] : form.Option3[index];
    // Come from the other button of the row, so the text has to change.
    QRadioButton* other = row == 2 ? form.Option2[1 - index] : form.Option3[1 - index];
    QTest::mouseMove(other, other->rect().center());
    // Makes sure that the move onto the target is what brings the text, and that it was not there
    // already.
    QVERIFY(form.Label4->text() != text);
    QTest::mouseMove(target, target->rect().center());
    QCOMPARE(form.Label4->text(), text);

    // A move within the button shows it again after something else took the box.
    form.Label4->setText(QStringLiteral("x"));
    // Three pixels aside is still inside the button, the narrowest being 65 wide, and is a
    // different point from the last one.
    QTest::mouseMove(target, target->rect().center() + QPoint(3, 0));
    QCOMPARE(form.Label4->text(), text);

    // The keyboard's focus brings it as well.
    form.Label4->setText(QStringLiteral("x"));
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(form.Label4->text(), text);
}

// The step is the pause after each character, 50 longer with each index.
void TestForm2::preview_types_at_the_speed_of_its_button_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("step");

    QTest::newRow("速い") << 0 << 50;
    QTest::newRow("普通") << 1 << 100;
    QTest::newRow("遅い") << 2 << 150;
}

void TestForm2::preview_types_at_the_speed_of_its_button()
{
    QFETCH(int, index);
    QFETCH(int, step);
    Sandbox box;
    Game_state.Message_speed = 3; // the preview follows the button, not the stored speed
    Form2 form(box.clock);
    open(form);
    QStringList shown;
    QList<qint64> times;
    // Looks in at each pause. The clock has already moved on by then, so the first time noted is
    // one full step.
    box.clock.on_pause = [&](PauseInput) {
        // A failure leaves only the handler, before the text is noted, so the count below would
        // come out short too.
        QVERIFY(form.Preview_busy);
        shown << form.Label4->text();
        times << box.clock.now();
    };
    click(form.Option1[index]);

    QCOMPARE(shown.size(), Preview.size());
    // At pause k the box holds the first k + 1 characters. At step 50 the times run 50, 100 and so
    // on up to 850.
    for (qsizetype k = 0; k < shown.size(); ++k) {
        QCOMPARE(shown[k], Preview.left(k + 1));
        QCOMPARE(times[k], (k + 1) * step);
    }
    QCOMPARE(box.clock.paused_total, Preview.size() * step);
    QCOMPARE(form.Label4->text(), Preview);
    QVERIFY(!form.Preview_busy);
    QCOMPARE(checked(form.Option1), index);
}

void TestForm2::second_preview_click_is_turned_away()
{
    Sandbox box;
    Form2 form(box.clock);
    open(form);
    int pauses = 0;
    box.clock.on_pause = [&](PauseInput) {
        // Clicks from within the fifth pause, while the first preview is still on the stack. Two
        // different speeds are tried, since the instant one has no pauses and takes another path.
        if (++pauses == 5) {
            click(form.Option1[0]); // "速い"
            click(form.Option1[3]); // "最速" would show its text at once
        }
    };
    click(form.Option1[2]); // "遅い"

    QCOMPARE(pauses, 17);
    // 2550, the whole text at the slow speed: neither click restarted the preview or changed its
    // pace.
    QCOMPARE(box.clock.paused_total, 17 * 150);
    QCOMPARE(form.Label4->text(), Preview);
    QVERIFY(!form.Preview_busy);
    // The button itself still took the click.
    QCOMPARE(checked(form.Option1), 3);

    // Once the preview is over, a click previews again.
    box.clock.on_pause = nullptr;
    click(form.Option1[0]);
    // paused_total keeps adding up: 2550 from the first preview and 850 from this one make 3400.
    QCOMPARE(box.clock.paused_total, 17 * 150 + 17 * 50);
}

void TestForm2::instant_speed_shows_its_text_at_once()
{
    Sandbox box;
    Form2 form(box.clock);
    open(form);
    click(form.Option1[3]);
    QCOMPARE(form.Label4->text(), QStringLiteral("メッセージを一度に全部表示します"));
    // The instant speed shows another text than the typed preview and does not touch the clock.
    QCOMPARE(box.clock.paused_total, 0);
    QVERIFY(!form.Preview_busy);
}

void TestForm2::preview_stops_when_the_dialog_closes()
{
    Sandbox box;
    Form2 form(box.clock);
    open(form);
    int pauses = 0;
    // OK is pressed inside the fifth pause, so the dialog closes while the preview is still
    // running beneath it.
    box.clock.on_pause = [&](PauseInput) {
        if (++pauses == 5)
            click(form.Command1);
    };
    click(form.Option1[2]);

    // The preview notices the closing as soon as that pause returns: there is no sixth, and the
    // five characters typed so far stay.
    QCOMPARE(pauses, 5);
    QCOMPARE(form.Label4->text(), Preview.left(5));
    QVERIFY(!form.Preview_busy);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // OK in the middle stored what was selected then.
    QCOMPARE(Store_read(QStringLiteral("Message_speed")), QStringLiteral("2"));
}

void TestForm2::preview_stops_when_the_clock_is_interrupted()
{
    Sandbox box;
    Form2 form(box.clock);
    open(form);
    int pauses = 0;
    box.clock.on_pause = [&](PauseInput) {
        if (++pauses == 3)
            box.clock.interrupt();
    };
    click(form.Option1[1]);
    QCOMPARE(pauses, 3);
    QCOMPARE(form.Label4->text(), Preview.left(3));
    // Being cut short also has to clear the flag, as it turns away further previews while it is
    // set.
    QVERIFY(!form.Preview_busy);
}

// As in the loading test, sound_button is the index clicked and sound the opposite value that is
// stored.
void TestForm2::ok_stores_every_option_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("timer");
    QTest::addColumn<int>("sound_button");
    QTest::addColumn<int>("sound");

    QTest::newRow("最速 stores 3") << 3 << 0 << 3 << 0 << 1;
    QTest::newRow("速い") << 0 << 0 << 3 << 0 << 1;
    QTest::newRow("普通") << 1 << 1 << 1 << 0 << 1;
    QTest::newRow("遅い, auto after 10 s, sound off") << 2 << 1 << 10 << 1 << 0;
}

void TestForm2::ok_stores_every_option()
{
    QFETCH(int, speed);
    QFETCH(int, type);
    QFETCH(int, timer);
    QFETCH(int, sound_button);
    QFETCH(int, sound);
    Sandbox box;
    Form2 form(box.clock);
    open(form);
    // For speeds 0 to 2 this types the whole preview before it returns, so the clicks after it
    // find the dialog free.
    click(form.Option1[speed]);
    click(form.Option2[type]);
    form.VScroll1->setValue(timer);
    click(form.Option3[sound_button]);
    click(form.Command1);

    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QCOMPARE(Game_state.Message_speed, speed);
    QCOMPARE(Game_state.Message_type, type);
    QCOMPARE(Game_state.Message_timer, timer);
    QCOMPARE(Game_state.Sound_use, sound);
    // Game_state and the store are checked apart, since OK has to bring the options to both.
    QCOMPARE(Store_read(QStringLiteral("Message_speed")), QString::number(speed));
    QCOMPARE(Store_read(QStringLiteral("Message_type")), QString::number(type));
    QCOMPARE(Store_read(QStringLiteral("Message_timer")), QString::number(timer));
    QCOMPARE(Store_read(QStringLiteral("Sound_use")), QString::number(sound));
}

// The interval runs from 1 to 10, and steps stop at the ends. The action is kept as an int in the
// table and cast back in the test.
void TestForm2::scroll_bar_sets_the_interval_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("shown");

    QTest::newRow("down arrow adds a second")
        << 3 << int(QAbstractSlider::SliderSingleStepAdd) << "4";
    QTest::newRow("up arrow takes one away")
        << 3 << int(QAbstractSlider::SliderSingleStepSub) << "2";
    QTest::newRow("no more than 10") << 10 << int(QAbstractSlider::SliderSingleStepAdd) << "10";
    QTest::newRow("no less than 1") << 1 << int(QAbstractSlider::SliderSingleStepSub) << "1";
    // From 9 a page can add only one before the limit.
    QTest::newRow("page down") << 9 << int(QAbstractSlider::SliderPageStepAdd) << "10";
}

void TestForm2::scroll_bar_sets_the_interval()
{
    QFETCH(int, start);
    QFETCH(int, action);
    QFETCH(QString, shown);
    Sandbox box;
    Game_state.Message_timer = std::int16_t(start);
    Form2 form(box.clock);
    open(form);
    QCOMPARE(form.lbl_Interval->text(), QString::number(start));
    // Works the bar through its own action, with no need to hit an arrow within its 17 by 17
    // pixels.
    form.VScroll1->triggerAction(QAbstractSlider::SliderAction(action));
    QCOMPARE(form.lbl_Interval->text(), shown);
}

void TestForm2::escape_and_close_requests_do_not_close()
{
    Sandbox box;
    Form2 form(box.clock);
    open(form);
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(form.isVisible());
    // Once more from a button, because a key sent to a child reaches the dialog by another way
    // than one sent to the dialog itself.
    QTest::keyClick(form.Option1[1], Qt::Key_Escape);
    QVERIFY(form.isVisible());
    // No default button: the Enter the reader advanced with does not close it unseen.
    QTest::keyClick(form.Option1[1], Qt::Key_Return);
    // Enter does not press OK even when it is sent to the OK button.
    QTest::keyClick(form.Command1, Qt::Key_Enter);
    QVERIFY(form.isVisible());
    form.close();
    QVERIFY(form.isVisible());
    // nullopt means that the key is not in the store: none of the attempts stored anything.
    QCOMPARE(Store_read(QStringLiteral("Message_speed")), std::nullopt);
}

void TestForm2::a_closed_dialog_takes_no_stray_clicks()
{
    Sandbox box;
    Form2 form(box.clock);
    open(form);
    click(form.Command1);
    QVERIFY(!form.isVisible());
    // Taken after OK has stored its options, as the text that must not change any more.
    const QString stored = box.store_text();
    // Clicks queued behind OK arrive once it closed the dialog.
    form.Option1[2]->setChecked(true);
    // The handlers are called directly, as a late click would call them, with the dialog already
    // hidden.
    form.Option1_Click(2);
    form.Command1_Click();
    QCOMPARE(box.clock.paused_total, 0);
    QCOMPARE(form.Label4->text(), QString());
    QCOMPARE(box.store_text(), stored);
    // Still the speed from the real OK, although button 2 is checked by now: the second
    // Command1_Click stored nothing.
    QCOMPARE(Store_read(QStringLiteral("Message_speed")), QStringLiteral("1"));
}

void TestForm2::exec_returns_after_ok()
{
    Sandbox box;
    Form2 form(box.clock);
    // Queued before exec(), which does not return until the dialog closes; the clicks run once its
    // event loop turns.
    QTimer::singleShot(0, &form, [&] {
        click(form.Option3[1]);
        click(form.Command1);
    });
    QCOMPARE(form.exec(), int(QDialog::Accepted));
    QCOMPARE(Store_read(QStringLiteral("Sound_use")), QStringLiteral("0"));
}

// Tab stops once in each row of option buttons, at the checked one, so the first and fourth stops
// change with the options. The last stop is the first again: five controls and back round.
void TestForm2::tab_reaches_every_control_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("sound");
    QTest::addColumn<QStringList>("visited"); // from the opening focus, Tab after Tab
    QTest::newRow("as a new game has them")
        << 1 << 1 << QStringList{"普通", "マニュアル", "scroll bar", "ON", "OK", "普通"};
    QTest::newRow("instant, sound off")
        << 3 << 0 << QStringList{"最速", "マニュアル", "scroll bar", "OFF", "OK", "最速"};
}

void TestForm2::tab_reaches_every_control()
{
    QFETCH(int, speed);
    QFETCH(int, sound);
    QFETCH(QStringList, visited);
    Sandbox box;
    Game_state.Message_speed = std::int16_t(speed);
    Game_state.Sound_use = std::int16_t(sound);
    Form2 form(box.clock);
    open(form);
    // focusWidget() gives a widget only while a window of the program is active.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const auto name = [&] {
        QWidget* w = QApplication::focusWidget();
        if (w == form.VScroll1)
            return QStringLiteral("scroll bar");
        auto* button = qobject_cast<QAbstractButton*>(w);
        // "?" stands for any other widget and for no focus at all, so a stray stop shows up in the
        // compared list.
        return button ? button->text() : QStringLiteral("?");
    };
    // Taken before any Tab. The round ends at the control it began with, so this picture must not
    // show a mark there yet, or the last comparison in the loop would fail.
    const QImage untouched = form.grab().toImage();
    QStringList forward{name()};
    for (int i = 1; i < visited.size(); ++i) {
        // Sent to whatever has the focus now, which changes with each step.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << name();
        // The frame shows where the focus went, and only there.
        QWidget* focus = QApplication::focusWidget();
        // The control's rectangle in window coordinates, widened by Margin on every side; mapTo()
        // also allows for controls that lie inside a frame.
        const QRect around(focus->mapTo(&form, QPoint(-FocusMark::Margin, -FocusMark::Margin)),
            focus->size() + QSize(2, 2) * FocusMark::Margin);
        const QImage now = form.grab().toImage();
        QVERIFY(now.copy(around) != untouched.copy(around));
        // One pixel in from the corner of the widened rectangle, outside the control itself, so
        // the colour can only come from the mark.
        QCOMPARE(now.pixelColor(around.topLeft() + QPoint(1, 1)), FocusMark::Color);
    }
    QCOMPARE(forward, visited);
    QStringList backward{name()};
    for (int i = 1; i < visited.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        // Put in front, so that going backwards builds the list in forward order and it can be
        // compared with the same one.
        backward.prepend(name());
    }
    QCOMPARE(backward, visited);
    // The scroll bar takes the arrow keys; nothing was chosen or stored on the way.
    form.VScroll1->setFocus();
    QTest::keyClick(form.VScroll1, Qt::Key_Down);
    // One step down from the interval of 3 that the dialog opened with.
    QCOMPARE(form.lbl_Interval->text(), QStringLiteral("4"));
    // The arrow key changed the dialog only; without OK nothing reaches the store.
    QCOMPARE(box.store_text(), QString());
}

QTEST_MAIN(TestForm2)
#include "test_form2.moc"

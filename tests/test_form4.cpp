// SPDX-License-Identifier: MIT
// The chapter select: the buttons the progress allows, replays played on the manual clock, the
// way back, and its buttons from the keyboard.

#include "ChapterSelect.h"
#include "Testing.h"

#include "player/Form1.h"
#include "screens/Form4.h"
#include "state/Module1.h"
#include "toolkit/Controls.h"
#include "toolkit/FocusMark.h"

#include <QApplication>
#include <QTest>

// Checks Form4 against a Sandbox: a test that depends on progress stores Chapter_no first, then
// builds the form from the sandbox's services and looks at which buttons show, how they are laid
// out, or how the dialog ends. The replay tests click a chapter button, which opens a Form1 over
// the select. ModalHandler's callback runs while that window is open, advances the manual clock
// and records what holds at that moment. The comparisons follow once the click has returned. The
// keyboard test compares grabbed images of the form to find where the focus frame is drawn.
class TestForm4 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void buttons_for_the_progress_data();
    void buttons_for_the_progress();
    void layout();
    void back_is_the_way_out();
    void replay_of_an_earlier_chapter_returns_to_the_select();
    void replay_of_the_latest_chapter_goes_on_and_new_buttons_appear();
    void keys_move_a_focus_frame_over_the_buttons();
};

void TestForm4::buttons_for_the_progress_data()
{
    QTest::addColumn<QString>("stored"); // empty: no key
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty store") << QString() << QStringList{"BACK"};
    QTest::newRow("progress 0") << "0" << QStringList{"BACK"};
    QTest::newRow("progress 3") << "3"
                                << QStringList{"Chapter 1", "Chapter 2", "Chapter 3", "BACK"};
    const QStringList all{"Chapter 1", "Chapter 2", "Chapter 3", "Chapter 4", "Epilogue", "BACK"};
    QTest::newRow("progress 5") << "5" << all;
    // Progress outside 0 to 5 must not index past the buttons: 7 gives the same list as 5, and -2
    // below gives the same as 0.
    QTest::newRow("past the epilogue") << "7" << all;
    QTest::newRow("negative") << "-2" << QStringList{"BACK"};
}

void TestForm4::buttons_for_the_progress()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, expected);
    Sandbox box;
    if (!stored.isEmpty())
        box.store_set(QStringLiteral("Chapter_no"), stored);
    // The progress has to be in the store before this, since the captions are compared straight
    // after construction, without showing the form.
    Form4 form(box.services);
    QCOMPARE(shown_captions(form), expected);
}

void TestForm4::layout()
{
    Sandbox box;
    Form4 form(box.services);
    QCOMPARE(form.size(), QSize(300, 300));
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    // The chapter buttons sit 32 apart, 88 + 4 * 32 = 216; BACK stands off by 48, at 264.
    const int ys[] = {88, 120, 152, 184, 216, 264};
    for (int i = 0; i < 6; ++i) {
        const QPushButton* b = form.Command1[i];
        QCOMPARE(b->geometry(), QRect(8, ys[i], 285, 25));
        QCOMPARE(b->font().pixelSize(), 16);
        QVERIFY(b->font().bold());
        QCOMPARE(b->palette().color(QPalette::Button), QColor(179, 139, 115));
    }
}

void TestForm4::back_is_the_way_out()
{
    Sandbox box;
    Form4 form(box.services);
    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    // The visibility check after this covers both Escape and the refused close.
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    QTest::mouseClick(form.Command1[5], Qt::LeftButton);
    QVERIFY(form.isHidden());
    QCOMPARE(form.result(), int(QDialog::Accepted));
}

void TestForm4::replay_of_an_earlier_chapter_returns_to_the_select()
{
    Sandbox box;
    box.store_set(QStringLiteral("Chapter_no"), QStringLiteral("3"));
    box.store_set(QStringLiteral("Message_speed"), QStringLiteral("2"));
    box.write_chapter(1, {"9,1,ミナ,一章"});
    // Chapter 2 exists, so a replay that wrongly ran on would have something to open and the
    // window would stay.
    box.write_chapter(2, {"8,1,ミナ,二章"});
    GameState during{};
    bool closed_itself = false;
    QWidget* parent = nullptr;
    ModalHandler modal([&](QDialog* d) {
        // Copied while the replay runs, because the comparisons come only after the click returns.
        during = Game_state;
        parent = d->parentWidget();
        box.clock.advance(100); // chapter 1 opens, runs to its end and closes the window
        closed_itself = d->isHidden();
    });
    Form4 form(box.services);
    form.show();
    // Reset right before the click, so that the speed of 2 seen during the replay comes from the
    // store and is not left over in Game_state.
    Game_reset();
    QTest::mouseClick(form.Command1[0], Qt::LeftButton);
    QCOMPARE(modal.seen, QStringList{"Form1"});
    QCOMPARE(parent, &form);
    QCOMPARE(during.Chapter_no, std::int16_t(1));
    QCOMPARE(during.Replay_flag, std::int16_t(1));
    QCOMPARE(during.Message_speed, std::int16_t(2)); // the stored options, not a new game's
    QVERIFY(closed_itself);
    QVERIFY(form.isVisible());
    // Replaying chapter 1 must not lower the stored progress from 3.
    QCOMPARE(Progress_read(), std::int16_t(3));
    QCOMPARE(shown_captions(form), (QStringList{"Chapter 1", "Chapter 2", "Chapter 3", "BACK"}));
}

void TestForm4::replay_of_the_latest_chapter_goes_on_and_new_buttons_appear()
{
    Sandbox box;
    box.store_set(QStringLiteral("Chapter_no"), QStringLiteral("3"));
    box.write_chapter(3, {"9,1,ミナ,三章"});
    box.write_chapter(4, {"8,1,トワ,四章"});
    QString name_in_chapter_four;
    bool button_before_return = true;
    Form4 form(box.services);
    ModalHandler modal([&](QDialog* d) {
        auto* game = qobject_cast<Form1*>(d);
        box.clock.advance(100); // chapter 3 ends: progress 4
        box.clock.advance(1000); // chapter 4 opens in the same window
        name_in_chapter_four = game->message.msg0->text();
        // Read while the game is still open: the progress is already 4, but the select adds the
        // button only after the game window has returned.
        button_before_return = !form.Command1[3]->isHidden();
        // Chapter 4 stays open at its message, so the game has to be closed here for the click to
        // return.
        game->close();
    });
    form.show();
    QTest::mouseClick(form.Command1[2], Qt::LeftButton);
    QCOMPARE(modal.seen, QStringList{"Form1"});
    QCOMPARE(name_in_chapter_four, QStringLiteral("トワ"));
    QVERIFY(!button_before_return);
    QCOMPARE(Progress_read(), std::int16_t(4));
    QCOMPARE(shown_captions(form),
        (QStringList{"Chapter 1", "Chapter 2", "Chapter 3", "Chapter 4", "BACK"}));
}

void TestForm4::keys_move_a_focus_frame_over_the_buttons()
{
    Sandbox box;
    box.store_set(QStringLiteral("Chapter_no"), QStringLiteral("3"));
    Form4 form(box.services);
    form.show();
    // Only an active window has a focus widget, which the checks below rely on.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(QApplication::focusWidget(), form.Command1[0]);
    // Until a key is used, the focus does not show: the select looks as it was drawn.
    const QImage untouched = form.grab().toImage();
    // Without any focus the picture must be the same, which proves that the first grab holds no
    // frame and can serve as the reference.
    form.Command1[0]->clearFocus();
    QCOMPARE(form.grab().toImage(), untouched);
    form.Command1[0]->setFocus();

    // The button's rectangle grown by the margin on each side, because the frame is drawn outside
    // the button.
    const auto around = [&](int i) {
        const int m = FocusMark::Margin;
        return form.Command1[i]->geometry().adjusted(-m, -m, m, m);
    };
    // Tab and the arrows go through the shown buttons in turn; the frame is around the focused
    // one alone.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Index into Command1 expected after the key. With progress 3, indexes 3 and 4 are hidden,
        // so Tab goes from 2 straight to BACK and from there round to 0.
        int focus;
    } steps[] = {{Qt::Key_Tab, {}, 1}, {Qt::Key_Tab, {}, 2}, {Qt::Key_Tab, {}, Form4::Back_index},
        {Qt::Key_Tab, {}, 0}, {Qt::Key_Tab, Qt::ShiftModifier, Form4::Back_index},
        {Qt::Key_Up, {}, 2}, {Qt::Key_Down, {}, Form4::Back_index}};
    for (const auto& step : steps) {
        // Sent to whichever button has the focus, so each step starts where the previous one ended
        // and their order matters.
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        QCOMPARE(QApplication::focusWidget(), form.Command1[step.focus]);
        const QImage now = form.grab().toImage();
        // Only the four shown buttons are compared; exactly one of them may differ from the
        // untouched picture.
        for (const int i : {0, 1, 2, int(Form4::Back_index)}) {
            const bool framed = now.copy(around(i)) != untouched.copy(around(i));
            QCOMPARE(framed, i == step.focus);
        }
        QCOMPARE(now.pixelColor(around(step.focus).topLeft() + QPoint(1, 1)), FocusMark::Color);
    }
    QVERIFY(form.isVisible()); // moving the focus chooses nothing
}

QTEST_MAIN(TestForm4)
#include "test_form4.moc"

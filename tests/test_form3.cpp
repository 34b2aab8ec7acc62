// SPDX-License-Identifier: MIT
// The name entry: what OK makes of the typed name, that OK is the only way out, and that Enter
// confirms only once the reader has used the box.

#include "Testing.h"

#include "desktop/KeyGate.h"
#include "player/Form3.h"
#include "state/Module1.h"
#include "toolkit/Store.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class TestForm3 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout();
    void ok_takes_the_name_data();
    void ok_takes_the_name();
    void enter_in_the_text_box_is_ok();
    void enter_confirms_once_the_box_was_used_data();
    void enter_confirms_once_the_box_was_used();
    void a_held_enter_does_not_confirm();
    void escape_and_close_requests_do_not_close();
    void exec_returns_after_ok();
    void the_gate_goes_with_the_application();
};

void TestForm3::layout()
{
    Sandbox box;
    Form3 form;
    QCOMPARE(form.size(), QSize(419, 49));
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(form.Label4->geometry(), QRect(0, 0, 217, 17));
    QCOMPARE(form.Text1->geometry(), QRect(208, 16, 145, 25));
    QCOMPARE(form.Command2->geometry(), QRect(368, 16, 41, 25));
    QCOMPARE(form.Command2->text(), QStringLiteral("OK"));
}

void TestForm3::ok_takes_the_name_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");

    // A QString copy, so that what each row streams has the type of the column; the table checks
    // the types at run time.
    const QString fallback = Default_name;
    QTest::newRow("empty") << "" << fallback;
    QTest::newRow("all spaces") << "   " << fallback;
    QTest::newRow("full-width spaces") << "　　" << fallback;
    QTest::newRow("both kinds of space") << " 　 " << fallback;
    // Spaces decide only whether the name counts as empty. Once there is another character,
    // nothing is trimmed.
    QTest::newRow("leading and trailing spaces kept") << "  ミナ "
                                                      << "  ミナ ";
    QTest::newRow("full-width space kept around a name") << "　ミナ　"
                                                         << "　ミナ　";
    QTest::newRow("comma kept") << "ミナ,ト"
                                << "ミナ,ト";
    // QString::trimmed() would strip a tab too, so a plain trimmed-and-empty test in the dialog
    // would fail this row.
    QTest::newRow("a tab is no space") << "\t"
                                       << "\t";
    QTest::newRow("latin") << "Mina"
                           << "Mina";
}

void TestForm3::ok_takes_the_name()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    Sandbox box;
    Form3 form;
    form.Text1->setText(typed);
    form.show();
    QTest::mouseClick(form.Command2, Qt::LeftButton);

    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    // The name has to arrive in both places: memory for the running game, the store for the next
    // start.
    QCOMPARE(Game_state.Chara_nm, name);
    QCOMPARE(Store_read(QStringLiteral("Chara_nm")), name);
}

void TestForm3::enter_in_the_text_box_is_ok()
{
    Sandbox box;
    Form3 form;
    form.Text1->setText(Default_name);
    form.show();
    QSignalSpy accepted(&form, &QDialog::accepted);
    // The default name is offered selected: what the input method commits replaces it.
    QInputMethodEvent typed;
    // The text arrives as one commit without key events, so the Return below is the only key the
    // dialog gets.
    typed.setCommitString(QStringLiteral("ミナ"));
    QCoreApplication::sendEvent(form.Text1, &typed);
    QCOMPARE(form.Text1->text(), QStringLiteral("ミナ"));
    QTest::keyClick(form.Text1, Qt::Key_Return);

    // Return in a QLineEdit emits returnPressed and can also reach the dialog's default button:
    // two routes that could each confirm.
    QCOMPARE(accepted.count(), 1); // one Enter, one OK
    QVERIFY(!form.isVisible());
    QCOMPARE(Game_state.Chara_nm, QStringLiteral("ミナ"));
    QCOMPARE(Store_read(QStringLiteral("Chara_nm")), QStringLiteral("ミナ"));
}

void TestForm3::enter_confirms_once_the_box_was_used_data()
{
    QTest::addColumn<QList<int>>("keys"); // key combinations clicked in the box first
    QTest::addColumn<bool>("ok"); // then OK clicked, not Enter
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("name"); // as stored

    const auto keys = [](std::initializer_list<QKeyCombination> list) {
        QList<int> combined;
        for (const QKeyCombination key : list)
            combined << key.toCombined();
        return combined;
    };
    const QString fallback = Default_name;
    // The tap that follows the entry's opening: the box untouched, the name unseen.
    QTest::newRow("Enter at once") << QList<int>{} << false << false << QString();
    QTest::newRow("Enter twice at once")
        << keys({Qt::Key_Return, Qt::Key_Enter}) << false << false << QString();
    QTest::newRow("after a modifier alone")
        << keys({Qt::Key_Control, Qt::Key_Shift}) << false << false << QString();
    QTest::newRow("after typing") << keys({Qt::Key_M, Qt::Key_I}) << false << true << "mi";
    QTest::newRow("after editing")
        << keys({Qt::Key_End, Qt::Key_Backspace}) << false << true << QStringLiteral("ラドヴィー");
    QTest::newRow("after deleting the whole name")
        << keys({Qt::Key_Delete}) << false << true << fallback;
    QTest::newRow("after moving the cursor") << keys({Qt::Key_Left}) << false << true << fallback;
    QTest::newRow("after moving to the start") << keys({Qt::Key_Home}) << false << true << fallback;
    QTest::newRow("after changing the selection")
        << keys({Qt::ShiftModifier | Qt::Key_Left}) << false << true << fallback;
    QTest::newRow("OK at once") << QList<int>{} << true << true << fallback;
    QTest::newRow("OK after Enter at once") << keys({Qt::Key_Return}) << true << true << fallback;
}

void TestForm3::enter_confirms_once_the_box_was_used()
{
    QFETCH(QList<int>, keys);
    QFETCH(bool, ok);
    QFETCH(bool, confirmed);
    QFETCH(QString, name);
    Sandbox box;
    Form3 form;
    form.Text1->setText(Default_name); // as the name command offers it
    form.show();
    QSignalSpy accepted(&form, &QDialog::accepted);
    for (const int key : keys) {
        const QKeyCombination combination = QKeyCombination::fromCombined(key);
        QTest::keyClick(form.Text1, combination.key(), combination.keyboardModifiers());
    }
    QCOMPARE(accepted.count(), 0);
    if (ok)
        QTest::mouseClick(form.Command2, Qt::LeftButton);
    else
        QTest::keyClick(form.Text1, Qt::Key_Return);

    QCOMPARE(accepted.count(), confirmed ? 1 : 0);
    QCOMPARE(form.isVisible(), !confirmed);
    QCOMPARE(Store_read(QStringLiteral("Chara_nm")),
        confirmed ? std::optional<QString>(name) : std::nullopt);
    if (!confirmed) {
        // Nothing was lost: the name is still offered, and OK takes it.
        QCOMPARE(form.Text1->text(), Default_name);
        QTest::mouseClick(form.Command2, Qt::LeftButton);
        QCOMPARE(accepted.count(), 1);
        QCOMPARE(Store_read(QStringLiteral("Chara_nm")), Default_name);
    }
}

void TestForm3::a_held_enter_does_not_confirm()
{
    Sandbox box;
    const KeyGate gate;
    QWidget before; // where the reader pressed Enter to advance the message
    before.show();
    QTest::keyPress(&before, Qt::Key_Return);
    Form3 form;
    form.Text1->setText(Default_name);
    form.show();
    // The reader moved in the box, so that a fresh Enter would confirm.
    QTest::keyClick(form.Text1, Qt::Key_Home);
    QSignalSpy accepted(&form, &QDialog::accepted);
    const auto send = [&](QEvent::Type type, bool repeat, quint64 time = 0) {
        QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), repeat);
        key.setTimestamp(time);
        QCoreApplication::sendEvent(form.Text1, &key);
    };
    for (int i = 0; i < 5; ++i) {
        send(QEvent::KeyPress, true); // the auto-repeat of the key held from before
        send(QEvent::KeyRelease, true);
    }
    // The server's repeat as a busy window sees it: unmarked, a release and a press at once.
    send(QEvent::KeyRelease, false, 5000);
    send(QEvent::KeyPress, false, 5000);
    send(QEvent::KeyRelease, false, 5040);
    QCOMPARE(accepted.count(), 0);
    QVERIFY(form.isVisible());
    // A press in the box confirms.
    send(QEvent::KeyPress, false, 6000);
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(Game_state.Chara_nm, Default_name);
}

void TestForm3::escape_and_close_requests_do_not_close()
{
    Sandbox box;
    // A name set beforehand, so that an unwanted write shows as a change.
    Game_state.Chara_nm = QStringLiteral("前");
    Form3 form;
    form.show();
    QTest::keyClick(form.Text1, Qt::Key_Escape);
    QVERIFY(form.isVisible());
    form.close();
    QVERIFY(form.isVisible());
    QCOMPARE(Game_state.Chara_nm, QStringLiteral("前"));
    QCOMPARE(Store_read(QStringLiteral("Chara_nm")), std::nullopt);
}

void TestForm3::exec_returns_after_ok()
{
    Sandbox box;
    Form3 form;
    form.Text1->setText(Default_name);
    // Queued before exec() blocks; the zero timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, &form, [&] { QTest::mouseClick(form.Command2, Qt::LeftButton); });
    QCOMPARE(form.exec(), int(QDialog::Accepted));
    QCOMPARE(Store_read(QStringLiteral("Chara_nm")), Default_name);
}

// Asserts nothing itself: the gate's parent is the application, which outlives the test object's
// run, so a fault would show as a crash at exit. Being the last slot, it leaves no gate behind for
// other tests.
void TestForm3::the_gate_goes_with_the_application()
{
    // As the player makes it: the application deletes it at exit, after its own end.
    new KeyGate(qApp);
}

QTEST_MAIN(TestForm3)
#include "test_form3.moc"

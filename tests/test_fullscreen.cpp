// SPDX-License-Identifier: MIT
// The game window filling the screen: F11 and Alt+Enter, the content centred at a whole scale,
// clicks mapped back onto the stage and the wait marker, and the window back where it was.

#include "Testing.h"

#include "player/Form1.h"
#include "toolkit/ClickLabel.h"
#include "toolkit/Surface.h"

#include <QLabel>
#include <QScreen>
#include <QTest>

namespace {

struct Game {
    explicit Game(Sandbox& box)
        : box(box)
        , form(box.services)
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        box.clock.advance(100);
    }
    QString name() const { return form.message.msg0->text(); }
    // A click at the window point that shows content point `at` while fullscreen.
    void click(QPoint at)
    {
        const ScreenFill fill = Scale_fill(Form1::Window_size, form.size());
        const QPoint shown = fill.offset + at * fill.scale + QPoint(fill.scale / 2, fill.scale / 2);
        QTest::mouseClick(&form, Qt::LeftButton, {}, shown);
    }

    Sandbox& box;
    Form1 form;
};

} // namespace

class TestFullscreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keys_toggle_it_data();
    void keys_toggle_it();
    void clicks_reach_their_targets();
    void the_window_comes_back_where_it_was();
};

void TestFullscreen::keys_toggle_it_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F11") << int(Qt::Key_F11) << 0;
    QTest::newRow("Alt+Enter") << int(Qt::Key_Return) << int(Qt::AltModifier);
    QTest::newRow("Alt+keypad Enter") << int(Qt::Key_Enter) << int(Qt::AltModifier);
}

void TestFullscreen::keys_toggle_it()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Sandbox box;
    box.write_chapter(0, {"8,1,first,x", "8,1,second,y"});
    Game game(box);
    QCOMPARE(game.name(), QStringLiteral("first"));
    QTest::keyClick(&game.form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(game.form.fullscreen.active());
    QCOMPARE(game.form.size(), game.form.screen()->geometry().size());
    // The key toggles; it never advances the waiting message, Alt+Enter included.
    QCOMPARE(game.name(), QStringLiteral("first"));
    QTest::keyClick(&game.form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(!game.form.fullscreen.active());
    QCOMPARE(game.form.size(), Form1::Window_size);
    QCOMPARE(game.name(), QStringLiteral("first"));
    // Enter still advances, fullscreen or not.
    game.form.fullscreen.set_active(true);
    QTest::keyClick(&game.form, Qt::Key_Return);
    QCOMPARE(game.name(), QStringLiteral("second"));
}

void TestFullscreen::clicks_reach_their_targets()
{
    Sandbox box;
    box.write_chapter(0, {"8,1,first,x", "8,1,second,y"});
    Game game(box);
    game.form.fullscreen.set_active(true);
    QVERIFY(!game.form.content->isVisible());

    // The black around the content takes no click.
    QTest::mouseClick(&game.form, Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(game.name(), QStringLiteral("first"));
    // The wait marker, where it is drawn.
    const QRect marker = game.form.message.lbl_Next->geometry();
    game.click(marker.center());
    QCOMPARE(game.name(), QStringLiteral("second"));
    // The stage opens the options, as a left click on it does.
    ModalHandler modal;
    game.click(game.form.stage.main->geometry().center());
    QCOMPARE(modal.seen, QStringList{"Form2"});
    // A right click is no click.
    const QPoint stage = game.form.stage.main->geometry().center();
    const ScreenFill fill = Scale_fill(Form1::Window_size, game.form.size());
    QTest::mouseClick(&game.form, Qt::RightButton, {}, fill.offset + stage * fill.scale);
    QCOMPARE(modal.seen, QStringList{"Form2"});
}

void TestFullscreen::the_window_comes_back_where_it_was()
{
    Sandbox box;
    box.write_chapter(0, {"8,1,first,x"});
    Game game(box);
    game.form.move(40, 30);
    const QPoint where = game.form.pos();
    game.form.fullscreen.set_active(true);
    game.form.fullscreen.set_active(false);
    QCOMPARE(game.form.pos(), where);
    QCOMPARE(game.form.minimumSize(), Form1::Window_size);
    QCOMPARE(game.form.maximumSize(), Form1::Window_size);
    QVERIFY(game.form.content->isVisible());
    QVERIFY(!game.form.message.lbl_Next->isHidden());
}

QTEST_MAIN(TestFullscreen)
#include "test_fullscreen.moc"

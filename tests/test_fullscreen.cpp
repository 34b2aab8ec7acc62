// SPDX-License-Identifier: MIT
// The game window filling the screen: F11 (Alt+Enter is Enter there), the content centred at a
// whole scale, clicks mapped back onto the stage and the wait marker, and the window back where it
// was; and the context menu of every window, which holds fullscreen and the scale.

#include "GameWindow.h"
#include "Picture_bytes.h"

#include "desktop/ContextMenu.h"
#include "desktop/WindowSettings.h"
#include "player/Form1.h"
#include "state/Module1.h"
#include "toolkit/ClickLabel.h"
#include "toolkit/PictureReduce.h"
#include "toolkit/Store.h"
#include "toolkit/Surface.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

// Shown on the screen, its chapter opened.
struct Game : GameWindow {
    explicit Game(Sandbox& box)
        : GameWindow(box)
    {
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        start();
    }
    // A click at the window point that shows content point `at` while fullscreen.
    void click(QPoint at) { QTest::mouseClick(&form, Qt::LeftButton, {}, shown(at)); }
    // The window point that shows the middle of content pixel `at` while fullscreen.
    QPoint shown(QPoint at) const
    {
        return Scale_fill_to_window(QPointF(at) + QPointF(0.5, 0.5), 1, form.fullscreen.fill())
            .toPoint();
    }
};

} // namespace

class TestFullscreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keys_toggle_it_data();
    void keys_toggle_it();
    void clicks_reach_their_targets();
    void the_window_comes_back_where_it_was();
    void on_another_screen_it_fills_that_one();
    void the_typed_text_is_drawn_anew_at_a_new_ratio();
    void filling_keeps_every_picture_pixel_one_block_data();
    void filling_keeps_every_picture_pixel_one_block();
    void at_a_whole_factor_filling_draws_what_whole_pixels_draw();
    void a_change_drawn_in_its_part_is_what_a_whole_drawing_gives();
    void filling_draws_the_text_at_the_whole_scale();
    void a_kept_picture_and_the_paint_s_own_pixels_agree_data();
    void a_kept_picture_and_the_paint_s_own_pixels_agree();
    void the_menu_holds_fullscreen_and_the_scale();
    void a_right_click_opens_the_menu_and_nothing_else();
};

namespace {

// A background whose every pixel differs from its neighbours, so that a blur shows anywhere.
QRgb Pattern(int x, int y)
{
    return qRgb((x * 37) % 256, (y * 53) % 256, ((x + 2 * y) * 29) % 256);
}

void Pattern_back_show(Sandbox& box, Form1& form)
{
    QImage back(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < back.height(); ++y)
        for (int x = 0; x < back.width(); ++x)
            back.setPixel(x, y, Pattern(x, y));
    box.write_file(QStringLiteral("img/back01"), Encoded(back, "bmp"));
    form.stage.Back_show(1);
}

// The game window's content filling a screen of `size` device pixels in `mode`.
QImage Shown(Form1& form, QSize size, FillMode mode)
{
    form.fullscreen.set_mode(mode);
    QImage screen(size, QImage::Format_RGB32);
    QPainter p(&screen);
    form.fullscreen.draw(p, size, 1);
    return screen;
}

QAction* entry(QMenu* menu, const QString& starting)
{
    for (QAction* a : menu->actions())
        if (a->text().startsWith(starting))
            return a;
    return nullptr;
}

} // namespace

void TestFullscreen::keys_toggle_it_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("toggles"); // or advances the waiting message, as Enter does
    QTest::newRow("F11") << int(Qt::Key_F11) << 0 << true;
    QTest::newRow("Alt+Enter") << int(Qt::Key_Return) << int(Qt::AltModifier) << false;
    QTest::newRow("Alt+keypad Enter") << int(Qt::Key_Enter) << int(Qt::AltModifier) << false;
}

void TestFullscreen::keys_toggle_it()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, toggles);
    Sandbox box;
    box.write_chapter(0, {"8,1,first,x", "8,1,second,y"});
    Game game(box);
    QCOMPARE(game.name(), QStringLiteral("first"));
    QTest::keyClick(&game.form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (!toggles) {
        QVERIFY(!game.form.fullscreen.active());
        QCOMPARE(game.name(), QStringLiteral("second"));
        return;
    }
    QVERIFY(game.form.fullscreen.active());
    QCOMPARE(game.form.size(), game.form.screen()->geometry().size());
    // The key toggles; it never advances the waiting message.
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
    QTest::mouseClick(&game.form, Qt::RightButton, {}, game.shown(stage));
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

void TestFullscreen::on_another_screen_it_fills_that_one()
{
    Sandbox box;
    box.write_chapter(0, {"8,1,first,x", "8,1,second,y"});
    Game game(box);
    game.form.fullscreen.set_active(true);
    // Put on a screen of another size, as when its screen goes: it fills the one it is on now,
    // and the clicks follow the content there.
    game.form.resize(game.form.size() - QSize(100, 60));
    QEvent moved(QEvent::ScreenChangeInternal);
    QApplication::sendEvent(&game.form, &moved);
    QCOMPARE(game.form.geometry(), game.form.screen()->geometry());
    game.click(game.form.message.lbl_Next->geometry().center());
    QCOMPARE(game.name(), QStringLiteral("second"));
}

void TestFullscreen::the_typed_text_is_drawn_anew_at_a_new_ratio()
{
    Sandbox box;
    box.write_chapter(0, {"9,1,first,ＡＢ", "8,1,second,　ＣＤ,　ＥＦ"});
    Game_state.Message_speed = 3;
    // Typed at 1, then filling the screen at 3 ...
    Game after(box);
    QCOMPARE(after.form.message.msg1->image().devicePixelRatio(), 1.0);
    Surface::Ratio_set(after.form.content, 3);
    const QImage redrawn = after.form.message.msg1->image();
    // ... is what typing at 3 gives: the glyphs drawn at 3, not enlarged.
    Game_state.Message_speed = 3;
    Form1 before(box.services);
    Surface::Ratio_set(before.content, 3);
    before.show();
    box.clock.advance(100);
    const QImage typed = before.message.msg1->image();
    QCOMPARE(redrawn.size(), QSize(569, 81) * 3);
    QCOMPARE(redrawn.devicePixelRatio(), 3.0);
    QCOMPARE(redrawn, typed);
}

void TestFullscreen::filling_keeps_every_picture_pixel_one_block_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1280x800") << QSize(1280, 800);
    QTest::newRow("1366x768") << QSize(1366, 768);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
    QTest::newRow("2560x1440") << QSize(2560, 1440);
}

void TestFullscreen::filling_keeps_every_picture_pixel_one_block()
{
    QFETCH(QSize, screen);
    Sandbox box;
    box.write_chapter(0, {"8,1,first,x"});
    // The first window's hint lies over the stage, in text: shown already, the stage is alone.
    QVERIFY(QDir().mkpath(QFileInfo(First_hint_path()).absolutePath()));
    QFile hint(First_hint_path());
    QVERIFY(hint.open(QIODevice::WriteOnly));
    hint.close();
    Game game(box);
    Pattern_back_show(box, game.form);
    const QImage shown = Shown(game.form, screen, FillMode::Fill);
    const ScreenFill fill = game.form.fullscreen.fill();
    // What the content shows at 1: the pattern, and whatever lies on the stage.
    const QImage one = Shown(game.form, Form1::Window_size, FillMode::Whole);
    QVERIFY(!fill.whole());
    QCOMPARE(fill.size.height(), screen.height());
    // Each picture pixel of the stage covers a block of the screen; every screen pixel wholly
    // inside that block is the picture pixel's own colour, and the blocks differ by at most one
    // column or row.
    const QPoint origin = game.form.stage.main->mapTo(game.form.content, QPoint(2, 2));
    const double across = double(fill.size.width()) / fill.content.width();
    const double down = double(fill.size.height()) / fill.content.height();
    const int least = int(std::floor(across)) - 1;
    int bad = 0;
    for (int y = 0; y < 396; y += 3) {
        for (int x = 0; x < 596; ++x) {
            const QPoint at = origin + QPoint(x, y);
            const int left = int(std::ceil(fill.offset.x() + at.x() * across));
            const int right = int(std::floor(fill.offset.x() + (at.x() + 1) * across));
            const int top = int(std::ceil(fill.offset.y() + at.y() * down));
            const int bottom = int(std::floor(fill.offset.y() + (at.y() + 1) * down));
            QVERIFY(right - left >= least);
            for (int sy = top; sy < bottom; ++sy)
                for (int sx = left; sx < right; ++sx)
                    if (shown.pixel(sx, sy) != one.pixel(at) && bad++ < 5)
                        qWarning("picture pixel %d,%d: screen pixel %d,%d is %08x, not %08x", x, y,
                            sx, sy, shown.pixel(sx, sy), one.pixel(at));
        }
    }
    QCOMPARE(bad, 0);
}

void TestFullscreen::at_a_whole_factor_filling_draws_what_whole_pixels_draw()
{
    Sandbox box;
    box.write_chapter(0, {"9,1,first,ＡＢ"});
    Game game(box);
    Pattern_back_show(box, game.form);
    for (const int factor : {1, 2, 3}) {
        const QSize exact = Form1::Window_size * factor;
        const QImage whole = Shown(game.form, exact, FillMode::Whole);
        QCOMPARE(Shown(game.form, exact, FillMode::Fill), whole);
        // A screen with room left over on one side only: the same picture, centred.
        const QSize wider = exact + QSize(40, 0);
        QCOMPARE(Shown(game.form, wider, FillMode::Fill).copy(QRect(QPoint(20, 0), exact)), whole);
        QCOMPARE(Shown(game.form, wider, FillMode::Whole), Shown(game.form, wider, FillMode::Fill));
    }
}

void TestFullscreen::a_change_drawn_in_its_part_is_what_a_whole_drawing_gives()
{
    Sandbox box;
    box.write_chapter(0, {"8,1,first,ＡＢ", "8,1,second,ＣＤＥ,ＦＧ", "8,1,third,Ｈ"});
    Game game(box);
    Pattern_back_show(box, game.form);
    box.clock.advance(2000);
    const QSize screen(1366, 768);
    QImage part = Shown(game.form, screen, FillMode::Fill);
    // A new message, the box hidden and shown, another message: each drawn in its part over
    // what was drawn before.
    const std::function<void()> changes[] = {
        [&] { QTest::keyClick(&game.form, Qt::Key_Return); },
        [&] { QTest::keyClick(&game.form, Qt::Key_Delete); },
        [&] { QTest::keyClick(&game.form, Qt::Key_Return); },
        [&] { QTest::keyClick(&game.form, Qt::Key_Return); },
    };
    int drawn = 0;
    for (const auto& change : changes) {
        change();
        // As the event loop looks for changes before it waits, then paints.
        if (!game.form.fullscreen.content_changed())
            continue;
        ++drawn;
        // Painted only where the view says the change lies, over what was painted before.
        {
            QPainter p(&part);
            p.setClipRect(game.form.fullscreen.changed_in_window());
            game.form.fullscreen.draw(p, screen, 1);
        }
        game.form.fullscreen.set_mode(FillMode::Whole); // forgets what was drawn
        QCOMPARE(part, Shown(game.form, screen, FillMode::Fill));
    }
    QCOMPARE(drawn, 4);
}

void TestFullscreen::filling_draws_the_text_at_the_whole_scale()
{
    Sandbox box;
    box.write_chapter(0, {"9,1,first,ＡＢＣ"});
    Game game(box);
    Pattern_back_show(box, game.form);
    box.clock.advance(2000);
    for (const QSize screen : {QSize(1280, 800), QSize(1366, 768)}) {
        const QImage shown = Shown(game.form, screen, FillMode::Fill);
        const ScreenFill fill = game.form.fullscreen.fill();
        // The typed text as the content drawn at the whole scale, averaged down: its glyphs at
        // the screen's resolution, not enlarged from one pixel each.
        const QImage at_whole = Shown(game.form, Form1::Window_size * fill.scale, FillMode::Whole);
        const QImage averaged = Picture_reduce(at_whole, fill.size);
        const QWidget* text = game.form.message.msg1;
        const QRect inner
            = QRect(text->mapTo(game.form.content, QPoint()), text->size()).adjusted(1, 1, -1, -1);
        const QRect part = Picture_reduce_covering(fill.content, fill.size, inner);
        QCOMPARE(shown.copy(part.translated(fill.offset)), averaged.copy(part));
    }
}

void TestFullscreen::a_kept_picture_and_the_paint_s_own_pixels_agree_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<int>("ratio");
    QTest::newRow("1366x768") << QSize(1366, 768) << 1;
    QTest::newRow("1280x800 at 2") << QSize(640, 400) << 2;
    QTest::newRow("1366x768 at 2") << QSize(683, 384) << 2;
}

void TestFullscreen::a_kept_picture_and_the_paint_s_own_pixels_agree()
{
    QFETCH(QSize, screen);
    QFETCH(int, ratio);
    Sandbox box;
    box.write_chapter(0, {"8,1,first,ＡＢ", "8,1,second,ＣＤＥ,ＦＧ", "8,1,third,Ｈ"});
    Game game(box);
    Pattern_back_show(box, game.form);
    box.clock.advance(2000);
    game.form.fullscreen.set_mode(FillMode::Fill);
    const auto paint = [&](QPaintDevice& on, QRect clip) {
        QPainter p(&on);
        if (!clip.isNull())
            p.setClipRect(clip);
        game.form.fullscreen.draw(p, screen, ratio);
    };
    // Pixels of 24 bits the view does not write itself: it keeps a picture, changes it in parts
    // and copies it. Those of 32 bits (the window's backing store) it writes straight. Changed in
    // parts, the first ends as the second draws it whole.
    QImage kept(screen * ratio, QImage::Format_RGB888);
    kept.setDevicePixelRatio(ratio);
    paint(kept, {});
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(&game.form, i == 1 ? Qt::Key_Delete : Qt::Key_Return);
        box.clock.advance(2000);
        if (game.form.fullscreen.content_changed())
            paint(kept, game.form.fullscreen.changed_in_window());
    }
    QImage own(screen * ratio, QImage::Format_RGB32);
    own.setDevicePixelRatio(ratio);
    own.fill(Qt::red);
    paint(own, {});
    QCOMPARE(kept, own.convertToFormat(QImage::Format_RGB888));
}

void TestFullscreen::the_menu_holds_fullscreen_and_the_scale()
{
    Sandbox box;
    box.write_chapter(0, {"8,1,first,x"});
    QWidget title;
    {
        const std::unique_ptr<QMenu> menu(ContextMenu::Menu_make(&title));
        // Only the game window fills the screen.
        QVERIFY(!entry(menu.get(), "Fullscreen")->isEnabled());
        QVERIFY(entry(menu.get(), "Fullscreen")->text().contains(QLatin1String("F11")));
        QVERIFY(entry(menu.get(), "Automatic scale")->isChecked());
        QVERIFY(entry(menu.get(), "Scale 3×")->text().contains(QLatin1String("--scale 3")));
        entry(menu.get(), "Scale 3×")->trigger();
    }
    QCOMPARE(Store_read(QStringLiteral("Scale"), Window_group), QStringLiteral("3"));
    {
        const std::unique_ptr<QMenu> menu(ContextMenu::Menu_make(&title));
        QVERIFY(entry(menu.get(), "Scale 3×")->isChecked());
        QVERIFY(entry(menu.get(), "Scale 3×")->text().contains(QLatin1String("next start")));
    }

    Game game(box);
    for (const bool on : {true, false}) {
        const std::unique_ptr<QMenu> menu(ContextMenu::Menu_make(&game.form));
        QAction* full = entry(menu.get(), "Fullscreen");
        QVERIFY(full->isEnabled());
        QCOMPARE(full->isChecked(), !on);
        full->trigger();
        QCOMPARE(game.form.fullscreen.active(), on);
        QCOMPARE(Store_read(QStringLiteral("Fullscreen"), Window_group),
            on ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // How it fills the screen: stored, and at once for the window it was chosen in.
    for (const auto& [name, mode] : {std::pair{"Whole pixels only", FillMode::Whole},
             std::pair{"Fill the screen", FillMode::Fill}}) {
        const std::unique_ptr<QMenu> menu(ContextMenu::Menu_make(&game.form));
        QVERIFY(!entry(menu.get(), name)->isChecked());
        entry(menu.get(), name)->trigger();
        QCOMPARE(game.form.fullscreen.mode(), mode);
        QCOMPARE(Window_fill_mode_read(), mode);
    }
    // Over the game window, a dialog's menu reaches its fullscreen too.
    QDialog over(&game.form);
    const std::unique_ptr<QMenu> menu(ContextMenu::Menu_make(&over));
    QVERIFY(entry(menu.get(), "Fullscreen")->isEnabled());
    QVERIFY(!box.store_text().contains(QLatin1String("[setting]")));
}

void TestFullscreen::a_right_click_opens_the_menu_and_nothing_else()
{
    Sandbox box;
    box.write_chapter(0, {"8,1,first,x", "8,1,second,y"});
    ContextMenu menus;
    Game game(box);
    ModalHandler modal;
    QWidget* stage = game.form.stage.main;
    QContextMenuEvent right(
        QContextMenuEvent::Mouse, QPoint(300, 200), stage->mapToGlobal(QPoint(300, 200)));
    QApplication::sendEvent(stage, &right);
    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(shown);
    QVERIFY(entry(shown, "Fullscreen"));
    shown->close();
    QVERIFY(modal.seen.isEmpty());
    QCOMPARE(game.name(), QStringLiteral("first"));

    // A text box keeps its own menu.
    QLineEdit text;
    text.show();
    QContextMenuEvent on_text(
        QContextMenuEvent::Mouse, QPoint(5, 5), text.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&text, &on_text);
    auto* own = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(own);
    QVERIFY(!entry(own, "Fullscreen"));
    own->close();
}

QTEST_MAIN(TestFullscreen)
#include "test_fullscreen.moc"

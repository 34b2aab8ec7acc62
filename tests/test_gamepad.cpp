// SPDX-License-Identifier: MIT
// The pad's buttons in the real windows, from a pad of SDL's virtual joystick driver through
// SDL's controller mapping and events (no device, no hardware): A advances, B opens and closes
// the menu and the backlog, the d-pad and the stick move in a menu, the left shoulder opens the
// backlog, the right trigger held skips, Y hides the box, Start opens the settings, Select fills
// the screen, the name grid types a name; pads plugged in and pulled out while playing; and the
// stick and trigger turned into buttons without chatter.

#include "GameWindow.h"

#include "comforts/NameGrid.h"
#include "comforts/ReaderFlags.h"
#include "desktop/ContextMenu.h"
#include "desktop/GamepadKeys.h"
#include "player/Form3.h"
#include "screens/SettingsWindow.h"
#include "state/Module1.h"
#include "toolkit/Gamepad.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

struct Game : GameWindow {
    explicit Game(Sandbox& box)
        : GameWindow(box)
    {
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        start();
    }
};

QMenu* open_menu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// SDL's controllers with only virtual pads in them, and the keys they become.
struct Pads {
    explicit Pads(bool plugged = true)
        : source(Gamepad_open_virtual(nullptr))
        , keys(source.get(), nullptr)
        , pad(source.get(), plugged)
    {
        if (source)
            QObject::connect(
                source.get(), &GamepadSource::pads_changed, [this](int n) { counts << n; });
    }
    std::unique_ptr<GamepadSource> source;
    GamepadKeys keys;
    VirtualPad pad;
    QList<int> counts; // pads connected, each time that changed
};

} // namespace

class TestGamepad : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Settings_install(); }
    void the_pad_reads_the_game();
    void the_menu_opens_and_closes_by_the_pad();
    void start_asks_for_the_settings();
    void the_settings_window_goes_by_the_pad();
    void the_name_grid_types_a_name();
    void pads_come_and_go_while_playing();
    void with_the_keyboard_the_name_entry_is_as_ever();
    void the_stick_and_the_trigger_are_buttons_data();
    void the_stick_and_the_trigger_are_buttons();
    void the_mapping_names_every_button();
    void devices_coming_and_going_wake_the_watch();
};

void TestGamepad::the_pad_reads_the_game()
{
    Sandbox box;
    box.write_chapter(0, {"8,1,first,x", "8,1,second,y", "8,1,third,z", "8,1,fourth,w"});
    ContextMenu menus;
    Pads pads;
    QVERIFY(pads.pad.plugged());
    VirtualPad& pad = pads.pad;
    GamepadKeys& keys = pads.keys;
    Game game(box);
    const auto click = [&](PadButton b) { pad.click(b); };
    QCOMPARE(game.name(), QStringLiteral("first"));
    click(PadButton::A);
    QCOMPARE(game.name(), QStringLiteral("second"));
    QVERIFY(keys.pad_last());

    // The left shoulder opens the backlog (which holds the reading in a loop of its own; A
    // there returns to the chosen message, as Enter does); B closes it, and brings no menu there.
    bool inside = false;
    QTimer::singleShot(0, &game.form, [&] {
        inside = game.comforts.backlog.is_open();
        click(PadButton::B);
    });
    click(PadButton::Left_shoulder);
    QVERIFY(inside);
    QVERIFY(!game.comforts.backlog.is_open());
    QVERIFY(!open_menu());

    // Y hides the box; A shows it again and only that.
    click(PadButton::Y);
    QVERIFY(game.comforts.box_hide.hidden());
    click(PadButton::A);
    QVERIFY(!game.comforts.box_hide.hidden());
    QCOMPARE(game.name(), QStringLiteral("second"));

    // The right trigger held skips, until it comes up (unread text too, so that it goes here).
    // Half way down is not yet pressed; the trigger let go to a quarter is.
    Reader_flag_write(Reader_skip_unread, true);
    pad.set(PadStick::Right_trigger, 12000);
    QVERIFY(!game.comforts.skip.active());
    pad.set(PadStick::Right_trigger, 30000);
    QVERIFY(game.comforts.skip.active());
    pad.set(PadStick::Right_trigger, 10000);
    QVERIFY(game.comforts.skip.active());
    pad.set(PadButton::Right_trigger, false);
    QVERIFY(!game.comforts.skip.active());

    // Select fills the screen, and back.
    click(PadButton::Select);
    QVERIFY(game.form.fullscreen.active());
    click(PadButton::Select);
    QVERIFY(!game.form.fullscreen.active());

    // A key of the keyboard makes it the last input again.
    QTest::keyClick(&game.form, Qt::Key_Shift);
    QVERIFY(!keys.pad_last());
}

void TestGamepad::the_menu_opens_and_closes_by_the_pad()
{
    Sandbox box;
    box.write_chapter(0, {"8,1,first,x", "8,1,second,y"});
    ContextMenu menus;
    Pads pads;
    VirtualPad& pad = pads.pad;
    QVERIFY(pad.plugged());
    Game game(box);
    pad.click(PadButton::B);
    QMenu* menu = open_menu();
    QVERIFY(menu);
    QVERIFY(menu->actions().size() > 3);
    // The d-pad goes down the entries, as the arrow keys do, and the stick as well.
    pad.click(PadButton::Down);
    QAction* first = menu->activeAction();
    QVERIFY(first);
    pad.click(PadButton::Down);
    QAction* second = menu->activeAction();
    QVERIFY(second && second != first);
    pad.set(PadStick::Left_y, -30000);
    pad.set(PadStick::Left_y, -1000);
    QCOMPARE(menu->activeAction(), first);
    pad.set(PadStick::Left_y, 20000); // held down: one step, however long
    pad.set(PadStick::Left_y, 32767);
    QCOMPARE(menu->activeAction(), second);
    pad.set(PadStick::Left_y, 0);
    pad.click(PadButton::B);
    QVERIFY(!open_menu());
    QCOMPARE(game.name(), QStringLiteral("first"));
}

void TestGamepad::start_asks_for_the_settings()
{
    // Start is F1 where the reader is: the settings window opens on it in every window.
    Sandbox box;
    box.write_chapter(0, {"8,1,first,x"});
    ContextMenu menus;
    Pads pads;
    QVERIFY(pads.pad.plugged());
    Game game(box);
    pads.pad.click(PadButton::Start);
    QPointer<SettingsWindow> settings = Settings_window();
    QVERIFY(settings);
    QVERIFY(settings->isVisible());
    QVERIFY(!open_menu());
    QCOMPARE(game.name(), QStringLiteral("first"));
    delete settings;
}

void TestGamepad::the_settings_window_goes_by_the_pad()
{
    // A pad has no Tab and no Space: in the settings window its arrows go from choice to
    // choice and change them, A ticks, and B or Start close the window.
    Sandbox box;
    box.write_chapter(0, {"8,1,first,x"});
    ContextMenu menus;
    Pads pads;
    QVERIFY(pads.pad.plugged());
    Game game(box);
    VirtualPad& pad = pads.pad;
    pad.click(PadButton::Start);
    QPointer<SettingsWindow> settings = Settings_window();
    QVERIFY(settings);
    QApplication::setActiveWindow(settings);
    QVERIFY(QTest::qWaitForWindowActive(settings));
    const auto focus = [] { return QApplication::focusWidget(); };
    QCOMPARE(focus(), settings->page_list);

    pad.click(PadButton::Right);
    auto* list = qobject_cast<QComboBox*>(focus());
    QVERIFY2(list, "the Screen page opens on its scale");
    const int was = list->currentIndex();
    pad.click(PadButton::Right);
    QCOMPARE(list->currentIndex(), was + 1);
    const SettingChoice& scale = settings->pages()[0].choices[0];
    QCOMPARE(Setting_value(scale), list->currentData().toString());
    pad.click(PadButton::Left);
    QCOMPARE(list->currentIndex(), was);

    QCheckBox* box_ = nullptr;
    for (int i = 0; i < 10 && !box_; ++i) {
        pad.click(PadButton::Down);
        box_ = qobject_cast<QCheckBox*>(focus());
    }
    QVERIFY2(box_, "down reaches the page's tick box");
    const bool ticked = box_->isChecked();
    pad.click(PadButton::A);
    QCOMPARE(box_->isChecked(), !ticked);
    pad.click(PadButton::A);
    QCOMPARE(box_->isChecked(), ticked);
    pad.click(PadButton::Left);
    QCOMPARE(focus(), settings->page_list);
    pad.click(PadButton::Down);
    QCOMPARE(settings->page_list->currentRow(), 1);

    pad.click(PadButton::B);
    QTRY_VERIFY(!settings || !settings->isVisible());
    QVERIFY(!open_menu());
    pad.click(PadButton::Start);
    settings = Settings_window();
    QVERIFY(settings && settings->isVisible());
    pad.click(PadButton::Start);
    QTRY_VERIFY(!settings || !settings->isVisible());
    QCOMPARE(game.name(), QStringLiteral("first"));
}

void TestGamepad::the_name_grid_types_a_name()
{
    Sandbox box;
    box.write_chapter(0, {"8,1,first,x", "C", "8,1,＠,＠です"});
    Pads pads;
    QVERIFY(pads.pad.plugged());
    const auto click = [&](PadButton b) { pads.pad.click(b); };
    QString offered, after_erase;
    bool grid_shown = false;
    ModalHandler modal([&](QDialog* d) {
        // It opened as A went down; the reader lets A up before anything else.
        pads.pad.set(PadButton::A, false);
        auto* entry = qobject_cast<Form3*>(d);
        QVERIFY(entry);
        auto* grid = entry->findChild<NameGrid*>();
        QVERIFY(grid);
        grid_shown = grid->isVisible();
        offered = entry->Text1->text();
        QCOMPARE(grid->lit(), QStringLiteral("ア"));
        // ミ: three rows down, one right; it replaces the name offered.
        for (const PadButton b :
            {PadButton::Down, PadButton::Down, PadButton::Down, PadButton::Right})
            click(b);
        QCOMPARE(grid->lit(), QStringLiteral("ミ"));
        click(PadButton::A);
        click(PadButton::A);
        click(PadButton::B); // erases the last one
        after_erase = entry->Text1->text();
        // ナ, one row up and one left.
        click(PadButton::Up);
        click(PadButton::Left);
        QCOMPARE(grid->lit(), QStringLiteral("ナ"));
        click(PadButton::A);
        // Down to the commands, then along them to confirm.
        for (int i = 0; i < 20 && grid->lit() != QStringLiteral("カナ"); ++i)
            click(PadButton::Down);
        QCOMPARE(grid->lit(), QStringLiteral("カナ"));
        while (grid->lit() != QStringLiteral("決定"))
            click(PadButton::Right);
        click(PadButton::A);
        QVERIFY(!entry->isVisible());
    });
    Game game(box);
    click(PadButton::A); // the pad advances into the name entry
    QCOMPARE(modal.seen, QStringList{"Form3"});
    QVERIFY(grid_shown);
    QCOMPARE(offered, Default_name);
    QCOMPARE(after_erase, QStringLiteral("ミ"));
    QCOMPARE(Game_state.Chara_nm, QStringLiteral("ミナ"));
    QCOMPARE(game.name(), QStringLiteral("ミナ"));
}

void TestGamepad::pads_come_and_go_while_playing()
{
    Sandbox box;
    box.write_chapter(0, {"8,1,first,x", "8,1,second,y", "8,1,third,z", "8,1,fourth,w"});
    Pads pads(false);
    QVERIFY(pads.source);
    QVERIFY(!pads.pad.plugged());
    Game game(box);
    QCOMPARE(pads.counts, QList<int>{}); // none at the start, whatever the machine has

    pads.pad.plug();
    QCOMPARE(pads.counts, QList<int>{1});
    pads.pad.click(PadButton::A);
    QCOMPARE(game.name(), QStringLiteral("second"));

    // Pulled out with the trigger held: it comes up, and the skipping stops with it.
    Reader_flag_write(Reader_skip_unread, true);
    pads.pad.set(PadButton::Right_trigger, true);
    QVERIFY(game.comforts.skip.active());
    pads.pad.unplug();
    QCOMPARE(pads.counts, (QList<int>{1, 0}));
    QVERIFY(!game.comforts.skip.active());
    Reader_flag_write(Reader_skip_unread, false);
    const QString there = game.name();

    // A second pad, and the first again beside it: the one pulled out takes only itself along.
    VirtualPad other(pads.source.get());
    pads.pad.plug();
    QCOMPARE(pads.counts, (QList<int>{1, 0, 1, 2}));
    other.unplug();
    QCOMPARE(pads.counts, (QList<int>{1, 0, 1, 2, 1}));
    pads.pad.set(PadButton::A, true);
    QVERIFY(game.name() != there);
    const QString next = game.name();
    pads.pad.unplug(); // while A is down: no key is left held
    QCOMPARE(game.name(), next);
    QTest::keyClick(&game.form, Qt::Key_Return);
    QVERIFY(game.name() != next);
}

void TestGamepad::with_the_keyboard_the_name_entry_is_as_ever()
{
    Sandbox box;
    box.write_chapter(0, {"8,1,first,x", "8,1,second,y", "C", "8,1,＠,＠です"});
    Pads pads;
    QVERIFY(pads.pad.plugged());
    bool grid = true;
    ModalHandler modal([&](QDialog* d) { grid = d->findChild<NameGrid*>() != nullptr; });
    Game game(box);
    // The pad was used, but the keyboard last: the entry opens without the grid.
    pads.pad.click(PadButton::A);
    QCOMPARE(game.name(), QStringLiteral("second"));
    QTest::keyClick(&game.form, Qt::Key_Return);
    QCOMPARE(modal.seen, QStringList{"Form3"});
    QVERIFY(!grid);
}

void TestGamepad::the_stick_and_the_trigger_are_buttons_data()
{
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QStringList>("edges"); // "+Up" down, "-Up" up
    QTest::newRow("resting") << QList<int>{0, 3000, -3000, 0} << QStringList{};
    QTest::newRow("pushed and back")
        << QList<int>{20000, 30000, 0} << QStringList{"+Down", "-Down"};
    QTest::newRow("near the middle it holds")
        << QList<int>{-20000, -12000, -9000, -7000} << QStringList{"+Up", "-Up"};
    QTest::newRow("across at once")
        << QList<int>{-32768, 32767, 0} << QStringList{"+Up", "-Up", "+Down", "-Down"};
    QTest::newRow("just short of half") << QList<int>{16383, 0} << QStringList{};
}

void TestGamepad::the_stick_and_the_trigger_are_buttons()
{
    QFETCH(QList<int>, values);
    QFETCH(QStringList, edges);
    PadAxis axis(PadButton::Up, PadButton::Down);
    QStringList seen;
    for (const int v : values)
        axis.set(v, [&seen](PadButton b, bool down) {
            seen << QString::fromLatin1(down ? "+" : "-")
                    + QString::fromLatin1(b == PadButton::Up ? "Up" : "Down");
        });
    QCOMPARE(seen, edges);
}

void TestGamepad::the_mapping_names_every_button()
{
    QSet<PadButton> named;
    for (const PadAction& a : Gamepad_mapping()) {
        QVERIFY(!a.button_name.isEmpty() && !a.action.isEmpty());
        named << a.button;
    }
    for (const PadButton b : {PadButton::A, PadButton::B, PadButton::Y, PadButton::Start,
             PadButton::Select, PadButton::Left_shoulder, PadButton::Right_trigger, PadButton::Up})
        QVERIFY(named.contains(b));
}

void TestGamepad::devices_coming_and_going_wake_the_watch()
{
    // A folder of the test's own stands for /dev/input: a file made, changed and removed in it
    // wakes the watch once for each time the event loop looks, and nothing else does.
    QTemporaryDir devices;
    FolderWatch watch(devices.path(), nullptr);
    QVERIFY(watch.watching());
    int woken = 0;
    connect(&watch, &FolderWatch::changed, this, [&woken] { ++woken; });
    QCoreApplication::processEvents();
    QCOMPARE(woken, 0);
    const QString pad = devices.filePath(QStringLiteral("event7"));
    QFile file(pad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCoreApplication::processEvents();
    QCOMPARE(woken, 1);
    QVERIFY(QFile::setPermissions(pad, QFileDevice::ReadOwner)); // as udev gives it a reader
    QVERIFY(QFile::remove(pad));
    QCoreApplication::processEvents();
    QCOMPARE(woken, 2); // both at one look
    QCoreApplication::processEvents();
    QCOMPARE(woken, 2);

    FolderWatch nowhere(devices.filePath(QStringLiteral("missing")), nullptr);
    QVERIFY(!nowhere.watching());
}

QTEST_MAIN(TestGamepad)
#include "test_gamepad.moc"

// SPDX-License-Identifier: MIT
// What every window gains on a desktop: a key held from the window before does not act on a new
// one, and the store's [window] group: the scale and fullscreen read back, and each window opening
// where the reader left it and staying reachable when the screens change.

#include "Testing.h"

#include "desktop/KeyGate.h"
#include "desktop/ScreenNote.h"
#include "desktop/WindowPlace.h"
#include "desktop/WindowSettings.h"
#include "player/Form2.h"
#include "screens/Form0.h"
#include "screens/Form4.h"
#include "screens/Form5.h"
#include "toolkit/Controls.h"
#include "toolkit/Report.h"
#include "toolkit/Store.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace {

// The size given to the usability check along with each stored corner. The rows below count on its
// width of 605: at x = -300, 305 columns still show on the screen.
const QSize Game_window(605, 521);

} // namespace

// Qt Test runs each test once for every row that the slot of the same name ending in _data adds.
// Every test body makes a Sandbox of its own, so a row that stores nothing expects the defaults
// and not what an earlier row left.
class TestDesktop : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void a_held_key_does_not_act_on_a_new_window_data();
    void a_held_key_does_not_act_on_a_new_window();
    void stored_values_data();
    void stored_values();
    void positions_on_the_screens_data();
    void positions_on_the_screens();
    void windows_open_where_the_reader_left_them_data();
    void windows_open_where_the_reader_left_them();
    void a_window_left_off_the_screens_comes_back();
    void a_window_larger_than_the_screen_keeps_its_title_bar_on_it();
    void a_note_over_a_window_goes_after_its_time();
};

// The window column picks a branch in the test below. The last branch there takes any name it does
// not know, so a mistyped name would quietly run the report box.
void TestDesktop::a_held_key_does_not_act_on_a_new_window_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("key");
    QTest::newRow("title, Enter on the lit entry") << "title" << int(Qt::Key_Return);
    QTest::newRow("options, Space on OK") << "options" << int(Qt::Key_Space);
    QTest::newRow("chapter select, Enter on BACK") << "select" << int(Qt::Key_Return);
    QTest::newRow("chapter select, Space on BACK") << "select" << int(Qt::Key_Space);
    QTest::newRow("profile, Enter on CLOSE") << "profile" << int(Qt::Key_Return);
    QTest::newRow("version box, Enter on OK") << "version" << int(Qt::Key_Return);
    QTest::newRow("report box, Space on OK") << "report" << int(Qt::Key_Space);
}

// Presses a key in one window, opens another, and sends the second one first what is left of that
// press and then a press of its own. The first must do nothing and the second must act, so a gate
// that swallowed every key would fail as well.
void TestDesktop::a_held_key_does_not_act_on_a_new_window()
{
    QFETCH(QString, window);
    QFETCH(int, key);
    Sandbox box;
    // Made before the key goes down, so that the press in the other window already happens under
    // the gate.
    const KeyGate gate;
    QWidget before; // where the reader pressed the key, to advance a message
    before.show();
    // A press with no release: the key counts as held from here on, while the new window opens.
    QTest::keyPress(&before, Qt::Key(key));

    // Both start at the failing value. If a box never appears and the keys are never sent, the
    // checks at the end fail instead of passing unseen.
    bool held_acted = true;
    bool fresh_acted = false;
    // Sends the held key's repeats to `target`, then a press of its own; `acted` says whether
    // the key did what it does (by default: closed the window).
    const auto keys = [&](QWidget* shown, QWidget* target, std::function<bool()> acted = {}) {
        if (!acted)
            acted = [shown] { return !shown->isVisible(); };
        const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
        // The time is set by hand because it is what tells a repeat from a new press when the
        // repeat flag is missing. sendEvent delivers at once, so the result can be read on the
        // next line.
        const auto send = [&](QEvent::Type type, bool repeat, quint64 time) {
            QKeyEvent event(type, key, Qt::NoModifier, text, repeat);
            event.setTimestamp(time);
            QCoreApplication::sendEvent(target, &event);
        };
        for (int i = 0; i < 5; ++i) {
            send(QEvent::KeyPress, true, 0);
            send(QEvent::KeyRelease, true, 0);
        }
        // As a busy window sees the server's repeat: unmarked, a release and a press at once.
        send(QEvent::KeyRelease, false, 5000);
        // The same time as the release before it, 5000, so the pair is one key still held and not
        // a second press. The release at 5040 is the real end of the hold, and it must not act
        // either: a button clicks when Space is released.
        send(QEvent::KeyPress, false, 5000);
        send(QEvent::KeyRelease, false, 5040);
        held_acted = acted();
        // The window has already acted on the held key, so there is nothing left to try.
        // fresh_acted stays false.
        if (held_acted)
            return;
        // 960 ms after the last release, and unmarked: a new press by any measure.
        send(QEvent::KeyPress, false, 6000);
        send(QEvent::KeyRelease, false, 6100);
        fresh_acted = acted();
        // Needed where acting does not close the window, as with the title, whose quit entry only
        // raises a counter here.
        shown->close();
    };
    // A message box waits in a loop of its own: it is met there.
    const auto at_the_box = [&] {
        // Queued before the box exists, and run by the box's own loop once it is open. That is why
        // at_the_box() has to be called before the call that shows the box, which does not return
        // until the box is closed.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* message = qobject_cast<QMessageBox*>(w);
                if (message && message->isVisible()) {
                    keys(message, message->button(QMessageBox::Ok));
                    // Whatever the keys did, the box has to go, or the call that opened it would
                    // never return and the test would hang.
                    if (message && message->isVisible())
                        message->done(0);
                    return;
                }
            }
        });
    };
    if (window == QLatin1String("title")) {
        Form0 form(box.services);
        int ends = 0;
        // Counts instead of quitting, so the test can ask whether the entry was chosen while the
        // window stays open.
        form.Program_end = [&] { ++ends; };
        form.show();
        form.Light_step(1);
        form.Light_step(1); // quit, lit by the keys
        keys(&form, &form, [&] { return ends > 0; });
    } else if (window == QLatin1String("options")) {
        Form2 form(box.clock);
        form.show();
        keys(&form, form.Command1);
    } else if (window == QLatin1String("select")) {
        Form4 form(box.services);
        form.show();
        keys(&form, form.Command1[Form4::Back_index]);
    } else if (window == QLatin1String("profile")) {
        Form5 form;
        form.show();
        keys(&form, form.Command1);
    } else if (window == QLatin1String("version")) {
        at_the_box();
        Message_box(nullptr, Form0::Version_text(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    } else {
        Report_set_box(nullptr); // the real warning box
        at_the_box();
        Report(QStringLiteral("dat/n00:1: a problem"));
    }
    QVERIFY(!held_acted);
    QVERIFY(fresh_acted); // the key does act when pressed in the window
}

// Scale 0 stands for automatic. Each value falls back alone: with Scale=7 and Fullscreen=1 the
// scale becomes 0 with one problem, and fullscreen is still read as true. A missing value is no
// problem, but an empty "Scale=" is one.
void TestDesktop::stored_values_data()
{
    QTest::addColumn<QString>("stored"); // the [window] group as written, "" for none
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("fullscreen");
    QTest::addColumn<int>("problems");
    QTest::addColumn<int>("last"); // what automatic came to last
    QTest::addColumn<QString>("mode"); // how fullscreen shows the game window
    QTest::newRow("missing") << "" << 0 << false << 0 << 1 << "fill";
    QTest::newRow("auto, windowed") << "Scale=auto\nFullscreen=0" << 0 << false << 0 << 1 << "fill";
    QTest::newRow("3, fullscreen") << "Scale=3\nFullscreen=1" << 3 << true << 0 << 1 << "fill";
    QTest::newRow("spaces around") << "Scale= 2 \nFullscreen= 1" << 2 << true << 0 << 1 << "fill";
    QTest::newRow("scale out of range") << "Scale=7\nFullscreen=1" << 0 << true << 1 << 1 << "fill";
    QTest::newRow("scale not a number") << "Scale=big" << 0 << false << 1 << 1 << "fill";
    QTest::newRow("scale as a list") << "Scale=1,2" << 0 << false << 1 << 1 << "fill";
    QTest::newRow("fullscreen damaged")
        << "Scale=2\nFullscreen=yes" << 2 << false << 1 << 1 << "fill";
    QTest::newRow("both damaged") << "Scale=\nFullscreen=2" << 0 << false << 2 << 1 << "fill";
    QTest::newRow("automatic came to 3") << "Automatic_last=3" << 0 << false << 0 << 3 << "fill";
    // Unlike the other values, a bad Automatic_last falls back to 1 without a word: it is only
    // remembered, not something the reader chose.
    QTest::newRow("a bad guess is no problem")
        << "Automatic_last=auto" << 0 << false << 0 << 1 << "fill";
    QTest::newRow("a guess out of range") << "Automatic_last=9" << 0 << false << 0 << 1 << "fill";
    QTest::newRow("binary junk") << QStringLiteral("Scale=\x01\x02\nFullscreen=\x7f") << 0 << false
                                 << 2 << 1 << "fill";
    QTest::newRow("whole pixels only")
        << "Fullscreen_mode=whole" << 0 << false << 0 << 1 << "whole";
    QTest::newRow("filling, spaces around")
        << "Fullscreen_mode= fill \nFullscreen=1" << 0 << true << 0 << 1 << "fill";
    QTest::newRow("a mode of no kind")
        << "Fullscreen_mode=stretch" << 0 << false << 1 << 1 << "fill";
}

void TestDesktop::stored_values()
{
    QFETCH(QString, stored);
    QFETCH(int, scale);
    QFETCH(bool, fullscreen);
    QFETCH(int, problems);
    QFETCH(int, last);
    QFETCH(QString, mode);
    Sandbox box;
    // Written as raw text and not through the store, so that spaces and damaged values reach the
    // reader exactly as the row has them. The file is closed at the end of this block, which puts
    // its text on disk before the settings are read.
    if (!stored.isEmpty()) {
        QFile file(Store_path());
        QDir().mkpath(QFileInfo(file).absolutePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[setting]\nChapter_no=2\n\n[window]\n" + stored.toUtf8() + "\n");
    }
    QStringList found;
    const WindowSettings read = Window_settings_read(&found);
    QCOMPARE(read.scale, scale);
    QCOMPARE(read.fullscreen, fullscreen);
    QCOMPARE(read.automatic_last, last);
    QCOMPARE(Fill_mode_text(read.fill), mode);
    QCOMPARE(found.size(), problems);
    for (const QString& problem : found)
        QVERIFY2(problem.contains(QLatin1String("[window]")), qPrintable(problem));
}

// Two ways to be unused are kept apart by the problems column: a position that reads well but lies
// off the screens counts 0, and text that is no position counts 1.
void TestDesktop::positions_on_the_screens_data()
{
    QTest::addColumn<QString>("stored"); // the value of Form1_position, "" for none
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<bool>("used"); // read back and on a screen
    QTest::addColumn<int>("problems");
    const QList<QRect> one{{0, 0, 2560, 1600}};
    // Side by side: the second screen covers x from 1920 to 4479, so a corner at 3000 is on it and
    // on no other.
    const QList<QRect> two{{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}};
    QTest::newRow("missing") << "" << one << false << 0;
    QTest::newRow("on the screen") << "100,200" << one << true << 0;
    QTest::newRow("at the corner") << "0,0" << one << true << 0;
    QTest::newRow("on the second screen") << "3000,100" << two << true << 0;
    QTest::newRow("second screen gone") << "3000,100" << one << false << 0;
    QTest::newRow("far left") << "-5000,100" << one << false << 0;
    QTest::newRow("title bar above the screen") << "100,-40" << one << false << 0;
    // Only 60 of the window's 605 columns would be left on the screen, 2560 - 2500, too few to
    // count as reachable.
    QTest::newRow("mostly off the right edge") << "2500,100" << one << false << 0;
    QTest::newRow("half off the left edge") << "-300,100" << one << true << 0;
    QTest::newRow("below every screen") << "100,1700" << one << false << 0;
    QTest::newRow("no screens") << "100,100" << QList<QRect>{} << false << 0;
    QTest::newRow("one number") << "100" << one << false << 1;
    QTest::newRow("three numbers") << "1,2,3" << one << false << 1;
    QTest::newRow("not numbers") << "x,y" << one << false << 1;
    // This number fits in an int and is still refused, so there is a limit on the value itself.
    // The next row does not fit in 32 bits at all.
    QTest::newRow("past any desktop") << "99999999,0" << one << false << 1;
    QTest::newRow("past an int") << "99999999999,0" << one << false << 1;
}

void TestDesktop::positions_on_the_screens()
{
    QFETCH(QString, stored);
    QFETCH(QList<QRect>, screens);
    QFETCH(bool, used);
    QFETCH(int, problems);
    Sandbox box;
    if (!stored.isEmpty())
        QVERIFY(Store_write(QStringLiteral("Form1_position"), stored, Window_group));
    QStringList found;
    const std::optional<QPoint> corner = Window_position_read(QStringLiteral("Form1"), &found);
    QCOMPARE(found.size(), problems);
    // An empty corner stops the test before the screens are looked at, so unreadable text comes
    // out as not used.
    QCOMPARE(corner && Window_position_usable(*corner, Game_window, screens), used);
    if (used) {
        // One pixel off the stored corner, so that reading it back shows the new value was written
        // and not the old one left in place.
        QVERIFY(Window_position_write(QStringLiteral("Form1"), *corner + QPoint(1, 1)));
        QCOMPARE(Window_position_read(QStringLiteral("Form1"), &found), *corner + QPoint(1, 1));
    }
}

void TestDesktop::windows_open_where_the_reader_left_them_data()
{
    QTest::addColumn<QString>("stored"); // Form0_position, "" for none
    QTest::addColumn<bool>("there"); // opens at the stored place, else centred
    QTest::addColumn<int>("reports");
    QTest::newRow("none stored") << "" << false << 0;
    QTest::newRow("on the screen") << "100,50" << true << 0;
    QTest::newRow("off every screen") << "5000,5000" << false << 0;
    QTest::newRow("damaged") << "here" << false << 1;
}

void TestDesktop::windows_open_where_the_reader_left_them()
{
    QFETCH(QString, stored);
    QFETCH(bool, there);
    QFETCH(int, reports);
    Sandbox box;
    if (!stored.isEmpty())
        QVERIFY(Store_write(QStringLiteral("Form0_position"), stored, Window_group));
    // A plain window of the same size, centred by the shared function, gives the expected place
    // whatever the size of the test screen.
    QWidget centred;
    centred.setFixedSize(300, 300);
    Window_center(&centred);

    QWidget window;
    window.setFixedSize(300, 300);
    new WindowPlace(&window, QStringLiteral("Form0"));
    QCOMPARE(window.pos(), there ? QPoint(100, 50) : centred.pos());
    QCoreApplication::processEvents();
    QCOMPARE(box.reports.size(), reports);

    // Shown and hidden where it was put, nothing is stored; moved by the reader, the place is.
    window.show();
    window.hide();
    // This holds for the unusable rows too: the window opened centred, yet "5000,5000" or "here"
    // stays in the store until the reader moves the window.
    QCOMPARE(
        Store_read(QStringLiteral("Form0_position"), Window_group).value_or(QString()), stored);
    window.show();
    window.move(window.pos() + QPoint(7, 9));
    // Read back from the window instead of worked out, so the check follows where the window
    // really went. From 100,50 the move asks for 107,59.
    const QPoint moved = window.pos();
    window.hide();
    QCOMPARE(Store_read(QStringLiteral("Form0_position"), Window_group),
        QStringLiteral("%1,%2").arg(moved.x()).arg(moved.y()));
}

void TestDesktop::a_window_left_off_the_screens_comes_back()
{
    Sandbox box;
    QWidget window;
    window.setFixedSize(300, 300);
    auto* place = new WindowPlace(&window, QStringLiteral("Form0"));
    const QPoint centred = window.pos();
    window.show();
    // As if the screen it was on had gone: nothing of it is on the screens left.
    window.move(-5000, -5000);
    place->keep_visible();
    QCOMPARE(window.pos(), centred);
    // Or as if its screen had shrunk, which the screen tells.
    window.move(-5000, -5000);
    QScreen* screen = QGuiApplication::primaryScreen();
    // Sent by hand with the geometry unchanged: what counts is that the signal alone makes the
    // window check its place. Events are run afterwards in case the answer is queued.
    Q_EMIT screen->availableGeometryChanged(screen->availableGeometry());
    QCoreApplication::processEvents();
    QCOMPARE(window.pos(), centred);
    // Half on a screen is still reachable, and stays.
    window.move(centred.x() + 200, centred.y());
    place->keep_visible();
    QCOMPARE(window.pos(), QPoint(centred.x() + 200, centred.y()));
}

void TestDesktop::a_window_larger_than_the_screen_keeps_its_title_bar_on_it()
{
    Sandbox box;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    // Centring this would put the corner 200 left of the screen and 150 above it, with the title
    // bar out of reach. The top left corner of the free area is expected instead.
    window.setFixedSize(available.size() + QSize(400, 300));
    auto* place = new WindowPlace(&window, QStringLiteral("Form1"));
    QCOMPARE(window.pos(), available.topLeft());
    window.show();
    // Reachable as it is, so a change of screens leaves it there.
    place->keep_visible();
    QCOMPARE(window.pos(), available.topLeft());
    QVERIFY(Window_position_usable(window.pos(), window.size(), {available}));
}

void TestDesktop::a_note_over_a_window_goes_after_its_time()
{
    Sandbox box;
    Form0 title(box.services);
    title.show();
    const QString said = Scale_fallback_note(2, 1);
    // A QPointer turns null when its widget is deleted, which is how the end of the test can tell
    // a deleted note from a hidden one.
    QPointer<ScreenNote> note = new ScreenNote(&title, box.clock, said);
    QVERIFY(note->isVisible());
    QCOMPARE(note->text(), said);
    // Over the title, within it.
    QVERIFY(title.rect().contains(note->geometry()));
    // The sandbox's clock moves only when told to, so the note's 5000 ms pass without waiting: it
    // is still there at 4999 and due at the next step.
    box.clock.advance(4999);
    QVERIFY(note && note->isVisible());
    box.clock.advance(1);
    // No event loop is running here, so a deletion put off with deleteLater would stay pending.
    // This carries it out.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!note);
}

// Supplies a main that makes the QApplication first, which the windows and screens used above
// cannot do without.
QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"

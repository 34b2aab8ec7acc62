// SPDX-License-Identifier: MIT
// The title window: the entries the progress allows, their light under the mouse and the keys,
// and what each click or key opens, with the refresh when that window closes.

#include "Testing.h"

#include "draw/DrawEffect.h"
#include "player/Form1.h"
#include "screens/Form0.h"
#include "screens/Form5.h"
#include "state/Module1.h"
#include "toolkit/Art.h"
#include "toolkit/Controls.h"
#include "toolkit/DrawnPicture.h"

#include <QApplication>
#include <QKeySequence>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace {

// Reads a message box when it shows, then presses its OK.
class BoxReader : public QObject {
public:
    // Installed on the application, the filter sees the events of every object, which finds a box
    // that is made elsewhere and that the test has no pointer to.
    BoxReader() { qApp->installEventFilter(this); }
    ~BoxReader() override { qApp->removeEventFilter(this); }
    // One element for each box shown, so comparing with a list of one also proves that the box
    // came only once.
    QStringList texts, titles;
    // Run once the text and title are recorded and before the OK press is queued; may be left
    // empty.
    std::function<void()> on_show;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Null for everything that is no message box, which is most of what passes through here.
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && event->type() == QEvent::Show) {
            texts << box->text();
            titles << box->windowTitle();
            if (on_show)
                on_show();
            // Queued, because the Show event comes while the box is still being shown: the press
            // has to wait for the event loop that runs the box. With the box as context the call
            // is dropped if the box is destroyed first. The box must have an OK button, since
            // button() returns null for one it lacks.
            QMetaObject::invokeMethod(
                box, [box] { box->button(QMessageBox::Ok)->click(); }, Qt::QueuedConnection);
        }
        // Nothing is held back: the box and all other objects still get their events.
        return false;
    }
};

bool shown(const DrawnPicture* element)
{
    // isHidden() and not isVisible(): many tests never show the window, and isVisible() is false
    // for every child of a window that is not shown.
    return !element->isHidden();
}

// The mouse moved to `offset` inside an element, in the window; the window takes the mouse of
// the pictures it draws.
void move_to(Form0& form, const DrawnPicture* element, QPoint offset)
{
    // The element's geometry is used as window coordinates, so an offset such as {5, 5} on the box
    // at (119, 114) is sent as (124, 119).
    QTest::mouseMove(&form, element->geometry().topLeft() + offset);
}

// Both pictures of an entry share one box, so element 0 and element 1 give the same point. No move
// is sent first; a test that wants the entry lit beforehand calls move_to() itself.
void click_on(Form0& form, const DrawnPicture* element)
{
    QTest::mouseClick(&form, Qt::LeftButton, {}, element->geometry().center());
}

// Element 0 of the five entries, in the table's order: new, continue, quit, version, profile.
QList<bool> entries(const Form0& form)
{
    return {shown(form.pic_new[0]), shown(form.pic_load[0]), shown(form.pic_end[0]),
        shown(form.pic_info[0]), shown(form.pic_aboutnn[0])};
}

// Element 1 of the same five entries, in the order of entries(); it lies over element 0 and is
// shown while the entry is lit.
QList<bool> lit(const Form0& form)
{
    return {shown(form.pic_new[1]), shown(form.pic_load[1]), shown(form.pic_end[1]),
        shown(form.pic_info[1]), shown(form.pic_aboutnn[1])};
}

const QList<bool> None{false, false, false, false, false};

// The lit entries by name, in the order of lit().
QStringList lit_names(const Form0& form)
{
    // Index i here names on[i], so the two orders have to change together. It is not the order of
    // the keys, which reach the profile before the version.
    static const char* const names[] = {"new", "load", "end", "info", "aboutnn"};
    QStringList out;
    const QList<bool> on = lit(form);
    for (int i = 0; i < on.size(); ++i) {
        if (on[i])
            out << QLatin1String(names[i]);
    }
    return out;
}

// Types `keys`, names as QKeySequence reads them ("Down Shift+Tab Return"), into `form`.
void type_keys(QWidget* form, const QString& keys)
{
    // Skipping empty parts lets an empty string type nothing.
    for (const QString& name : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QKeySequence sequence(name);
        // Guards the sequence[0] below against an empty sequence. A failure returns from this
        // helper only: the test is marked as failed, but its caller goes on.
        QVERIFY2(sequence.count() == 1, qPrintable(name));
        // Key and modifiers are sent apart, so "Shift+Tab" arrives as the Tab key with Shift held.
        // The window itself gets each key, whatever has the focus.
        QTest::keyClick(form, sequence[0].key(), sequence[0].keyboardModifiers());
    }
}

} // namespace

// Each test makes its own Sandbox, fills the store, and only then builds Form0, which reads the
// stored progress in its constructor. Windows that an entry opens are met by a ModalHandler, the
// version box by a BoxReader, and quitting by a counter put into Program_end; all must be in place
// before the click or key, since that call returns only after the opened window has closed. A slot
// ending in _data fills the table for the slot of the same name, which then runs once for each
// row.
class TestForm0 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entries_at_load_data();
    void entries_at_load();
    void load_sets_the_key_and_reads_the_options();
    void window_layout();
    void hover_lights_until_the_background();
    void keys_light_the_entries_in_turn_data();
    void keys_light_the_entries_in_turn();
    void enter_or_space_chooses_the_lit_entry_data();
    void enter_or_space_chooses_the_lit_entry();
    void mouse_and_keys_agree();
    void a_click_is_a_press_and_release_on_one_entry_data();
    void a_click_is_a_press_and_release_on_one_entry();
    void a_held_button_keeps_the_mouse_where_it_went_down();
    void new_game_plays_the_prologue_and_shows_continue();
    void new_game_starts_from_the_defaults();
    void entries_are_never_hidden_again();
    void continue_opens_the_select_and_refreshes_the_profile();
    void profile_opens_at_the_epilogue_and_closes();
    void version_box();
    void quit_ends_at_once_saving_nothing();
    void only_quit_closes_the_window();
};

// New, quit and version are shown at any progress; continue joins them from 1 and the profile from
// 5. The rows stand on both sides of each limit: 0 and 1, 4 and 5.
void TestForm0::entries_at_load_data()
{
    QTest::addColumn<QString>("stored"); // empty: no key
    QTest::addColumn<QList<bool>>("expected");
    QTest::newRow("empty store") << QString() << QList<bool>{true, false, true, true, false};
    QTest::newRow("progress 0") << "0" << QList<bool>{true, false, true, true, false};
    QTest::newRow("progress 1") << "1" << QList<bool>{true, true, true, true, false};
    QTest::newRow("progress 4") << "4" << QList<bool>{true, true, true, true, false};
    QTest::newRow("progress 5") << "5" << QList<bool>{true, true, true, true, true};
    QTest::newRow("past the epilogue reads as it")
        << "7" << QList<bool>{true, true, true, true, true};
    // Text that is no number gives the same entries as progress 0.
    QTest::newRow("not a number") << "x" << QList<bool>{true, false, true, true, false};
}

void TestForm0::entries_at_load()
{
    QFETCH(QString, stored);
    QFETCH(QList<bool>, expected);
    Sandbox box;
    // An empty column leaves the key out of the store, which is not the same as storing an empty
    // text.
    if (!stored.isEmpty())
        box.store_set(QStringLiteral("Chapter_no"), stored);
    // The window is not shown: the entries are settled by the constructor alone.
    Form0 form(box.services);
    QCOMPARE(entries(form), expected);
    QCOMPARE(lit(form), None);
}

void TestForm0::load_sets_the_key_and_reads_the_options()
{
    Sandbox box;
    // Any colour but the expected one, so that the check below can only pass if building the form
    // sets it.
    Mask_color = Qt::black;
    box.store_set(QStringLiteral("Chapter_no"), QStringLiteral("3"));
    box.store_set(QStringLiteral("Message_speed"), QStringLiteral("2"));
    // The blanks around the name would be lost if anything on the way trimmed it.
    box.store_set(QStringLiteral("Chara_nm"), QStringLiteral(" ユウ "));
    Form0 form(box.services);
    QCOMPARE(Mask_color, QColor(255, 0, 128));
    QCOMPARE(Game_state.Chapter_no, std::int16_t(3));
    QCOMPARE(Game_state.Message_speed, std::int16_t(2));
    QCOMPARE(Game_state.Chara_nm, QStringLiteral(" ユウ "));
    QVERIFY(box.store_text().contains(QStringLiteral("Chapter_no=3"))); // nothing written
}

void TestForm0::window_layout()
{
    Sandbox box;
    // Progress 5 shows all five entries, so every normal picture has a part in the drawing
    // compared below.
    box.store_set(QStringLiteral("Chapter_no"), QStringLiteral("5"));
    Form0 form(box.services);
    QCOMPARE(form.size(), QSize(300, 300));
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    // The entries are held by reference, so the loops below see the pictures that show() reveals
    // after this table is made.
    const struct {
        const Form0::Entry& entry;
        QRect place;
    } places[] = {{form.pic_new, {119, 114, 63, 22}}, {form.pic_load, {119, 141, 63, 24}},
        {form.pic_end, {119, 177, 63, 24}}, {form.pic_info, {228, 281, 67, 16}},
        {form.pic_aboutnn, {0, 280, 115, 16}}};
    for (const auto& p : places) {
        for (const DrawnPicture* element : p.entry) {
            QCOMPARE(element->geometry(), p.place);
            QCOMPARE(element->pixmap().size(), p.place.size()); // the artwork fits its box
        }
    }
    // The window as its pictures lie: the background, each normal picture, the lit one over
    // it, the frame around everything.
    form.pic_new[1]->show();
    // One lit entry from the middle column and one from the bottom row; the other three keep only
    // their normal picture.
    form.pic_info[1]->show();
    QImage expected = Art_image(QStringLiteral("title_back.gif"))
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        // The block ends the painter before the image is read.
        QPainter painter(&expected);
        for (const auto& p : places) {
            // Element 0 is painted before element 1, so the lit picture covers the normal one as
            // it does in the window.
            for (const DrawnPicture* element : p.entry) {
                if (!element->isHidden())
                    painter.drawPixmap(p.place.topLeft(), element->pixmap());
            }
        }
    }
    // Images of different formats compare as unequal, so the grab is converted to the format of
    // the expected image.
    const QImage drawn = form.grab().toImage().convertToFormat(expected.format());
    // Leaves 294 by 294 pixels from (3, 3). The profile's box starts at x 0, so its first three
    // columns fall outside the comparison.
    const QRect inside = form.rect().adjusted(3, 3, -3, -3); // the frame is DialogFrame's
    QCOMPARE(drawn.copy(inside), expected.copy(inside));
    // The corner belongs to the frame; its colour shows that the frame is drawn over the
    // background.
    QCOMPARE(drawn.pixelColor(0, 0), Face_color);
}

void TestForm0::hover_lights_until_the_background()
{
    Sandbox box;
    Form0 form(box.services);
    form.show();
    move_to(form, form.pic_new[0], {10, 10});
    QCOMPARE(lit(form), (QList<bool>{true, false, false, false, false}));
    // Moving over the lit picture keeps it lit.
    move_to(form, form.pic_new[1], {12, 10});
    QCOMPARE(lit(form), (QList<bool>{true, false, false, false, false}));
    // Straight onto another entry: both stay lit.
    move_to(form, form.pic_end[0], {5, 5});
    move_to(form, form.pic_info[0], {5, 5});
    // The new game entry is still lit from the moves before: going from entry to entry puts no
    // light out.
    QCOMPARE(lit(form), (QList<bool>{true, false, true, true, false}));
    // Background: below the quit entry, which ends at y 200, and above the bottom row, which
    // starts at y 280.
    QTest::mouseMove(&form, {150, 240});
    QCOMPARE(lit(form), None);
    // A hidden entry cannot be lit by the mouse, the background around it clears.
    QTest::mouseMove(&form, {150, 150});
    // The point lies in the box of the continue entry, x 119 to 181 and y 141 to 164, which is
    // hidden while nothing is stored.
    QCOMPARE(lit(form), None);
}

// The keys go through new, continue, quit, profile, version, pass what is hidden, and wrap at both
// ends. With nothing lit, a step in either direction lights the first entry.
void TestForm0::keys_light_the_entries_in_turn_data()
{
    QTest::addColumn<QString>("stored"); // Chapter_no; empty: no key
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("expected");
    const QString none;
    QTest::newRow("down lights the first") << none << "Down" << QStringList{"new"};
    QTest::newRow("up lights the first") << none << "Up" << QStringList{"new"};
    QTest::newRow("tab lights the first") << none << "Tab" << QStringList{"new"};
    QTest::newRow("shift+tab lights the first") << none << "Shift+Tab" << QStringList{"new"};
    // The second step goes from new straight to quit, as continue is hidden without progress.
    QTest::newRow("hidden continue is passed") << none << "Down Down" << QStringList{"end"};
    QTest::newRow("continue when shown") << "1"
                                         << "Down Down" << QStringList{"load"};
    QTest::newRow("right steps as down") << "1"
                                         << "Right Right Right" << QStringList{"end"};
    QTest::newRow("hidden profile is passed") << none << "Tab Tab Tab" << QStringList{"info"};
    QTest::newRow("the bottom row from the left")
        << "5"
        << "Down Down Down Down" << QStringList{"aboutnn"};
    QTest::newRow("version last") << "5"
                                  << "Tab Tab Tab Tab Tab" << QStringList{"info"};
    // Only new, quit and version are shown here, so the fourth Tab is back at new.
    QTest::newRow("forward past the last") << none << "Tab Tab Tab Tab" << QStringList{"new"};
    QTest::newRow("back past the first") << none << "Down Up" << QStringList{"info"};
    // Down lights new, the first Left wraps to version, and the second reaches the profile.
    QTest::newRow("left steps as up") << "5"
                                      << "Down Left Left" << QStringList{"aboutnn"};
    QTest::newRow("shift+tab steps back") << "5"
                                          << "Tab Tab Shift+Tab" << QStringList{"new"};
    QTest::newRow("with ctrl, nothing") << none << "Ctrl+Down Ctrl+Tab" << QStringList{};
    QTest::newRow("other keys, nothing") << none << "A Esc F1 PgDown" << QStringList{};
    QTest::newRow("enter with nothing lit lights nothing") << none << "Return" << QStringList{};
}

void TestForm0::keys_light_the_entries_in_turn()
{
    QFETCH(QString, stored);
    QFETCH(QString, keys);
    QFETCH(QStringList, expected);
    Sandbox box;
    if (!stored.isEmpty())
        box.store_set(QStringLiteral("Chapter_no"), stored);
    Form0 form(box.services);
    form.show();
    type_keys(&form, keys);
    QCOMPARE(lit_names(form), expected);
    // No key in the table closes the window, Esc included.
    QVERIFY(form.isVisible());
}

void TestForm0::enter_or_space_chooses_the_lit_entry_data()
{
    QTest::addColumn<QString>("stored"); // Chapter_no; empty: no key
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("opened"); // the window, "box" the version box, "end" quit
    const QString none;
    QTest::newRow("enter, nothing lit") << none << "Return" << QString();
    QTest::newRow("space, nothing lit") << none << "Space" << QString();
    QTest::newRow("new game") << none << "Down Return"
                              << "Form1";
    // The keypad's key is Qt::Key_Enter and the main one Qt::Key_Return, two codes that both have
    // to choose.
    QTest::newRow("the keypad's enter") << none << "Down Enter"
                                        << "Form1";
    QTest::newRow("continue") << "1"
                              << "Tab Tab Space"
                              << "Form4";
    QTest::newRow("quit") << none << "Down Down Return"
                          << "end";
    // The first Shift+Tab lights new, the second wraps back to version.
    QTest::newRow("version") << none << "Shift+Tab Shift+Tab Space"
                             << "box";
    // Up lights new, then wraps to version, then steps to the profile, where Return opens Form5.
    QTest::newRow("profile") << "5"
                             << "Up Up Up Return"
                             << "Form5";
}

void TestForm0::enter_or_space_chooses_the_lit_entry()
{
    QFETCH(QString, stored);
    QFETCH(QString, keys);
    QFETCH(QString, opened);
    Sandbox box;
    if (!stored.isEmpty())
        box.store_set(QStringLiteral("Chapter_no"), stored);
    ModalHandler modal;
    BoxReader reader;
    Form0 form(box.services);
    int ends = 0;
    // Counts the calls in place of ending the program, so the test can go on after quit.
    form.Program_end = [&] { ++ends; };
    form.show();
    type_keys(&form, keys);
    // Windows, box and quit are gathered in one list, so an entry that set off two of them would
    // fail the comparison as well as one that set off the wrong one.
    QStringList seen = modal.seen;
    if (!reader.texts.isEmpty())
        seen << QStringLiteral("box");
    if (ends > 0)
        seen << QStringLiteral("end");
    QCOMPARE(seen, opened.isEmpty() ? QStringList() : QStringList{opened});
    if (opened != QLatin1String("end"))
        QCOMPARE(lit(form), None); // cleared as a click clears it
}

void TestForm0::mouse_and_keys_agree()
{
    Sandbox box;
    // With all five entries shown, the step after continue is quit, and the step after version
    // wraps to new.
    box.store_set(QStringLiteral("Chapter_no"), QStringLiteral("5"));
    Form0 form(box.services);
    int ends = 0;
    form.Program_end = [&] { ++ends; };
    form.show();
    // The keys go on from the entry the mouse lit, and light one entry at a time.
    move_to(form, form.pic_load[0], {5, 5});
    QTest::keyClick(&form, Qt::Key_Down);
    QCOMPARE(lit_names(form), QStringList{"end"});
    // The mouse lights as it always did, beside the key's light; the keys go on from it.
    move_to(form, form.pic_info[0], {5, 5});
    QCOMPARE(lit_names(form), (QStringList{"end", "info"}));
    // Of the two lit entries the keys follow version, lit last. It is the end of the order, so Tab
    // wraps to new and puts out both older lights.
    QTest::keyClick(&form, Qt::Key_Tab);
    QCOMPARE(lit_names(form), QStringList{"new"});
    // The background clears every light, and the next key starts again from the first.
    QTest::keyClick(&form, Qt::Key_Down);
    QTest::mouseMove(&form, {150, 240});
    QCOMPARE(lit(form), None);
    QTest::keyClick(&form, Qt::Key_Up);
    QCOMPARE(lit_names(form), QStringList{"new"});
    // Enter chooses what the mouse lit last.
    move_to(form, form.pic_end[0], {5, 5});
    QTest::keyClick(&form, Qt::Key_Return);
    // New was still lit by the key when Return came, yet quit, which the mouse lit after it, was
    // chosen.
    QCOMPARE(ends, 1);
}

// Only a left button that goes down and comes up on quit counts; each other row breaks one of
// these conditions.
void TestForm0::a_click_is_a_press_and_release_on_one_entry_data()
{
    // Where the button goes down and comes up: an entry, or "background".
    QTest::addColumn<QString>("press");
    QTest::addColumn<QString>("release");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<int>("quits");
    QTest::newRow("on quit") << "end"
                             << "end" << Qt::LeftButton << 1;
    QTest::newRow("the right button") << "end"
                                      << "end" << Qt::RightButton << 0;
    QTest::newRow("down on quit, up on new game") << "end"
                                                  << "new" << Qt::LeftButton << 0;
    QTest::newRow("down on new game, up on quit") << "new"
                                                  << "end" << Qt::LeftButton << 0;
    QTest::newRow("down on the background, up on quit") << "background"
                                                        << "end" << Qt::LeftButton << 0;
    QTest::newRow("down on quit, up on the background") << "end"
                                                        << "background" << Qt::LeftButton << 0;
}

void TestForm0::a_click_is_a_press_and_release_on_one_entry()
{
    QFETCH(QString, press);
    QFETCH(QString, release);
    QFETCH(Qt::MouseButton, button);
    QFETCH(int, quits);
    Sandbox box;
    ModalHandler modal;
    Form0 form(box.services);
    int ends = 0;
    form.Program_end = [&] { ++ends; };
    form.show();
    // Any name but "new" and "end" gives the background point, so a mistyped row would silently
    // test the background.
    const auto at = [&form](const QString& name) {
        return name == QLatin1String("new") ? form.pic_new[0]->geometry().center()
            : name == QLatin1String("end")  ? form.pic_end[0]->geometry().center()
                                            : QPoint(150, 240);
    };
    // Sent as three events, since mouseClick() presses and releases at a single point.
    QTest::mousePress(&form, button, {}, at(press));
    QTest::mouseMove(&form, at(release));
    QTest::mouseRelease(&form, button, {}, at(release));
    QCOMPARE(ends, quits);
    QCOMPARE(modal.seen, QStringList()); // no new game either
}

void TestForm0::a_held_button_keeps_the_mouse_where_it_went_down()
{
    Sandbox box;
    Form0 form(box.services);
    int ends = 0;
    form.Program_end = [&] { ++ends; };
    form.show();
    const QPoint end = form.pic_end[0]->geometry().center();
    const QPoint background(150, 240);
    // Held down on the background, the entries do not light.
    QTest::mousePress(&form, Qt::LeftButton, {}, background);
    QTest::mouseMove(&form, end);
    QCOMPARE(lit(form), None);
    QTest::mouseRelease(&form, Qt::LeftButton, {}, end);
    // The release was on quit, but the press was not, so it is no click.
    QCOMPARE(ends, 0);
    // Held down on an entry, the background does not clear it, nor light another; back on it,
    // the release is its click.
    QTest::mousePress(&form, Qt::LeftButton, {}, end);
    QTest::mouseMove(&form, background);
    QTest::mouseMove(&form, form.pic_new[0]->geometry().center());
    QCOMPARE(lit_names(form), QStringList{"end"});
    QTest::mouseMove(&form, end);
    QTest::mouseRelease(&form, Qt::LeftButton, {}, end);
    QCOMPARE(ends, 1);
    // Released, the mouse lights what it is over again.
    QTest::mouseMove(&form, background);
    QCOMPARE(lit(form), None);
}

void TestForm0::new_game_plays_the_prologue_and_shows_continue()
{
    Sandbox box;
    // Chapter 0 has no lines, so the prologue runs to its end without a reader; chapter 1 has one
    // line, whose name is looked for below.
    box.write_chapter(0, {});
    box.write_chapter(1, {"8,1,ミナ,はじまり"});
    QString name_in_chapter_one;
    // Runs for each dialog opened, so the options dialog comes through here too while the game
    // window is still open.
    ModalHandler modal([&](QDialog* d) {
        auto* game = qobject_cast<Form1*>(d);
        if (!game)
            return; // the options dialog at the end of the prologue: OK as it stands
        box.clock.advance(100); // the prologue opens and ends
        box.clock.advance(1000); // chapter 1 opens
        // Kept in a local, because the check comes after the click has returned and the game
        // window has closed.
        name_in_chapter_one = game->message.msg0->text();
        game->close();
    });
    Form0 form(box.services);
    form.show();
    move_to(form, form.pic_new[0], {5, 5});
    click_on(form, form.pic_new[1]);
    QCOMPARE(modal.seen, (QStringList{"Form1", "Form2"}));
    QCOMPARE(name_in_chapter_one, QStringLiteral("ミナ"));
    QCOMPARE(Progress_read(), std::int16_t(1));
    QCOMPARE(Game_state.Chapter_no, std::int16_t(1));
    // Continue was hidden when the form was built; the refresh after the game window closed shows
    // it.
    QCOMPARE(entries(form), (QList<bool>{true, true, true, true, false}));
    QCOMPARE(lit(form), None); // cleared before the game window opened
}

void TestForm0::new_game_starts_from_the_defaults()
{
    Sandbox box;
    box.store_set(QStringLiteral("Chapter_no"), QStringLiteral("3"));
    // This and the sound setting are stored as 0 where a new game starts with 1, so a value
    // carried over from the store would show.
    box.store_set(QStringLiteral("Message_speed"), QStringLiteral("0"));
    box.store_set(QStringLiteral("Sound_use"), QStringLiteral("0"));
    GameState during{};
    QWidget* parent = nullptr;
    ModalHandler modal([&](QDialog* d) {
        // A copy taken while the game window is open, as the stored progress is back in Game_state
        // once it has closed.
        during = Game_state;
        parent = d->parentWidget();
    });
    Form0 form(box.services);
    // Set after the form is built, so it is the click that has to clear it.
    Game_state.Replay_flag = 1;
    click_on(form, form.pic_new[0]);
    QCOMPARE(modal.seen, QStringList{"Form1"});
    QCOMPARE(parent, &form);
    QCOMPARE(during.Chapter_no, std::int16_t(0));
    QCOMPARE(during.Replay_flag, std::int16_t(0));
    QCOMPARE(during.Message_speed, std::int16_t(1));
    QCOMPARE(during.Sound_use, std::int16_t(1));
    QCOMPARE(during.Chara_nm, Default_name);
    // Closed before any chapter end: the stored progress stands, and so does the entry.
    QCOMPARE(Game_state.Chapter_no, std::int16_t(3));
    QCOMPARE(entries(form), (QList<bool>{true, true, true, true, false}));
    // The defaults of the new game live in memory only; the stored speed is still 0.
    QVERIFY(box.store_text().contains(QStringLiteral("Message_speed=0")));
}

void TestForm0::entries_are_never_hidden_again()
{
    Sandbox box;
    std::int16_t write = 5;
    // Stands in for the game: writes whatever `write` holds at that moment, 5 for the first click
    // and 0 for the second.
    ModalHandler modal([&](QDialog*) { Progress_write(write); });
    Form0 form(box.services);
    QCOMPARE(entries(form), (QList<bool>{true, false, true, true, false}));
    click_on(form, form.pic_new[0]);
    // One refresh brings both hidden entries, as progress goes from none to 5.
    QCOMPARE(entries(form), (QList<bool>{true, true, true, true, true}));
    // A new game that lowers the progress again leaves them shown.
    write = 0;
    click_on(form, form.pic_new[0]);
    // The progress itself did follow down to 0; only the pictures keep what they showed.
    QCOMPARE(Game_state.Chapter_no, std::int16_t(0));
    QCOMPARE(entries(form), (QList<bool>{true, true, true, true, true}));
}

void TestForm0::continue_opens_the_select_and_refreshes_the_profile()
{
    Sandbox box;
    // At 4 continue is shown and the profile is not; the handler raises it to 5 while the select
    // is open.
    box.store_set(QStringLiteral("Chapter_no"), QStringLiteral("4"));
    ModalHandler modal([&](QDialog*) { Progress_write(5); });
    Form0 form(box.services);
    move_to(form, form.pic_load[0], {5, 5});
    click_on(form, form.pic_load[1]);
    QCOMPARE(modal.seen, QStringList{"Form4"});
    QCOMPARE(Game_state.Chapter_no, std::int16_t(5));
    QCOMPARE(entries(form), (QList<bool>{true, true, true, true, true}));
    QCOMPARE(lit(form), None);
}

void TestForm0::profile_opens_at_the_epilogue_and_closes()
{
    Sandbox box;
    box.store_set(QStringLiteral("Chapter_no"), QStringLiteral("5"));
    bool closed_by_close = false;
    ModalHandler modal([&](QDialog* d) {
        auto* profile = qobject_cast<Form5*>(d);
        // Returns from the handler alone; closed_by_close then stays false and fails the check in
        // the test.
        QVERIFY(profile);
        QTest::mouseClick(profile->Command1, Qt::LeftButton);
        // Read straight after the click, while the window still exists. Both are needed: hidden
        // shows that it closed, Accepted that it closed with that result.
        closed_by_close = profile->isHidden() && profile->result() == QDialog::Accepted;
    });
    Form0 form(box.services);
    QVERIFY(shown(form.pic_aboutnn[0]));
    click_on(form, form.pic_aboutnn[0]);
    QCOMPARE(modal.seen, QStringList{"Form5"});
    QVERIFY(closed_by_close);
    QCOMPARE(entries(form), (QList<bool>{true, true, true, true, true}));
}

void TestForm0::version_box()
{
    Sandbox box;
    Form0 form(box.services);
    form.show();
    BoxReader reader;
    QList<bool> lit_while_shown;
    // Taken when the box appears, so it proves that the light went out before the box opened and
    // not after it closed.
    reader.on_show = [&] { lit_while_shown = lit(form); };
    move_to(form, form.pic_info[0], {5, 5});
    click_on(form, form.pic_info[1]);
    QCOMPARE(reader.texts, QStringList{QStringLiteral("ピルカ ネモリ Ver.1.20")});
    // The title is in half-width katakana; the full-width spelling would not compare equal.
    QCOMPARE(reader.titles, QStringList{QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報")});
    QCOMPARE(lit_while_shown, None);
    QCOMPARE(Form0::Version_text(), QStringLiteral("ピルカ ネモリ Ver.1.20"));
}

void TestForm0::quit_ends_at_once_saving_nothing()
{
    Sandbox box;
    Form0 form(box.services);
    int ends = 0;
    form.Program_end = [&] { ++ends; };
    Game_state.Message_speed = 2; // changed in memory only
    click_on(form, form.pic_end[0]);
    QCOMPARE(ends, 1);
    // The store is still empty, so building the form wrote nothing either.
    QVERIFY(box.store_text().isEmpty());
}

void TestForm0::only_quit_closes_the_window()
{
    Sandbox box;
    Form0 form(box.services);
    form.show();
    // close() returns false when the window ignores the close event.
    QVERIFY(!form.close());
    // Sent as keys to the form, which is another way in than the close event above.
    QTest::keyClick(&form, Qt::Key_Escape);
    QTest::keyClick(&form, Qt::Key_F4, Qt::AltModifier);
    QVERIFY(form.isVisible());
}

QTEST_MAIN(TestForm0)
#include "test_form0.moc"

// SPDX-License-Identifier: MIT
// "The chapter select keeps every chapter ever reached": off unless chosen, the highest chapter
// kept in [reader] as progress is written, the game's Chapter_no written as it always was, and
// the entry of the title's and the select's menus.

#include "ChapterSelect.h"
#include "Testing.h"

#include "comforts/ChapterHighest.h"
#include "comforts/ReaderFlags.h"
#include "desktop/ContextMenu.h"
#include "player/Form1.h"
#include "screens/Form0.h"
#include "screens/Form4.h"
#include "state/Module1.h"
#include "toolkit/DrawnPicture.h"
#include "toolkit/Store.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// The captions expected for a highest chapter of `reached`: 2 gives "Chapter 1", "Chapter 2",
// "BACK", and 0 gives "BACK" alone. The epilogue has a caption of its own, so the loop stops
// before it.
QStringList chapters(int reached)
{
    QStringList out;
    for (int i = 1; i <= reached && i < Epilogue; ++i)
        out << QStringLiteral("Chapter %1").arg(i);
    if (reached >= Epilogue)
        out << QStringLiteral("Epilogue");
    return out << QStringLiteral("BACK");
}

// The stored text itself, not the number made of it, so a test can tell an absent key (nullopt)
// from a damaged or a wrong one.
std::optional<QString> highest_stored()
{
    return Store_read(QString::fromLatin1(Chapter_highest_key), Reader_group);
}

// The window's menu entry for the choice, as a right click shows it.
QAction* entry_of(QWidget* window, QMenu** menu)
{
    *menu = ContextMenu::Menu_make(window);
    // Matched against the untranslated caption, so the entry is found only while the menu is in
    // English. The menu is handed out even when nothing matches; the callers delete it and fetch
    // the entry again from a new one.
    for (QAction* action : (*menu)->actions()) {
        if (action->text() == QLatin1String(Reader_keep_chapters.caption))
            return action;
    }
    return nullptr;
}

} // namespace

// Tests the choice from its stored values, through progress writes and a played new game, to the
// menu entries that switch it. Each test makes its Sandbox first and fills the store before it
// opens a window, because the select already has its captions when its constructor returns. The
// windows share the choice through the store, so what one writes the next one shows.
class TestKeepChapters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void what_the_select_offers_data();
    void what_the_select_offers();
    void progress_writes_keep_the_highest_data();
    void progress_writes_keep_the_highest();
    void a_new_game_keeps_the_chapters_reached();
    void menu_entries_turn_it_on_and_off();
};

// With the flag on, `reached` is the larger of progress and kept value; with it off or absent, the
// progress alone. A kept value that is no number or out of range counts as absent and is reported.
void TestKeepChapters::what_the_select_offers_data()
{
    QTest::addColumn<QString>("progress"); // Chapter_no; empty: absent
    QTest::addColumn<QString>("highest"); // [reader] Chapter_highest; empty: absent
    QTest::addColumn<QString>("flag"); // [reader] Keep_chapters; empty: absent
    QTest::addColumn<int>("reached");
    QTest::addColumn<bool>("reported");
    QTest::newRow("off by default") << "1"
                                    << "4"
                                    << "" << 1 << false;
    QTest::newRow("off") << "1"
                         << "4"
                         << "0" << 1 << false;
    QTest::newRow("on") << "1"
                        << "4"
                        << "1" << 4 << false;
    // The larger of 2 and 5 is 5, which brings the epilogue's caption as well as the chapters'.
    QTest::newRow("on, the epilogue kept") << "2"
                                           << "5"
                                           << "1" << 5 << false;
    QTest::newRow("on, progress above what was kept") << "3"
                                                      << "1"
                                                      << "1" << 3 << false;
    QTest::newRow("on, nothing kept yet") << "2"
                                          << ""
                                          << "1" << 2 << false;
    // Zero chapters is a valid outcome: the select then offers only "BACK".
    QTest::newRow("on, nothing at all") << ""
                                        << ""
                                        << "1" << 0 << false;
    QTest::newRow("on, kept value damaged") << "1"
                                            << "x"
                                            << "1" << 1 << true;
    // A number, but out of range: it is dropped for the progress of 1, not cut down to the
    // epilogue.
    QTest::newRow("on, kept past the epilogue") << "1"
                                                << "6"
                                                << "1" << 1 << true;
    QTest::newRow("on, kept negative") << "1"
                                       << "-1"
                                       << "1" << 1 << true;
    // The same "x" as in the damaged row above, but with the flag absent no report may come.
    QTest::newRow("off, a damaged value is not read") << "1"
                                                      << "x"
                                                      << "" << 1 << false;
}

void TestKeepChapters::what_the_select_offers()
{
    QFETCH(QString, progress);
    QFETCH(QString, highest);
    QFETCH(QString, flag);
    QFETCH(int, reached);
    QFETCH(bool, reported);
    Sandbox box;
    // An empty column leaves the key out of the store; writing an empty text would be another
    // case.
    if (!progress.isEmpty())
        box.store_set(QStringLiteral("Chapter_no"), progress);
    if (!highest.isEmpty())
        Store_write(QString::fromLatin1(Chapter_highest_key), highest, Reader_group);
    if (!flag.isEmpty())
        Store_write(QString::fromLatin1(Reader_keep_chapters.key), flag, Reader_group);
    // Taken after the setup and before the window exists, so that any write by the select shows as
    // a difference.
    const QString before = box.store_text();
    Form4 form(box.services);
    QCOMPARE(shown_captions(form), chapters(reached));
    // Builds the buttons a second time, so a damaged value is met again and a repeated report
    // would be counted below.
    form.Chapter_buttons();
    QCOMPARE(box.reports.size(), reported ? 1 : 0); // once, however often it is read
    if (reported)
        QVERIFY(box.reports[0].contains(QStringLiteral("[reader] Chapter_highest=")));
    QCOMPARE(box.store_text(), before); // opening the select writes nothing
}

// The value kept is the largest of the old progress, the old kept value and the chapter written,
// with absent or damaged ones left out.
void TestKeepChapters::progress_writes_keep_the_highest_data()
{
    QTest::addColumn<QString>("progress"); // Chapter_no before; empty: absent
    QTest::addColumn<QString>("highest"); // kept before; empty: absent
    QTest::addColumn<int>("written");
    QTest::addColumn<QString>("kept");
    QTest::newRow("a first chapter") << ""
                                     << "" << 1 << "1";
    QTest::newRow("the next chapter") << "3"
                                      << "3" << 4 << "4";
    QTest::newRow("a new game lowers the progress") << "4"
                                                    << "4" << 1 << "4";
    // Nothing is kept yet, so the 4 can come only from the old Chapter_no, which must be read
    // before the 1 overwrites it.
    QTest::newRow("progress from before the choice existed") << "4"
                                                             << "" << 1 << "4";
    // "zz" counts as nothing, which leaves the larger of 2 and 3.
    QTest::newRow("a damaged value is replaced") << "2"
                                                 << "zz" << 3 << "3";
    QTest::newRow("the epilogue") << "4"
                                  << "4" << 5 << "5";
}

void TestKeepChapters::progress_writes_keep_the_highest()
{
    QFETCH(QString, progress);
    QFETCH(QString, highest);
    QFETCH(int, written);
    QFETCH(QString, kept);
    Sandbox box;
    if (!progress.isEmpty())
        box.store_set(QStringLiteral("Chapter_no"), progress);
    if (!highest.isEmpty())
        Store_write(QString::fromLatin1(Chapter_highest_key), highest, Reader_group);
    // Kept while the choice is off, so that turning it on later shows what was reached.
    Progress_write(std::int16_t(written));
    // The progress takes the written chapter even when it is lower; only the kept value refuses to
    // fall.
    QCOMPARE(Store_read(QStringLiteral("Chapter_no")), QString::number(written));
    QCOMPARE(highest_stored(), kept);
    // The reader must give the same number as the stored text, with the choice still off.
    QCOMPARE(Chapter_highest_read(), kept.toShort());
    // nullopt, not "0": writing progress must not create the flag.
    QCOMPARE(Store_read(QString::fromLatin1(Reader_keep_chapters.key), Reader_group), std::nullopt);
}

void TestKeepChapters::a_new_game_keeps_the_chapters_reached()
{
    Sandbox box;
    // No highest chapter is stored here, so the 4 expected at the end has to be taken over from
    // this progress when the new game first writes its own.
    box.store_set(QStringLiteral("Chapter_no"), QStringLiteral("4"));
    QVERIFY(Reader_flag_write(Reader_keep_chapters, true));
    // An empty prologue ends by itself, which leads to the options dialog and then to chapter 1.
    box.write_chapter(0, {});
    box.write_chapter(1, {"8,1,ミナ,はじまり"});
    // Called for the dialogs as they open. Only the game window is driven here; the clock is
    // advanced inside its call, so the options dialog opens while the game is still up, and
    // closing the game lets the click on the title finish.
    ModalHandler modal([&](QDialog* d) {
        if (auto* game = qobject_cast<Form1*>(d)) {
            box.clock.advance(100); // the prologue ends; its options dialog is answered
            box.clock.advance(1000); // chapter 1 opens
            game->close();
        }
    });
    Form0 title(box.services);
    QTest::mouseClick(&title, Qt::LeftButton, {}, title.pic_new[0]->geometry().center());
    // The order shows the nesting: the game first, then the options dialog opened from it.
    QCOMPARE(modal.seen, (QStringList{"Form1", "Form2"}));
    // The game's own group holds what a new game always wrote.
    const QString setting = box.store_text()
                                .section(QStringLiteral("[setting]\n"), 1)
                                .section(QStringLiteral("\n\n"), 0, 0)
                                .trimmed();
    // The whole group is compared as text, so an additional key, a missing one or a changed order
    // fails, and the kept chapter cannot slip in among the game's own keys.
    QCOMPARE(setting,
        QStringLiteral("Chapter_no=1\nChara_nm=%1\nMessage_speed=1\nMessage_timer=3\n"
                       "Message_type=0\nSound_use=1")
            .arg(Default_name));
    // Chapter_no is 1 by now, so the 4 survives only in the reader's group.
    QCOMPARE(highest_stored(), QStringLiteral("4"));
    {
        Form4 select(box.services);
        QCOMPARE(shown_captions(select), chapters(4));
    }
    // Turning the choice off hides the kept chapters without a change to the progress: a new
    // select falls back to chapter 1.
    QVERIFY(Reader_flag_write(Reader_keep_chapters, false));
    Form4 select(box.services);
    QCOMPARE(shown_captions(select), chapters(1));
}

void TestKeepChapters::menu_entries_turn_it_on_and_off()
{
    Sandbox box;
    // Progress 2 and kept 4 differ, so the captions alone tell whether the choice is on.
    box.store_set(QStringLiteral("Chapter_no"), QStringLiteral("2"));
    Store_write(QString::fromLatin1(Chapter_highest_key), QStringLiteral("4"), Reader_group);
    Form0 title(box.services);
    QMenu* menu = nullptr;
    QAction* entry = entry_of(&title, &menu);
    QVERIFY(entry);
    QVERIFY(entry->isCheckable());
    // Nothing has stored the flag yet, so the entry starts unchecked.
    QVERIFY(!entry->isChecked());
    entry->trigger();
    // Read back from the store, which shows that the trigger wrote the choice and did not only
    // tick the entry.
    QVERIFY(Reader_flag_on(Reader_keep_chapters));
    delete menu;

    Form4 select(box.services);
    QCOMPARE(shown_captions(select), chapters(4));
    entry = entry_of(&select, &menu);
    QVERIFY(entry);
    // Checked in the select's menu although it was switched on from the title's: the tick comes
    // from the stored flag.
    QVERIFY(entry->isChecked());
    entry->trigger(); // off: the select shows what the progress shows, at once
    QVERIFY(!Reader_flag_on(Reader_keep_chapters));
    QCOMPARE(shown_captions(select), chapters(2));
    delete menu;
    // A fresh menu, since the entry went with the one just deleted.
    entry = entry_of(&select, &menu);
    entry->trigger(); // on again
    QCOMPARE(shown_captions(select), chapters(4));
    delete menu;
    // After three switches the game's progress is still what the test stored.
    QCOMPARE(Store_read(QStringLiteral("Chapter_no")), QStringLiteral("2"));
}

QTEST_MAIN(TestKeepChapters)
#include "test_keep_chapters.moc"

// SPDX-License-Identifier: MIT
// The translation layer in the game window: translated messages and names shown in the
// original's place, laid out to the box; the original wherever the translation has no entry;
// T turning between them.

#include "GameWindow.h"
#include "Testing.h"

#include "comforts/Backlog.h"
#include "comforts/StoryLanguage.h"
#include "player/Form2.h"
#include "player/Form3.h"
#include "player/TextLayout.h"
#include "player/Translation.h"
#include "screens/Form4.h"
#include "screens/Form5.h"
#include "state/Module1.h"
#include "toolkit/Surface.h"
#include "voice/Speech.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <memory>

namespace {

// A translation "xx" of chapter 0 given as a table, chosen for as long as it lives.
struct Chosen {
    // The table is captured by value, so a caller may pass a temporary, as the test for missing
    // entries does. The reader is in place before "xx" is chosen, so lookups in that language are
    // answered from the table and not from files.
    explicit Chosen(const TranslationTable& table)
    {
        Translation_set_reader([table](const QString&, const QString& file, QStringList*) {
            // Every file but chapter 0's gets an empty table, so the program's own texts and other
            // chapters have no entries while this lives.
            return file == Translation_file(0) ? table : TranslationTable();
        });
        Translation_choose(QStringLiteral("xx"));
    }
    // Both settings are global, so they must be undone here. The tests declare Chosen before their
    // game window; the window is therefore destroyed first and never outlives the translation it
    // was drawing with.
    ~Chosen()
    {
        Translation_set_reader(nullptr);
        Translation_choose(QString());
    }
};

// The key's middle field tells an entry that has a context from one that has none. An empty
// `context` gives {"", false, source}, the form narration uses, while "ミナ" gives {"ミナ", true,
// source}.
TranslationTable table_of(const QString& context, const QString& source, const QString& text)
{
    TranslationTable table;
    table.insert({context, !context.isEmpty(), source}, text);
    return table;
}

// Names are entries of their own under the context "speaker", apart from the messages that person
// speaks. A test that wants both translated must insert both.
TranslationKey speaker(const QString& name)
{
    return {QStringLiteral("speaker"), true, name};
}

// `lines` drawn straight onto a box of the same kind as `like`, as a translated text is drawn.
QImage drawn_directly(const QImage& like, const QStringList& lines)
{
    // Size and format are taken from `like` because QImage's comparison fails when they differ.
    // The pixel ratio must be set before the painter opens, since it scales the logical
    // coordinates used below.
    QImage image(like.size(), like.format());
    image.setDevicePixelRatio(like.devicePixelRatio());
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(Box_text_font());
    p.setPen(QColor(64, 64, 64));
    p.setClipRect(QRect(0, 0, Box_clip_right, Box_clip_bottom));
    for (qsizetype i = 0; i < lines.size(); ++i)
        p.drawText(QRectF(0, i * Box_line_step, Box_clip_right, 2 * Box_line_step),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, lines[i]);
    return image;
}

// One waiting message read in a fresh game window with every comfort, typed to its end.
struct Read {
    // The chapter is written and the state set before start(), so the first message already sees
    // the speed and the hero's name. A second message follows, so the chapter does not end at the
    // one being read.
    explicit Read(const QString& line, int speed = 3)
        : game(box)
    {
        box.write_chapter(0, {line, QStringLiteral("8,1,,next")});
        Game_state.Message_speed = std::int16_t(speed);
        Game_state.Chara_nm = QStringLiteral("Mina");
        game.start();
        // At most 500 steps of 10 ms, or 5 s on the sandbox's clock, so a message that never
        // finishes cannot hang the test. The loop does not report that case; a test that cares
        // must check waiting() itself.
        for (int i = 0; i < 500 && !game.waiting(); ++i)
            box.clock.advance(10);
    }
    QImage image() const { return game.form.message.msg1->image(); }
    void key(Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&game.form, &press);
    }

    // The order matters: `game` is built from `box`, and members are constructed in declaration
    // order and destroyed in reverse, so the sandbox is there for the window's whole life.
    Sandbox box;
    GameWindow game;
};

// What the original shows of `line`, with no translation chosen.
QImage original_of(const QString& line, QString* name = nullptr)
{
    // Call this before a translation is chosen, since the language is global and would otherwise
    // show here too. The window is gone on return; the image and the name are handed back by
    // value.
    Read read(line);
    if (name)
        *name = read.game.name();
    return read.image();
}

} // namespace

// Qt Test runs the slots in the order declared and calls a test once for each row of the slot of
// the same name ending in _data. The language, the reader and Game_state are global, so each test
// sets what it depends on.
class TestTranslation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Whatever a test chose, the next starts with the original.
    void cleanup()
    {
        // A failing QVERIFY or QCOMPARE returns from the test at once and skips any reset at its
        // end. This slot runs after each row regardless, so a failure does not leak its language
        // into the next one.
        Translation_set_reader(nullptr);
        Translation_choose(QString());
    }
    void the_translation_shows_in_place_data();
    void the_translation_shows_in_place();
    void the_original_shows_without_an_entry_data();
    void the_original_shows_without_an_entry();
    void t_turns_between_translation_and_original_data();
    void t_turns_between_translation_and_original();
    void a_place_run_to_shows_in_the_translation();
    void the_backlog_keeps_the_language_on_screen();
    void a_translation_is_read_aloud_in_its_language();
    void a_file_that_cannot_be_read_is_reported_once();
    void po_entries_show_when_translated_and_not_fuzzy_data();
    void po_entries_show_when_translated_and_not_fuzzy();
    void the_windows_show_their_texts_translated();
    void the_name_entry_asks_and_names_in_the_translation();
    void t_turns_the_chapter_title_too();
    void the_menu_chooses_among_the_translations_found();
    void the_command_line_comes_before_the_stored_choice_data();
    void the_command_line_comes_before_the_stored_choice();
};

void TestTranslation::the_translation_shows_in_place_data()
{
    QTest::addColumn<QString>("translation");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QStringList>("lines");
    // This row and the next differ only in speed. Both must end in the same picture, so typing a
    // text out and drawing it in one go have to place it identically.
    QTest::newRow("at once") << "Hello there." << 3 << QStringList{"Hello there."};
    QTest::newRow("typed") << "Hello there." << 0 << QStringList{"Hello there."};
    QTest::newRow("its own breaks") << "One\nTwo" << 1 << QStringList{"One", "Two"};
    // The break falls at a space, which is dropped: 68 characters stay on the first line and
    // "away" moves to the second. The place depends on the widths of Box_text_font and on the box,
    // so a change to either moves it.
    QTest::newRow("wrapped at the box's width")
        << "The quick brown fox jumps over the lazy dog and keeps on running far away" << 3
        << QStringList{
               "The quick brown fox jumps over the lazy dog and keeps on running far", "away"};
    // The mark is replaced in the translation as in the original. Read sets the hero's name to
    // Mina, so "Hi, ＠." becomes "Hi, Mina.".
    QTest::newRow("the hero's name") << "Hi, ＠." << 2 << QStringList{"Hi, Mina."};
    QTest::newRow("characters code page 932 lacks")
        << "Café, naïve ☃" << 0 << QStringList{"Café, naïve ☃"};
}

void TestTranslation::the_translation_shows_in_place()
{
    QFETCH(QString, translation);
    QFETCH(int, speed);
    QFETCH(QStringList, lines);
    // The source is the message's lines joined with a newline. The chapter line below has the
    // speaker in its third field and the text from the fourth on, so its key is ミナ with
    // "おはよう\nございます".
    TranslationTable table
        = table_of(QStringLiteral("ミナ"), QStringLiteral("おはよう\nございます"), translation);
    table.insert(speaker(QStringLiteral("ミナ")), QStringLiteral("Mina (é)"));
    const Chosen chosen(table);
    const Read read(QStringLiteral("8,1,ミナ,おはよう,ございます"), speed);
    QVERIFY(read.game.waiting());
    QCOMPARE(read.game.name(), QStringLiteral("Mina (é)"));
    // The expected picture takes its size and format from the one shown, so only what was drawn
    // inside can differ.
    QCOMPARE(read.image(), drawn_directly(read.image(), lines));
}

void TestTranslation::the_original_shows_without_an_entry_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    // Each row misses the message in one way: another source, another context, or no context at
    // all. Context and source must both match before a translation is shown.
    QTest::newRow("no entry") << "ミナ"
                              << "ほかの言葉";
    QTest::newRow("another speaker's") << "ユキ"
                                       << "おはよう";
    // An empty context makes table_of clear the key's context flag. A spoken message must not fall
    // back on such an entry, even though the source is the same.
    QTest::newRow("without the speaker") << ""
                                         << "おはよう";
}

void TestTranslation::the_original_shows_without_an_entry()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    const QString line = QStringLiteral("8,1,ミナ,おはよう");
    QString original_name;
    // Taken while no language is chosen yet. Moved below `chosen`, it would compare the translated
    // run with itself and prove nothing.
    const QImage original = original_of(line, &original_name);
    const Chosen chosen(table_of(context, source, QStringLiteral("Good morning.")));
    const Read read(line);
    QCOMPARE(read.game.name(), original_name);
    QCOMPARE(read.image(), original);
}

void TestTranslation::t_turns_between_translation_and_original_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("typed_ms"); // how long it typed before T
    QTest::newRow("shown whole") << 3 << 0;
    // After 30 ms at speed 0 the message is still being typed when T arrives, so the switch has to
    // work on a half-drawn text too.
    QTest::newRow("while it types") << 0 << 30;
}

void TestTranslation::t_turns_between_translation_and_original()
{
    QFETCH(int, speed);
    QFETCH(int, typed_ms);
    const QString line = QStringLiteral("8,1,ミナ,おはよう、みんな");
    QString original_name;
    const QImage original = original_of(line, &original_name);
    TranslationTable table = table_of(QStringLiteral("ミナ"), QStringLiteral("おはよう、みんな"),
        QStringLiteral("Good morning, everyone."));
    table.insert(speaker(QStringLiteral("ミナ")), QStringLiteral("Mina"));
    const Chosen chosen(table);

    Sandbox box;
    GameWindow game(box);
    box.write_chapter(0, {line, QStringLiteral("8,1,,next")});
    Game_state.Message_speed = std::int16_t(speed);
    game.start();
    box.clock.advance(typed_ms);
    // After the key the clock runs on for up to 1 s, until the window waits again, since a message
    // interrupted by T may still have typing to do. If it never waits, the checks after the call
    // fail.
    const auto t = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_T, Qt::NoModifier);
        QApplication::sendEvent(&game.form, &press);
        for (int i = 0; i < 100 && !game.waiting(); ++i)
            box.clock.advance(10);
    };
    // Held as a reference on purpose: the comparisons below must see what the box shows after each
    // key, not the picture from before the first one.
    const QImage& image = game.form.message.msg1->image();

    // The first T leads to the original and the second back. Flag, picture and name are checked
    // each time, because all three have to turn together.
    t();
    QVERIFY(game.waiting());
    QVERIFY(!Translation_shown());
    QCOMPARE(image, original);
    QCOMPARE(game.name(), original_name);
    t();
    QVERIFY(Translation_shown());
    QCOMPARE(image, drawn_directly(image, {QStringLiteral("Good morning, everyone.")}));
    QCOMPARE(game.name(), QStringLiteral("Mina"));
}

void TestTranslation::a_place_run_to_shows_in_the_translation()
{
    // As resume reopens a place: the message without wait before it is drawn without time, the
    // one at the place typed over it.
    TranslationTable table = table_of(
        QStringLiteral("ユキ"), QStringLiteral("こんにちは"), QStringLiteral("Hello\nthere"));
    table.insert({QStringLiteral("ユキ"), true, QStringLiteral("またね")}, QStringLiteral("Bye"));
    table.insert(speaker(QStringLiteral("ユキ")), QStringLiteral("Yuki"));
    const Chosen chosen(table);
    Sandbox box;
    GameWindow game(box);
    // Both messages of ユキ have entries and the one of ミナ has none. The run stops at the third
    // line, so the name expected at the end is ユキ's translated one.
    box.write_chapter(0, {"8,1,ミナ,おはよう", "9,1,ユキ,こんにちは", "8,1,ユキ,またね"});
    Game_state.Message_speed = 1;
    // Connected before start() so that the signal of the chapter opening is not missed. A failing
    // QVERIFY in here leaves only the lambda; the test is still marked as failed but runs on.
    QObject::connect(
        &game.form, &Form1::Chapter_opened, &game.form, [&] { QVERIFY(game.form.Run_to(3)); });
    game.start();
    for (int i = 0; i < 100 && !game.waiting(); ++i)
        box.clock.advance(10);
    QVERIFY(game.waiting());
    QCOMPARE(game.name(), QStringLiteral("Yuki"));
    const QImage& image = game.form.message.msg1->image();
    // The message without wait leaves its text in the box, so "Bye" lands on top of "Hello" while
    // "there" stays alone on the second line. A second call to drawn_directly could not show that,
    // as it starts from a white box.
    QImage expected = drawn_directly(image, {QStringLiteral("Hello"), QStringLiteral("there")});
    {
        // The block ends the painter before the image is compared. Font, pen and clip are set
        // again because they belonged to the painter inside drawn_directly.
        QPainter p(&expected);
        p.setFont(Box_text_font());
        p.setPen(QColor(64, 64, 64));
        p.setClipRect(QRect(0, 0, Box_clip_right, Box_clip_bottom));
        p.drawText(QRectF(0, 0, Box_clip_right, 2 * Box_line_step),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QStringLiteral("Bye"));
    }
    QCOMPARE(image, expected);
}

void TestTranslation::the_backlog_keeps_the_language_on_screen()
{
    // Long enough to need wrapping in the box. The backlog is expected to hold the lines as laid
    // out, not the single line the translation has.
    const QString morning = QStringLiteral(
        "Good morning, everyone and all of you who came up the hill to see the bell today");
    TranslationTable table = table_of(QStringLiteral("ミナ"), QStringLiteral("おはよう"), morning);
    table.insert({QStringLiteral("ミナ"), true, QStringLiteral("またね、＠")},
        QStringLiteral("See you, ＠."));
    table.insert(speaker(QStringLiteral("ミナ")), QStringLiteral("Mina"));
    const Chosen chosen(table);
    Sandbox box;
    GameWindow game(box);
    box.write_chapter(0, {"8,1,ミナ,おはよう", "8,1,ミナ,またね、＠", "8,1,,end"});
    Game_state.Message_speed = 3;
    Game_state.Chara_nm = QStringLiteral("Rad");
    game.start();
    // Each entry becomes one string: T or O for translated or original, the name, then the lines
    // joined with a bar. A wrong language, name or line break then shows in a single comparison.
    const auto entries = [&] {
        QStringList shown;
        for (const BacklogEntry& e : game.comforts.backlog.history().entries())
            shown << (e.translated ? QStringLiteral("T ") : QStringLiteral("O ")) + e.name + ": "
                    + e.lines.join(QLatin1Char('|'));
        return shown;
    };
    const QString laid_out = Box_layout(morning).lines.join(QLatin1Char('|'));
    // Guards the test itself: if a wider box or another font let the text fit on one line, the
    // check of the wrapped lines below would no longer test wrapping.
    QVERIFY(laid_out.contains(QLatin1Char('|')));
    QCOMPARE(entries(), QStringList{"T Mina: " + laid_out});
    QTest::keyClick(&game.form, Qt::Key_T); // the original while it is on screen
    QCOMPARE(entries(), QStringList{"O ミナ: おはよう"});
    QTest::keyClick(&game.form, Qt::Key_Return);
    QCOMPARE(entries(), QStringList({"O ミナ: おはよう", "O ミナ: またね、Rad"}));
    QTest::keyClick(&game.form, Qt::Key_T);
    // T rewrites only the entry of the message on screen. The first one stays in Japanese, the
    // language it had when the reader moved on, and the second turns from "またね、Rad" to "See you,
    // Rad.".
    QCOMPARE(entries(), QStringList({"O ミナ: おはよう", "T Mina: See you, Rad."}));
}

void TestTranslation::a_translation_is_read_aloud_in_its_language()
{
    TranslationTable table = table_of(QStringLiteral("ミナ"), QStringLiteral("おはよう\nみんな"),
        QStringLiteral("Good\nmorning."));
    table.insert(speaker(QStringLiteral("ミナ")), QStringLiteral("Mina"));
    Sandbox box;
    // Declared before `speech`, which is built from its factory, so the recorder outlives the
    // object that speaks through it.
    RecordingSpeech voice;
    Speech speech(box.clock, voice.factory());
    speech.set_on(true);
    QCoreApplication::processEvents();
    const Chosen chosen(table);
    GameWindow game(box);
    box.write_chapter(0, {"8,1,ミナ,おはよう,みんな", "8,1,ミナ,またね"});
    game.start();
    // The line break of the translation is read as a space, and the name is set off with a colon.
    // The Japanese below uses "。" after the name instead.
    QCOMPARE(voice.said.last(), QStringLiteral("Mina: Good morning."));
    QCOMPARE(voice.languages, QStringList{"xx"});
    QTest::keyClick(&game.form, Qt::Key_T);
    QCOMPARE(voice.languages, QStringList({"xx", ""})); // the original's Japanese
    QTest::keyClick(&game.form, Qt::Key_Return);
    // T has already turned to the original, and this message has no entry either, so both name and
    // text are read in Japanese.
    QCOMPARE(voice.said.last(), QStringLiteral("ミナ。またね"));
}

void TestTranslation::a_file_that_cannot_be_read_is_reported_once()
{
    Sandbox box;
    // Stands in for files that yield no entries: one problem for each file and a second one for
    // chapter 1, enough to tell a single report from a summed-up one.
    Translation_set_reader([](const QString&, const QString& file, QStringList* problems) {
        *problems << QStringLiteral("tl/xx/%1:3: cut short").arg(file);
        if (file == Translation_file(1))
            *problems << QStringLiteral("tl/xx/%1:9: bad escape").arg(file);
        return TranslationTable();
    });
    Translation_choose(QStringLiteral("xx"));
    const MessageArg message{1, QStringLiteral("ミナ"), {QStringLiteral("おはよう")}};
    // Asking for chapter 0 three times here, and once more after chapter 1, must not repeat its
    // report. The original stays in use, as the lookup returns nothing.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!Translation_message(0, message));
    Translation_message(1, message);
    Translation_message(0, message);
    // Each file reports its first problem in full and only counts the rest: chapter 1 has two,
    // hence "1 more problem". program.po is reported as well, though the test asks only for
    // chapter messages.
    QCOMPARE(box.reports,
        QStringList({"tl/xx/program.po:3: cut short", "tl/xx/n00.po:3: cut short",
            "tl/xx/n01.po:3: cut short",
            "tl/xx/n01.po: 1 more problem; nemori --check --lang xx lists it"}));
    Translation_set_reader(nullptr);
    Translation_choose(QString());
}

void TestTranslation::po_entries_show_when_translated_and_not_fuzzy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text"); // lines joined with "\n"
    QTest::addColumn<QString>("shown_name"); // "-" for the original's
    QTest::addColumn<QString>("shown_text");
    QTest::newRow("translated") << "ミナ"
                                << "おはよう\nみんな"
                                << "Mina"
                                << "Morning,\nall!";
    QTest::newRow("narration") << ""
                               << "風が吹いた"
                               << "-"
                               << "The wind blew.";
    QTest::newRow("fuzzy") << ""
                           << "雨がふった"
                           << "-"
                           << "-";
    QTest::newRow("untranslated") << ""
                                  << "雪がふった"
                                  << "-"
                                  << "-";
    // The entry before this one in the file has an escape that cannot be read. Only that entry may
    // be lost; reading has to pick up again at the next.
    QTest::newRow("after a damaged entry") << ""
                                           << "晴れた"
                                           << "-"
                                           << "It cleared up.";
    QTest::newRow("obsolete") << ""
                              << "古い"
                              << "-"
                              << "-";
}

void TestTranslation::po_entries_show_when_translated_and_not_fuzzy()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, shown_name);
    QFETCH(QString, shown_text);
    Sandbox box;
    // One entry for each row, plus the damaged one. The msgid of the first message is split over
    // two strings, which PO joins into "おはよう\nみんな".
    box.write_file(QStringLiteral("tl/xx/n00.po"),
        "msgid \"\"\n"
        "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        "msgctxt \"speaker\"\nmsgid \"ミナ\"\nmsgstr \"Mina\"\n\n"
        "msgctxt \"ミナ\"\nmsgid \"おはよう\\n\"\n\"みんな\"\nmsgstr \"Morning,\\nall!\"\n\n"
        "msgid \"風が吹いた\"\nmsgstr \"The wind blew.\"\n\n"
        "#, fuzzy\nmsgid \"雨がふった\"\nmsgstr \"It rained.\"\n\n"
        "msgid \"雪がふった\"\nmsgstr \"\"\n\n"
        "msgid \"壊れた\"\nmsgstr \"bad \\q escape\"\n\n"
        "msgid \"晴れた\"\nmsgstr \"It cleared up.\"\n\n"
        "#~ msgid \"古い\"\n#~ msgstr \"Old.\"\n");
    Translation_choose(QStringLiteral("xx"));
    const MessageArg message{1, name, text.split(QLatin1Char('\n'))};
    const std::optional<TranslatedMessage> shown = Translation_message(0, message);
    // Name and text are optional separately, inside a result that is itself optional. Narration
    // gives a text without a name, and a fuzzy entry gives neither; each missing part becomes "-".
    QCOMPARE(shown && shown->name ? *shown->name : QStringLiteral("-"), shown_name);
    QCOMPARE(shown && shown->text ? *shown->text : QStringLiteral("-"), shown_text);
    // The damaged escape is the only thing worth a report. Fuzzy, untranslated and obsolete
    // entries are ordinary in a PO file and are passed over silently.
    QCOMPARE(box.reports.size(), 1);
    QVERIFY2(
        box.reports[0].startsWith(QStringLiteral("tl/xx/n00.po:")), qPrintable(box.reports[0]));
    Translation_choose(QString());
}

void TestTranslation::the_windows_show_their_texts_translated()
{
    Sandbox box;
    box.write_file(QStringLiteral("tl/xx/program.po"),
        "msgctxt \"chapter select\"\nmsgid \"Chapter 2\"\nmsgstr \"Kapitel 2\"\n\n"
        "msgctxt \"profile\"\nmsgid \"CLOSE\"\nmsgstr \"SCHLIESSEN\"\n\n"
        "msgctxt \"options\"\nmsgid \"表示スピード\"\nmsgstr \"Tempo\"\n\n"
        "msgctxt \"options\"\nmsgid \"エンターまたはスペースキーの押下\\n\"\n"
        "\"もしくはメッセージ右下に表示される▼をクリックして次のメッセージを表示します\"\n"
        "msgstr \"Enter oder Leertaste\"\n\n"
        "#, fuzzy\nmsgctxt \"profile\"\nmsgid \"―― 旅の手帖より\"\nmsgstr \"Aus dem Heft\"\n");
    // The windows are built anew on each call, since the check is what a window shows when it
    // opens. Texts with an entry are mixed with texts without a usable one.
    const auto texts = [&] {
        Form4 select(box.services);
        Form5 profile;
        Form2 options(box.clock);
        return QStringList{select.Command1[1]->text(), select.Command1[0]->text(),
            profile.Command1->text(), profile.Label1[21]->text(), options.Label1->text(),
            Form2::Option2_help(0).left(20)};
    };
    // Read before the language is chosen, to supply the expected value for what stays
    // untranslated: the first chapter's button, which has no entry, and the profile label, whose
    // entry is fuzzy.
    const QStringList original = texts();
    Translation_choose(QStringLiteral("xx"));
    QCOMPARE(texts(),
        QStringList({"Kapitel 2", original[1], "SCHLIESSEN", original[3], "Tempo",
            "Enter oder Leertaste"}));
    Translation_show(false); // T: the original from the next window on
    QCOMPARE(texts(), original);
}

void TestTranslation::the_name_entry_asks_and_names_in_the_translation()
{
    Sandbox box;
    box.write_file(QStringLiteral("tl/xx/program.po"),
        "msgctxt \"name entry\"\nmsgid \"彼の名前を入力してください\"\nmsgstr \"His name?\"\n\n"
        "msgctxt \"name entry\"\nmsgid \"ラドヴィーク\"\nmsgstr \"Radovik\"\n");
    Translation_choose(QStringLiteral("xx"));
    QStringList seen;
    // Has to exist before start(), because the dialog opens while the chapter runs and would
    // otherwise wait for an answer. The texts are noted before the field is cleared.
    ModalHandler entry([&seen](QDialog* dialog) {
        if (auto* form = qobject_cast<Form3*>(dialog)) {
            seen << form->Label4->text() << form->Text1->text();
            form->Text1->clear(); // an empty name takes the default one
            form->Command2_Click();
        }
    });
    GameWindow game(box);
    box.write_chapter(0, {"C", "8,1,,＠"});
    game.start();
    QCOMPARE(seen, QStringList({"His name?", "Radovik"}));
    // The default name is stored in its translated form, so messages that name the hero use it
    // from then on.
    QCOMPARE(Game_state.Chara_nm, QStringLiteral("Radovik"));
}

void TestTranslation::t_turns_the_chapter_title_too()
{
    Sandbox box;
    box.write_file(QStringLiteral("tl/xx/program.po"),
        "msgctxt \"chapter select\"\nmsgid \"Chapter 2\"\nmsgstr \"Kapitel 2\"\n");
    Translation_choose(QStringLiteral("xx"));
    // Set before start() so that the game opens the file written for chapter 2. The title shares
    // its entry with the button of the chapter select.
    Game_state.Chapter_no = 2;
    box.write_chapter(2, {"D", "8,1,,a"});
    GameWindow game(box);
    game.start();
    QVERIFY(game.waiting());
    QCOMPARE(game.form.lbl_Chapter->text(), QStringLiteral("Kapitel 2"));
    QTest::keyClick(&game.form, Qt::Key_T);
    QCOMPARE(game.form.lbl_Chapter->text(), QStringLiteral("Chapter 2"));
    QTest::keyClick(&game.form, Qt::Key_T);
    QCOMPARE(game.form.lbl_Chapter->text(), QStringLiteral("Kapitel 2"));
}

void TestTranslation::the_menu_chooses_among_the_translations_found()
{
    // The entries of the menu as it opens now; they live until the next look.
    std::unique_ptr<QMenu> menu;
    const auto entries = [&menu](Form1& form) {
        menu = std::make_unique<QMenu>();
        form.Menu_entries_add(menu.get());
        // Finds the submenu by its label. When there is none the list returned is empty, which is
        // how the first check below recognises that the entry is missing.
        for (QAction* a : menu->actions())
            if (a->menu() && a->text() == QStringLiteral("Language"))
                return a->menu()->actions();
        return QList<QAction*>();
    };
    const auto texts = [](const QList<QAction*>& actions) {
        QStringList shown;
        for (const QAction* a : actions)
            shown << (a->isSeparator()
                    ? QStringLiteral("-")
                    : a->text() + (a->isChecked() ? QStringLiteral(" *") : QString()));
        return shown;
    };
    Sandbox box;
    box.write_chapter(0, {"8,1,a,b"});
    {
        // This window is closed before any translation is written, so the next one starts with the
        // folders already there.
        GameWindow game(box);
        QVERIFY(entries(game.form).isEmpty()); // no tl/ beside dat/: no entry
    }
    // A folder counts once it holds program.po or a chapter's file, even an empty one; "empty",
    // with only notes.txt, is not listed. The expected order is by code, whatever order they were
    // written in, and a code without a known name stands alone.
    box.write_file(QStringLiteral("tl/yy/program.po"), "");
    box.write_file(QStringLiteral("tl/xx/n00.po"), "");
    box.write_file(QStringLiteral("tl/empty/notes.txt"), "");
    box.write_file(QStringLiteral("tl/en/n03.po"), "");
    GameWindow game(box);
    QCOMPARE(texts(entries(game.form)), QStringList({"Original *", "English (en)", "xx", "yy"}));
    entries(game.form)[3]->trigger();
    QCOMPARE(Translation_language(), QStringLiteral("yy"));
    QVERIFY(box.store_text().contains(QStringLiteral("[reader]\nLanguage=yy")));
    // With a translation chosen, two entries follow the languages: a separator at 4 and the switch
    // to the original at 5. The list is fetched again after each trigger, as the marks and the
    // length change.
    QCOMPARE(texts(entries(game.form)),
        QStringList({"Original", "English (en)", "xx", "yy *", "-", "Show the original\tT"}));
    entries(game.form)[5]->trigger();
    QVERIFY(!Translation_shown());
    entries(game.form)[0]->trigger();
    QCOMPARE(Translation_language(), QString());
    // Going back to the original stores an empty value and does not drop the key.
    QVERIFY(box.store_text().contains(QStringLiteral("Language=\n")));
}

void TestTranslation::the_command_line_comes_before_the_stored_choice_data()
{
    QTest::addColumn<QString>("stored"); // "-" for none
    QTest::addColumn<QString>("given"); // "-" for none
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("reports");
    QTest::newRow("none") << "-"
                          << "-"
                          << "" << 0;
    QTest::newRow("stored") << "en"
                            << "-"
                            << "en" << 0;
    QTest::newRow("given over stored") << "en"
                                       << "fr"
                                       << "fr" << 0;
    // An empty name on the command line is a choice, namely the original, and beats the stored
    // "en". That is why "-" is needed to mean that nothing was given.
    QTest::newRow("given the original") << "en"
                                        << ""
                                        << "" << 0;
    // A name that is not a plain folder name is refused with one report, wherever it came from,
    // and the original stays chosen.
    QTest::newRow("a name that leaves tl/") << "-"
                                            << "../dat"
                                            << "" << 1;
    QTest::newRow("a damaged stored name") << "a/b"
                                           << "-"
                                           << "" << 1;
}

void TestTranslation::the_command_line_comes_before_the_stored_choice()
{
    QFETCH(QString, stored);
    QFETCH(QString, given);
    QFETCH(QString, chosen);
    QFETCH(int, reports);
    Sandbox box;
    if (stored != QStringLiteral("-"))
        Story_language_write(stored);
    // nullopt lets the stored choice apply, while an optional holding an empty string overrides
    // it. Passing the bare string would lose that difference.
    Story_language_start(
        given == QStringLiteral("-") ? std::nullopt : std::optional<QString>(given));
    QCOMPARE(Translation_language(), chosen);
    QCOMPARE(box.reports.size(), reports);
    Translation_choose(QString());
}

// The macro supplies main with the application object that widgets need. The moc output is
// included below because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestTranslation)
#include "test_translation.moc"

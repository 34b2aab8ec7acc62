// SPDX-License-Identifier: MIT
// The settings window: each choice keeps its key and applies, the defaults, damaged values,
// accessible names, the reading held while it is open, F1 and Escape; its Keys page against
// docs/reading.md; and the game menu of Escape, whose entries do what their twins do.

#include "GameWindow.h"
#include "Testing.h"

#include "player/Form2.h"
#include "player/Script.h"
#include "player/Translation.h"
#include "screens/GameMenu.h"
#include "screens/Keys.h"
#include "screens/SettingsWindow.h"
#include "toolkit/Language.h"
#include "toolkit/SettingsGroup.h"
#include "toolkit/Store.h"
#include "voice/Speech.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

namespace {

// Where each choice is kept, by its label; what a change to a value other than the default
// stores.
struct Kept {
    const char* label;
    const char* group;
    const char* key;
    const char* fallback;
    const char* changed;
};
const Kept Choices[] = {
    {"Scale of every window", "window", "Scale", "auto", "4"},
    {"The game window fills the screen", "window", "Fullscreen", "0", "1"},
    {"Skip unread text too", "reader", "Skip_unread", "0", "1"},
    {"Enter, Space or a click on the message box finishes a typing message", "reader",
        "Finish_typing", "0", "1"},
    {"The chapter select keeps every chapter ever reached", "reader", "Keep_chapters", "0", "1"},
    {"Read aloud what the windows show", "voice", "Enabled", "0", "1"},
    {"Speech rate (0: the service's own)", "voice", "Rate", "0", "5"},
    {"Language of nemori's own texts", "reader", "Program_language", "auto", "ja"},
    {"High contrast: a dark box, light text, a larger marker", "look", "Box_high_contrast", "0",
        "1"},
    {"Pitch of the voice (0: the service's own)", "voice", "Pitch", "0", "5"},
    {"Volume of the voice (0: the service's own)", "voice", "Volume", "0", "5"},
    {"Say who speaks before each message", "voice", "Read_speaker_names", "1", "0"},
    {"Opacity of the message box", "look", "Box_opacity", "100", "40"},
    {"Letter spacing of a translation (pixels)", "look", "Letter_spacing", "0", "3"},
};

QWidget* control(SettingsWindow& window, const QString& label)
{
    for (QWidget* w : window.findChildren<QWidget*>())
        if (w->accessibleName() == label)
            return w;
    return nullptr;
}

int page_of(SettingsWindow& window, const QString& label)
{
    for (int i = 0; i < window.page_stack->count(); ++i)
        if (window.page_stack->widget(i)->isAncestorOf(control(window, label)))
            return i;
    return -1;
}

// Changes the control as a reader would: a check box clicked, the last entry of a list or the
// highest step chosen.
void change(QWidget* w)
{
    if (auto* box = qobject_cast<QCheckBox*>(w))
        box->click();
    else if (auto* spin = qobject_cast<QSpinBox*>(w))
        spin->setValue(spin->maximum());
    else if (auto* list = qobject_cast<QComboBox*>(w)) {
        list->setCurrentIndex(list->count() - 1);
        Q_EMIT list->activated(list->count() - 1);
    }
}

QString shown(QWidget* w)
{
    if (auto* box = qobject_cast<QCheckBox*>(w))
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* spin = qobject_cast<QSpinBox*>(w))
        return QString::number(spin->value());
    if (auto* list = qobject_cast<QComboBox*>(w))
        return list->currentData().toString();
    return {};
}

QString stored(const Kept& kept)
{
    return Store_read(QString::fromLatin1(kept.key), QString::fromLatin1(kept.group))
        .value_or(QStringLiteral("-"));
}

// The rows of docs/reading.md's keys table: where, the keys, the entries' names.
QList<QStringList> docs_keys()
{
    QFile file(qEnvironmentVariable("NEMORI_SOURCE_DIR") + QStringLiteral("/docs/reading.md"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> rows;
    bool in_table = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("| where | key or click | menu entry |"))) {
            in_table = true;
            continue;
        }
        if (!in_table || line.startsWith(QLatin1String("| ---")))
            continue;
        if (!line.startsWith(QLatin1Char('|')))
            break;
        const QStringList cells = line.split(QLatin1Char('|'));
        QStringList names;
        static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
        for (const auto& m : quoted.globalMatch(cells.value(3)))
            names << m.captured(1);
        rows.append({cells.value(1).trimmed(), cells.value(2).trimmed(), names.join(u'|')});
    }
    return rows;
}

} // namespace

class TestSettingsWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Settings_install(); }

    // Each choice: shown at its default, stored under its key as it changes, and back at the
    // defaults of its page.
    void choices_data()
    {
        QTest::addColumn<int>("at");
        for (int i = 0; i < int(std::size(Choices)); ++i)
            QTest::newRow(Choices[i].key) << i;
    }
    void choices()
    {
        QFETCH(int, at);
        const Kept& kept = Choices[at];
        Sandbox box;
        ModalHandler keep({}, ModalHandler::Then::Keep);
        SettingsWindow window(nullptr);
        QWidget* w = control(window, QString::fromUtf8(kept.label));
        QVERIFY(w);
        QCOMPARE(shown(w), QString::fromLatin1(kept.fallback));
        QCOMPARE(stored(kept), QStringLiteral("-")); // opening writes nothing
        change(w);
        QCOMPARE(stored(kept), QString::fromLatin1(kept.changed));
        QCOMPARE(shown(w), QString::fromLatin1(kept.changed));
        window.Page_defaults(page_of(window, QString::fromUtf8(kept.label)));
        QCOMPARE(stored(kept), QString::fromLatin1(kept.fallback));
        QCOMPARE(shown(w), QString::fromLatin1(kept.fallback));
        Language_choice_write(LanguageChoice::English);
    }

    // What is stored shows; a damaged value shows the default and is reported once.
    void stored_values_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<bool>("reported");
        QTest::newRow("scale 2") << 0 << "2"
                                 << "2" << false;
        QTest::newRow("scale damaged") << 0 << "7"
                                       << "auto" << true;
        QTest::newRow("fullscreen on") << 1 << "1"
                                       << "1" << false;
        QTest::newRow("flag damaged") << 2 << "yes"
                                      << "0" << true;
        QTest::newRow("rate -3") << 6 << "-3"
                                 << "-3" << false;
        QTest::newRow("rate out of range") << 6 << "9"
                                           << "0" << true;
        QTest::newRow("language damaged") << 7 << "fr"
                                          << "auto" << true;
        QTest::newRow("pitch -5") << 9 << "-5"
                                  << "-5" << false;
        QTest::newRow("volume damaged") << 10 << "soft"
                                        << "0" << true;
        QTest::newRow("speaker names off") << 11 << "0"
                                           << "0" << false;
        QTest::newRow("speaker names damaged") << 11 << "no"
                                               << "1" << true;
    }
    void stored_values()
    {
        QFETCH(int, at);
        QFETCH(QString, value);
        QFETCH(QString, shows);
        QFETCH(bool, reported);
        const Kept& kept = Choices[at];
        Sandbox box;
        Store_write(QString::fromLatin1(kept.key), value, QString::fromLatin1(kept.group));
        ModalHandler keep({}, ModalHandler::Then::Keep);
        SettingsWindow window(nullptr);
        QCOMPARE(shown(control(window, QString::fromUtf8(kept.label))), shows);
        QCOMPARE(box.reports.size(), reported ? 1 : 0);
        QCOMPARE(stored(kept), value); // never written over by showing it
    }

    // Choices reach what is open: the fullscreen of the game window under it, reading aloud,
    // and the language of what opens next.
    void choices_apply()
    {
        Sandbox box;
        box.write_chapter(0, {"8,1,first,x"});
        GameWindow game(box);
        RecordingSpeech voice;
        Speech speech(box.clock, voice.factory());
        ModalHandler keep({}, ModalHandler::Then::Keep);
        SettingsWindow window(&game.form);
        change(control(window, QStringLiteral("The game window fills the screen")));
        QVERIFY(game.form.fullscreen.active());
        change(control(window, QStringLiteral("Read aloud what the windows show")));
        QVERIFY(speech.on());
        change(control(window, QStringLiteral("Speech rate (0: the service's own)")));
        QCOMPARE(speech.rate(), 5);
        change(control(window, QStringLiteral("Pitch of the voice (0: the service's own)")));
        QCOMPARE(voice.pitches, QList<int>{5});
        change(control(window, QStringLiteral("Volume of the voice (0: the service's own)")));
        QCOMPARE(voice.volumes, QList<int>{5});
        change(control(window, QStringLiteral("Language of nemori's own texts")));
        QCOMPARE(Tr("Backlog"), QStringLiteral("バックログ"));
        Language_choice_write(LanguageChoice::English);
    }

    // The voice by name: the service's voices for the language spoken, as they come; the page
    // never waits for them, says what it is doing meanwhile, and keeps a voice that is gone.
    void voice_list_data()
    {
        QTest::addColumn<QString>("stored"); // "-": none
        QTest::addColumn<QString>("answer"); // the voices, "|" between; "-": no answer
        QTest::addColumn<QStringList>("items"); // after the answer, the default first
        QTest::addColumn<QString>("note"); // under the list, after the answer
        QTest::addColumn<QString>("chosen"); // the item shown
        const QString Default = QStringLiteral("The speech service's default for the language");
        const QString Found
            = QStringLiteral("The speech service's voices for Japanese, the language read now.");
        QTest::newRow("found") << "-"
                               << "Mei|Kaito" << QStringList{Default, "Mei", "Kaito"} << Found
                               << Default;
        QTest::newRow("kept and found")
            << "Kaito"
            << "Mei|Kaito" << QStringList{Default, "Mei", "Kaito"} << Found << "Kaito";
        QTest::newRow("kept and gone")
            << "Gone"
            << "Mei" << QStringList{Default, "Mei", "Gone (not found: the default speaks)"} << Found
            << "Gone (not found: the default speaks)";
        QTest::newRow("none")
            << "-"
            << "" << QStringList{Default}
            << "The speech service offers no voice for Japanese, the language read now." << Default;
        QTest::newRow("never")
            << "Kaito"
            << "-" << QStringList{Default, "Kaito"}
            << "The speech service has not answered: its voices are shown once it does."
            << "Kaito";
    }
    void voice_list()
    {
        QFETCH(QString, stored);
        QFETCH(QString, answer);
        QFETCH(QStringList, items);
        QFETCH(QString, note);
        QFETCH(QString, chosen);
        Sandbox box;
        if (stored != QLatin1String("-"))
            Store_write(QStringLiteral("Voice"), stored, QStringLiteral("voice"));
        RecordingSpeech voice;
        voice.reachable = answer != QLatin1String("-");
        Speech speech(box.clock, voice.factory());
        ModalHandler keep({}, ModalHandler::Then::Keep);
        SettingsWindow window(nullptr);
        auto* list
            = qobject_cast<QComboBox*>(control(window, QStringLiteral("Voice to read with")));
        QVERIFY(list);
        const auto texts = [list] {
            QStringList all;
            for (int i = 0; i < list->count(); ++i)
                all << list->itemText(i);
            return all;
        };
        // Reading aloud off: nothing of speech is made to list them, and the page says so.
        QCOMPARE(voice.made, 0);
        QCOMPARE(list->accessibleDescription(),
            QStringLiteral("Turn reading aloud on to choose among the speech service's voices."));
        QCOMPARE(list->currentText(), stored == QLatin1String("-") ? items[0] : stored);
        // Turned on there, the service is asked: the default, the voice kept, and a word of it.
        change(control(window, QStringLiteral("Read aloud what the windows show")));
        QCoreApplication::processEvents();
        if (voice.reachable) {
            voice.begin(); // "on" said
            voice.end();
        }
        QCOMPARE(voice.voices_asked, QStringList{""});
        QCOMPARE(list->accessibleDescription(),
            QStringLiteral("Looking for the speech service's voices…"));
        QCOMPARE(list->currentText(), stored == QLatin1String("-") ? items[0] : stored);
        if (answer != QLatin1String("-")) {
            voice.listener->speaker_voices(
                QString(), answer.isEmpty() ? QStringList{} : answer.split(QLatin1Char('|')));
        }
        box.clock.advance(Speech::Connect_limit_ms);
        QCOMPARE(texts(), items);
        QCOMPARE(list->accessibleDescription(), note);
        QCOMPARE(list->currentText(), chosen);
        // Only a service that never answers is reported, as reading aloud is on.
        QCOMPARE(box.reports.size(), voice.reachable ? 0 : 1);

        // Chosen, it is kept and reaches the speaker; the defaults give the service's back.
        if (list->count() > 1) {
            change(list);
            QCOMPARE(Store_read(QStringLiteral("Voice"), QStringLiteral("voice")),
                std::optional<QString>(list->currentData().toString()));
            QCOMPARE(voice.voices.last(), list->currentData().toString());
            window.Page_defaults(page_of(window, QStringLiteral("Voice to read with")));
            QCOMPARE(list->currentText(), items[0]);
            QCOMPARE(voice.voices.last(), QString());
        }
    }

    // While a translation shows, its language's voices are offered, and named.
    void voice_list_of_the_language_read()
    {
        Sandbox box;
        RecordingSpeech voice;
        Speech speech(box.clock, voice.factory());
        speech.set_on(true);
        Speech_language(QStringLiteral("en"));
        ModalHandler keep({}, ModalHandler::Then::Keep);
        SettingsWindow window(nullptr);
        QCOMPARE(voice.voices_asked, QStringList{"en"});
        voice.listener->speaker_voices(QStringLiteral("en"), {"English (Great Britain)"});
        QWidget* list = control(window, QStringLiteral("Voice to read with"));
        QCOMPARE(list->accessibleDescription(),
            QStringLiteral("The speech service's voices for English, the language read now."));
        Speech_language(QString());
    }

    // The story's language is offered where tl/ holds a translation, and chosen there it shows
    // at once in the game window under it and is kept as the menu's choice is.
    void story_language()
    {
        Sandbox box;
        box.write_chapter(0, {"8,1,a,風が吹いた"});
        {
            GameWindow game(box);
            ModalHandler keep({}, ModalHandler::Then::Keep);
            SettingsWindow window(&game.form);
            QVERIFY(!control(window, QStringLiteral("Language of the story")));
        }
        box.write_file(QStringLiteral("tl/xx/n00.po"),
            "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
            "msgctxt \"a\"\nmsgid \"風が吹いた\"\nmsgstr \"The wind blew.\"\n");
        GameWindow game(box);
        game.start();
        ModalHandler keep({}, ModalHandler::Then::Keep);
        SettingsWindow window(&game.form);
        QWidget* story = control(window, QStringLiteral("Language of the story"));
        QVERIFY(story);
        change(story);
        QCOMPARE(Translation_language(), QStringLiteral("xx"));
        QVERIFY(Translation_message(0, Line_parse(QStringLiteral("8,1,a,風が吹いた")).message));
        QCOMPARE(Store_read(QStringLiteral("Language"), QStringLiteral("reader")),
            std::optional<QString>(QStringLiteral("xx")));
        Translation_choose(QString());
    }

    // [look] as stored → what the Look page shows and the box draws: its ground (the paper
    // mixed with the window's grey behind it at the opacity), whether its text is light on it,
    // the marker's size; a damaged value reads as the default, reported once. Then the other
    // contrast chosen in the window over the open game window applies at once, the cells
    // staying where they were.
    void look_of_the_box_data()
    {
        QTest::addColumn<QString>("contrast"); // "-": none stored
        QTest::addColumn<QString>("opacity");
        QTest::addColumn<QString>("shown_opacity"); // on the page
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<int>("reports");
        const QColor white(255, 255, 255);
        const QColor dark(16, 16, 16);
        QTest::newRow("none") << "-"
                              << "-"
                              << "100" << white << 0;
        QTest::newRow("off") << "0"
                             << "100"
                             << "100" << white << 0;
        QTest::newRow("high contrast") << "1"
                                       << "-"
                                       << "100" << dark << 0;
        QTest::newRow("damaged contrast") << "on"
                                          << "-"
                                          << "100" << white << 1;
        QTest::newRow("70 %") << "0"
                              << "70"
                              << "70" << QColor(242, 241, 239) << 0;
        QTest::newRow("40 %") << "-"
                              << " 40 "
                              << "40" << QColor(229, 227, 222) << 0;
        QTest::newRow("high contrast stays opaque") << "1"
                                                    << "40"
                                                    << "40" << dark << 0;
        QTest::newRow("damaged opacity: no step") << "-"
                                                  << "45"
                                                  << "100" << white << 1;
        QTest::newRow("damaged opacity: text") << "-"
                                               << "half"
                                               << "100" << white << 1;
        QTest::newRow("both damaged") << "yes"
                                      << "0"
                                      << "100" << white << 2;
    }
    void look_of_the_box()
    {
        QFETCH(QString, contrast);
        QFETCH(QString, opacity);
        QFETCH(QString, shown_opacity);
        QFETCH(QColor, ground);
        QFETCH(int, reports);
        Sandbox box;
        if (contrast != QLatin1String("-"))
            Store_write(QStringLiteral("Box_high_contrast"), contrast, QStringLiteral("look"));
        if (opacity != QLatin1String("-"))
            Store_write(QStringLiteral("Box_opacity"), opacity, QStringLiteral("look"));
        box.write_chapter(0, {"8,1,ミナ,こんばんは。"});
        Game_state.Message_speed = 3;
        GameWindow game(box);
        game.start();
        QVERIFY(game.waiting());
        const MessageWindow& message = game.form.message;
        const bool dark = ground.lightness() < 60;
        // The box's ground, away from any character, and whether its text is light on it.
        const auto ground_now = [&] {
            return message.msg1->image().pixelColor(message.msg1->image().width() - 2, 2);
        };
        const auto light_ink = [&] {
            const QImage& image = message.msg1->image();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width() / 4; ++x)
                    if (image.pixelColor(x, y).lightness() > 200 && ground_now().lightness() < 60)
                        return true;
            return false;
        };
        // The darkest pixel of the text: opaque at every opacity, as dark as the designed ink.
        const auto darkest = [&] {
            const QImage& image = message.msg1->image();
            int least = 255;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width() / 4; ++x)
                    least = std::min(least, image.pixelColor(x, y).lightness());
            return least;
        };
        const QRect cells = message.msg1->geometry();
        QCOMPARE(ground_now(), ground);
        QCOMPARE(message.Label2->palette().color(QPalette::Window), ground);
        QCOMPARE(message.msg0->palette().color(QPalette::Window), ground);
        QCOMPARE(light_ink(), dark);
        if (!dark)
            QVERIFY(darkest() <= 70); // the ink, 64 64 64, not mixed with the grey
        QCOMPARE(message.lbl_Next->font().pixelSize() > 16, dark);
        QCOMPARE(box.reports.size(), reports);

        ModalHandler keep({}, ModalHandler::Then::Keep);
        SettingsWindow window(&game.form);
        QCOMPARE(
            shown(control(window, QStringLiteral("Opacity of the message box"))), shown_opacity);
        QCOMPARE(box.reports.size(), reports); // said once, not again by the page
        change(control(
            window, QStringLiteral("High contrast: a dark box, light text, a larger marker")));
        QCOMPARE(ground_now().lightness() < 60, !dark); // at once, the message still shown
        QCOMPARE(light_ink(), !dark);
        QCOMPARE(message.msg1->geometry(), cells);
        QVERIFY(game.waiting());
    }

    // The reading waits while the window is open over a game window, and goes on after.
    void holds_reading()
    {
        Sandbox box;
        box.write_chapter(0, {"8,1,first,x"});
        GameWindow game(box);
        ModalHandler keep({}, ModalHandler::Then::Keep);
        QPointer<SettingsWindow> window = Settings_open(&game.form);
        QVERIFY(window);
        box.clock.advance(1000);
        QVERIFY(game.name().isEmpty()); // the chapter has not opened
        window->close();
        QVERIFY(!window->isVisible());
        box.clock.advance(100);
        QCOMPARE(game.name(), QStringLiteral("first"));
    }

    // Every control a screen reader meets has a name.
    void accessible_names()
    {
        Sandbox box;
        ModalHandler keep({}, ModalHandler::Then::Keep);
        for (const bool japanese : {false, true}) {
            Language_choice_write(japanese ? LanguageChoice::Japanese : LanguageChoice::English);
            SettingsWindow window(nullptr);
            QVERIFY(!window.accessibleName().isEmpty());
            int controls = 0;
            for (QWidget* w : window.findChildren<QWidget*>()) {
                const bool control = qobject_cast<QAbstractButton*>(w)
                    || qobject_cast<QComboBox*>(w) || qobject_cast<QSpinBox*>(w)
                    || qobject_cast<QListWidget*>(w) || qobject_cast<QTableWidget*>(w);
                // The table's corner button is the table's, and takes no focus.
                if (!control || qobject_cast<QTableWidget*>(w->parentWidget()))
                    continue;
                ++controls;
                QVERIFY2(!w->accessibleName().isEmpty(), w->metaObject()->className());
                QVERIFY2(w->focusPolicy() & Qt::TabFocus, qPrintable(w->accessibleName()));
            }
            QVERIFY(controls > 0);
        }
        Language_choice_write(LanguageChoice::English);
    }

    // F1 opens it from any window, once; Escape closes it.
    void f1_and_escape()
    {
        Sandbox box;
        ModalHandler keep({}, ModalHandler::Then::Keep);
        QDialog other;
        other.show();
        QTest::keyClick(&other, Qt::Key_F1);
        QPointer<SettingsWindow> window = Settings_window();
        QVERIFY(window);
        QCOMPARE(window->parentWidget(), &other);
        QTest::keyClick(&other, Qt::Key_F1);
        QCOMPARE(Settings_window(), window.data());
        QTest::keyClick(window->page_list, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window);
    }

    // The Keys page shows the table, and docs/reading.md's keys table names the same inputs
    // and entries in the same order.
    void keys_match_the_guide()
    {
        const QList<QStringList> docs = docs_keys();
        const auto rows = Keys_table();
        QStringList code, guide;
        for (const KeyRow& row : rows) {
            QStringList names;
            static const QRegularExpression quoted(QStringLiteral("\"([^\"]*)\""));
            for (const auto& m : quoted.globalMatch(QString::fromUtf8(row.entries)))
                names << m.captured(1);
            const QString entries = names.join(u'|');
            code << QString::fromUtf8(row.where) + u'/' + QString::fromUtf8(row.keys) + u'/'
                    + entries;
        }
        for (const QStringList& row : docs)
            guide << row.join(u'/');
        // The guide's entries column may also name captions an entry takes ("the prologue").
        for (int i = 0; i < std::min(code.size(), guide.size()); ++i)
            QVERIFY2(guide[i].startsWith(code[i]), qPrintable(code[i] + " / " + guide[i]));
        QCOMPARE(code.size(), guide.size());
    }

    // Escape in the game window: a menu of the reader's ways, each doing what its twin does.
    void game_menu()
    {
        Sandbox box;
        box.write_chapter(0, {"8,1,first,x", "8,1,second,y"});
        GameWindow game(box);
        game.start();
        box.clock.advance(5000);
        QVERIFY(game.waiting());
        const auto open = [&]() -> QMenu* {
            QTest::keyClick(&game.form, Qt::Key_Escape);
            return qobject_cast<QMenu*>(QApplication::activePopupWidget());
        };
        const auto choose = [&](QMenu* menu, const QString& starts) {
            for (QAction* a : menu->actions())
                if (a->text().startsWith(starts)) {
                    QVERIFY2(a->isEnabled(), qPrintable(starts));
                    a->trigger();
                    menu->close();
                    QCoreApplication::processEvents();
                    return;
                }
            QFAIL(qPrintable(starts));
        };
        QMenu* menu = open();
        QVERIFY(menu);
        QStringList texts;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                texts << a->text().section(u'\t', 0, 0);
        QCOMPARE(texts,
            (QStringList{"Options…", "Save…", "Load…", "Backlog", "Settings…", "Fullscreen",
                "Close the game window"}));
        // Escape again closes it, and the reading goes on as before.
        QTest::keyClick(menu, Qt::Key_Escape);
        QVERIFY(!QApplication::activePopupWidget());
        QTest::keyClick(&game.form, Qt::Key_Space);
        QCOMPARE(game.name(), QStringLiteral("second"));

        {
            // Options…, as a click on the stage: the game's options dialog.
            ModalHandler dialogs;
            choose(open(), QStringLiteral("Options…"));
            QCOMPARE(dialogs.seen, QStringList{"Form2"});
        }
        {
            // Save… and Load…, as F2 and F3: the panels.
            ModalHandler dialogs;
            choose(open(), QStringLiteral("Save…"));
            choose(open(), QStringLiteral("Load…"));
            QCOMPARE(dialogs.seen, (QStringList{"SavePanel", "SavePanel"}));
        }
        choose(open(), QStringLiteral("Fullscreen"));
        QVERIFY(game.form.fullscreen.active());
        {
            ModalHandler keep({}, ModalHandler::Then::Keep);
            choose(open(), QStringLiteral("Settings…"));
            QVERIFY(Settings_window());
            Settings_window()->close();
        }
        {
            // F1 in the open menu: the window opens over the game window, and outlives the menu.
            ModalHandler keep({}, ModalHandler::Then::Keep);
            QMenu* menu = open();
            QTest::keyClick(menu, Qt::Key_F1);
            QPointer<SettingsWindow> window = Settings_window();
            QVERIFY(window);
            QCOMPARE(window->parentWidget(), &game.form);
            menu->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(window);
            window->close();
        }
        choose(open(), QStringLiteral("Close the game window"));
        QVERIFY(game.form.closed());
    }
};

QTEST_MAIN(TestSettingsWindow)
#include "test_settings_window.moc"

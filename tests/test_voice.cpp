// SPDX-License-Identifier: MIT
// Reading aloud: what is said and when, on the manual clock with a recording speaker: the
// messages, the chapter titles and the dialogs, the toggle and its store, automatic advance
// after the end of speech, and a service that is missing or does not answer.

#include "GameWindow.h"
#include "Testing.h"

#include "desktop/ContextMenu.h"
#include "player/Form1.h"
#include "player/Form2.h"
#include "player/Form3.h"
#include "player/Translation.h"
#include "screens/Form0.h"
#include "screens/Form4.h"
#include "screens/Form5.h"
#include "state/Module1.h"
#include "toolkit/DrawnPicture.h"
#include "toolkit/Report.h"
#include "toolkit/Store.h"

#include <QEnterEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

namespace {

// A sandbox with a speech service that records.
struct Voiced {
    Voiced()
        : speech(box.clock, voice.factory())
    {
    }
    // Turns reading aloud on; the speaker reaches its service at the next pending events.
    void on()
    {
        speech.set_on(true);
        QCoreApplication::processEvents();
    }
    QString said() const { return voice.said.isEmpty() ? QString() : voice.said.last(); }

    Sandbox box;
    RecordingSpeech voice;
    Speech speech;
};

using Game = GameWindow;

void enter(QWidget* w)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)));
    QCoreApplication::sendEvent(w, &event);
}

QString store_value(const QString& key)
{
    return Store_read(key, Voice_group).value_or(QStringLiteral("(none)"));
}

} // namespace

class TestVoice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void a_message_is_said_as_it_is_shown_data();
    void a_message_is_said_as_it_is_shown();
    void a_new_message_cuts_off_the_one_being_said();
    void automatic_advance_waits_for_the_end_of_speech();
    void the_options_are_said_as_the_mouse_or_focus_lands_data();
    void the_options_are_said_as_the_mouse_or_focus_lands();
    void titles_entries_and_boxes_are_said();
    void what_the_keys_light_or_focus_is_said_data();
    void what_the_keys_light_or_focus_is_said();
    void v_and_the_menu_turn_it_on_and_off_and_it_is_stored();
    void nothing_is_said_while_off();
    void no_speech_service_is_reported_once_and_reading_goes_on();
    void a_text_not_begun_within_2_s_is_given_up_data();
    void a_text_not_begun_within_2_s_is_given_up();
    void a_stored_step_reaches_a_new_speaker_data();
    void a_stored_step_reaches_a_new_speaker();
    void a_step_changed_reaches_the_speaker_and_the_store_data();
    void a_step_changed_reaches_the_speaker_and_the_store();
    void a_voice_kept_reaches_the_speaker_data();
    void a_voice_kept_reaches_the_speaker();
    void voices_are_listed_as_they_come_data();
    void voices_are_listed_as_they_come();
    void a_voice_gone_is_reported_once();
    void speaker_names_are_read_or_left_out_data();
    void speaker_names_are_read_or_left_out();
};

void TestVoice::a_message_is_said_as_it_is_shown_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("said");
    QTest::newRow("the speaker, then the text") << "8,1,ミナ,おばあちゃんが、待っています。"
                                                << "ミナ。おばあちゃんが、待っています。";
    QTest::newRow("the name filled in, the lines one sentence")
        << "8,2,＠,＠さん、森のはずれの,古い楠の下で。"
        << "ユキ。ユキさん、森のはずれの古い楠の下で。";
    QTest::newRow("narration") << "8,0,,鐘が鳴った。"
                               << "鐘が鳴った。";
    QTest::newRow("Latin words stay apart") << "8,1,Mina,Good,morning"
                                            << "Mina。Good morning";
}

void TestVoice::a_message_is_said_as_it_is_shown()
{
    QFETCH(QString, line);
    QFETCH(QString, said);
    Voiced v;
    Game_state.Chara_nm = QStringLiteral("ユキ");
    v.box.write_chapter(0, {line});
    v.on();
    Game game(v.box);
    // Said as the message begins, not once it has been typed.
    bool said_while_typing = false;
    v.box.clock.on_pause = [&](PauseInput) { said_while_typing |= v.said() == said; };
    game.start();
    QCOMPARE(v.said(), said);
    QVERIFY(said_while_typing);
}

void TestVoice::a_new_message_cuts_off_the_one_being_said()
{
    Voiced v;
    v.box.write_chapter(0, {"8,1,ミナ,一つめ", "8,1,トワ,二つめ"});
    v.on();
    Game game(v.box);
    game.start();
    v.voice.begin();
    const quint64 first = v.voice.last_id();
    QTest::keyClick(&game.form, Qt::Key_Return);
    QCOMPARE(v.voice.said, (QStringList{"読み上げ オン", "ミナ。一つめ", "トワ。二つめ"}));
    // The first one's end, arriving late, is not the second one's.
    v.voice.listener->speaker_ended(first);
    QVERIFY(v.speech.busy());
    v.voice.begin();
    v.voice.end();
    QVERIFY(!v.speech.busy());
}

void TestVoice::automatic_advance_waits_for_the_end_of_speech()
{
    Voiced v;
    v.box.write_chapter(0, {"8,1,a,一", "8,1,b,二", "8,1,c,三"});
    Game_state.Message_type = 1;
    Game_state.Message_timer = 1;
    Game_state.Message_speed = 3;
    v.on();
    Game game(v.box);
    game.start();
    v.box.clock.advance(1500); // said, not yet begun: its 2 s are not over
    QCOMPARE(game.name(), QStringLiteral("a"));
    v.voice.begin();
    v.box.clock.advance(10000);
    QCOMPARE(game.name(), QStringLiteral("a"));
    // Its delay runs from the end of speech.
    v.voice.end();
    v.box.clock.advance(999);
    QCOMPARE(game.name(), QStringLiteral("a"));
    v.box.clock.advance(1);
    QCOMPARE(game.name(), QStringLiteral("b"));
    QCOMPARE(v.said(), QStringLiteral("b。二"));

    // Turned off, what waited goes on at once, with the delay it had left.
    v.voice.begin();
    v.box.clock.advance(5000);
    QTest::keyClick(&game.form, Qt::Key_V);
    v.box.clock.advance(999);
    QCOMPARE(game.name(), QStringLiteral("b"));
    v.box.clock.advance(1);
    QCOMPARE(game.name(), QStringLiteral("c"));
    QVERIFY(v.box.reports.isEmpty());
}

void TestVoice::the_options_are_said_as_the_mouse_or_focus_lands_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("focus");
    QTest::addColumn<QString>("said");
    QTest::newRow("a speed") << "Option1/0" << false << "表示スピード、速い";
    QTest::newRow("instant, with its help")
        << "Option1/3" << true << "表示スピード、最速。メッセージを一度に全部表示します";
    QTest::newRow("automatic, with its help")
        << "Option2/1" << false
        << "表示モード、オート。指定秒数が経過すると次のメッセージを表示します";
    QTest::newRow("manual, its two lines one")
        << "Option2/0" << true
        << "表示モード、マニュアル。エンターまたはスペースキーの押下もしくはメッセージ右下に表示さ"
           "れる▼をクリックして次のメッセージを表示します";
    QTest::newRow("sound off") << "Option3/1" << false << "サウンド、OFF。効果音を再生しません";
    QTest::newRow("the delay") << "VScroll1" << true << "オートの秒数、3";
    QTest::newRow("OK") << "Command1" << false << "OK";
}

void TestVoice::the_options_are_said_as_the_mouse_or_focus_lands()
{
    QFETCH(QString, control);
    QFETCH(bool, focus);
    QFETCH(QString, said);
    Voiced v;
    Game_state.Message_timer = 3;
    v.on();
    Form2 form(v.box.clock);
    const QStringList part = control.split(QLatin1Char('/'));
    QWidget* w = part[0] == QLatin1String("VScroll1") ? static_cast<QWidget*>(form.VScroll1)
        : part[0] == QLatin1String("Command1")        ? static_cast<QWidget*>(form.Command1)
        : part[0] == QLatin1String("Option1")         ? form.Option1[part[1].toInt()]
        : part[0] == QLatin1String("Option2")         ? form.Option2[part[1].toInt()]
                                                      : form.Option3[part[1].toInt()];
    if (focus) {
        QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &event);
    } else {
        enter(w);
    }
    QCOMPARE(v.said(), said);
}

void TestVoice::titles_entries_and_boxes_are_said()
{
    Voiced v;
    v.on();

    // The title's entries as they light, once until the light is cleared.
    Form0 title(v.box.services);
    title.show();
    const auto move_to = [&title](const DrawnPicture* element, QPoint offset) {
        QTest::mouseMove(&title, element->geometry().topLeft() + offset);
    };
    move_to(title.pic_new[0], QPoint(5, 5));
    QCOMPARE(v.said(), QStringLiteral("はじめから"));
    const int count = int(v.voice.said.size());
    move_to(title.pic_new[1], QPoint(6, 6));
    QCOMPARE(v.voice.said.size(), count);
    move_to(title.pic_end[0], QPoint(5, 5));
    QCOMPARE(v.said(), QStringLiteral("おわる"));

    // The chapter select's buttons.
    Progress_write(2);
    Form4 select(v.box.services);
    enter(select.Command1[1]);
    QCOMPARE(v.said(), QStringLiteral("Chapter 2"));
    enter(select.Command1[Form4::Back_index]);
    QCOMPARE(v.said(), QStringLiteral("BACK"));

    // The name entry's question, with the name it offers, as the name command opens it.
    Form3 entry;
    entry.Label4->setText(QStringLiteral("彼の名前を入力してください"));
    entry.Text1->setText(Default_name);
    entry.show();
    QCOMPARE(v.said(), QStringLiteral("彼の名前を入力してください。") + Default_name);
    entry.hide();

    // The profile, its page as it opens.
    Form5 profile;
    profile.show();
    QVERIFY(v.said().startsWith(profile.Label1[0]->text()));
    QVERIFY(v.said().contains(profile.Label1[19]->text()));
    profile.hide();

    // A report box.
    Report(QStringLiteral("img/back09: file not found"));
    QCOMPARE(v.said(), QStringLiteral("img/back09: file not found"));

    // A chapter title.
    v.box.write_chapter(1, {"D", "0,1", "E", "8,1,a,b"});
    Game_state.Chapter_no = 1;
    Game game(v.box);
    game.start();
    QCOMPARE(v.said(), QStringLiteral("Chapter 1"));
    v.box.clock.advance(1000);
    QCOMPARE(v.said(), QStringLiteral("a。b"));
}

void TestVoice::what_the_keys_light_or_focus_is_said_data()
{
    QTest::addColumn<QString>("window"); // title, select, options
    QTest::addColumn<int>("progress");
    QTest::addColumn<QString>("keys"); // as QKeySequence names them, to the focused control
    QTest::addColumn<QStringList>("said"); // after the window opened
    QTest::newRow("title, down") << "title" << 0 << "Down" << QStringList{"はじめから"};
    QTest::newRow("title, down past hidden continue")
        << "title" << 0 << "Down Down" << QStringList{"はじめから", "おわる"};
    QTest::newRow("title, tab and back") << "title" << 5 << "Tab Tab Shift+Tab"
                                         << QStringList{"はじめから", "つづきから", "はじめから"};
    QTest::newRow("title, up round to version")
        << "title" << 5 << "Up Up" << QStringList{"はじめから", "バージョン情報"};
    QTest::newRow("title, the bottom row")
        << "title" << 5 << "Left Left Left"
        << QStringList{"はじめから", "バージョン情報", "主人公のプロフィール"};
    QTest::newRow("title, other keys say nothing")
        << "title" << 0 << "A F1 Ctrl+Down" << QStringList{};
    QTest::newRow("select, tab") << "select" << 2 << "Tab Tab" << QStringList{"Chapter 2", "BACK"};
    QTest::newRow("select, arrows")
        << "select" << 3 << "Down Up Up" << QStringList{"Chapter 2", "Chapter 1", "BACK"};
    QTest::newRow("options, tab")
        << "options" << 0 << "Tab Tab"
        << QStringList{"表示モード、マニュアル。エンターまたはスペースキーの押下もしくはメッセージ"
                       "右下に表示される▼をクリックして次のメッセージを表示します",
               "オートの秒数、3"};
    QTest::newRow("options, arrows through a row")
        << "options" << 0 << "Tab Right"
        << QStringList{"表示モード、マニュアル。エンターまたはスペースキーの押下もしくはメッセージ"
                       "右下に表示される▼をクリックして次のメッセージを表示します",
               "表示モード、オート。指定秒数が経過すると次のメッセージを表示します"};
}

void TestVoice::what_the_keys_light_or_focus_is_said()
{
    QFETCH(QString, window);
    QFETCH(int, progress);
    QFETCH(QString, keys);
    QFETCH(QStringList, said);
    Voiced v;
    Progress_write(std::int16_t(progress));
    Game_state.Message_timer = 3;
    v.on();
    std::unique_ptr<QWidget> form;
    if (window == QLatin1String("title"))
        form = std::make_unique<Form0>(v.box.services);
    else if (window == QLatin1String("select"))
        form = std::make_unique<Form4>(v.box.services);
    else
        form = std::make_unique<Form2>(v.box.clock);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    v.voice.said.clear(); // what opening it said
    for (const QString& name : keys.split(QLatin1Char(' '))) {
        const QKeySequence key(name);
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QTest::keyClick(to, key[0].key(), key[0].keyboardModifiers());
    }
    QCOMPARE(v.voice.said, said);
}

void TestVoice::v_and_the_menu_turn_it_on_and_off_and_it_is_stored()
{
    Voiced v;
    v.box.write_chapter(0, {"8,1,a,一", "8,1,b,二"});
    Game game(v.box);
    game.start();
    QVERIFY(!v.speech.on()); // off by default
    QCOMPARE(v.voice.made, 0); // and nothing of speech made
    QTest::keyClick(&game.form, Qt::Key_V);
    QCOMPARE(store_value(QStringLiteral("Enabled")), QStringLiteral("1"));
    QCOMPARE(v.said(), QStringLiteral("読み上げ オン"));
    QCOMPARE(game.name(), QStringLiteral("a")); // V is no reading key
    QVERIFY(!v.box.store_text().contains(QStringLiteral("[setting]")));

    QTest::keyClick(&game.form, Qt::Key_V);
    QCOMPARE(store_value(QStringLiteral("Enabled")), QStringLiteral("0"));
    QCOMPARE(v.voice.stops, 1);
    QVERIFY(!v.speech.busy());
    QCOMPARE(game.name(), QStringLiteral("a"));

    // In the name entry's box V is a letter.
    Form3 entry;
    entry.show();
    entry.Text1->clear();
    QTest::keyClick(entry.Text1, Qt::Key_V);
    QCOMPARE(entry.Text1->text(), QStringLiteral("v"));
    QCOMPARE(store_value(QStringLiteral("Enabled")), QStringLiteral("0"));
    entry.hide();

    // The menu of any window: on and off, slower and faster.
    const auto entry_named = [](QMenu* menu, const QString& start) -> QAction* {
        for (QAction* a : menu->actions())
            if (a->text().startsWith(start))
                return a;
        return nullptr;
    };
    QMenu* menu = ContextMenu::Menu_make(&game.form);
    QAction* aloud = entry_named(menu, QStringLiteral("Read aloud\tV"));
    QVERIFY(aloud && aloud->isCheckable() && !aloud->isChecked());
    QVERIFY(!entry_named(menu, QStringLiteral("Read faster"))->isEnabled());
    aloud->trigger();
    delete menu;
    QVERIFY(v.speech.on());
    menu = ContextMenu::Menu_make(&game.form);
    QVERIFY(entry_named(menu, QStringLiteral("Read aloud"))->isChecked());
    entry_named(menu, QStringLiteral("Read faster"))->trigger();
    delete menu;
    QCOMPARE(store_value(QStringLiteral("Rate")), QStringLiteral("1"));
    QCOMPARE(v.voice.rates.last(), 1);
    for (int i = 0; i < 8; ++i)
        v.speech.set_rate(v.speech.rate() - 1);
    QCOMPARE(store_value(QStringLiteral("Rate")), QStringLiteral("-5"));

    // The next start reads it back, and gives the rate to its speaker.
    {
        RecordingSpeech voice;
        Speech next(v.box.clock, voice.factory());
        QVERIFY(next.on());
        QCOMPARE(next.rate(), -5);
        next.say(QStringLiteral("x"));
        QCOMPARE(voice.rates, QList<int>{-5});
    }

    // A damaged value reads as its default, reported once.
    Store_write(QStringLiteral("Enabled"), QStringLiteral("yes"), Voice_group);
    RecordingSpeech voice;
    Speech damaged(v.box.clock, voice.factory());
    QVERIFY(!damaged.on());
    QVERIFY(!damaged.on());
    QCOMPARE(v.box.reports.size(), 1);
    QVERIFY(v.box.reports[0].contains(QStringLiteral("[voice] Enabled=\"yes\"")));
}

void TestVoice::nothing_is_said_while_off()
{
    Voiced v;
    v.box.write_chapter(0, {"D", "8,1,a,一"});
    Game game(v.box);
    game.start();
    Form2 form(v.box.clock);
    enter(form.Option2[1]);
    Report(QStringLiteral("a problem"));
    QVERIFY(v.voice.said.isEmpty());
    QCOMPARE(v.voice.made, 0);
}

void TestVoice::no_speech_service_is_reported_once_and_reading_goes_on()
{
    Voiced v;
    v.voice.available = false;
    v.box.write_chapter(0, {"8,1,a,一", "8,1,b,二", "8,1,c,三", "8,1,d,四"});
    Game_state.Message_type = 1;
    Game_state.Message_timer = 1;
    Game game(v.box);
    game.start();
    QTest::keyClick(&game.form, Qt::Key_V);
    QCOMPARE(v.box.reports.size(), 1);
    const QString& report = v.box.reports[0];
    QVERIFY(report.startsWith(QStringLiteral("speech is not available (no speech service here)")));
    for (const char* package :
        {"qt6-speech-speechd-plugin", "speech-dispatcher", "speech-dispatcher-espeak-ng"})
        QVERIFY(report.contains(QLatin1String(package)));
    QVERIFY(v.speech.on()); // the reader's choice is kept
    QCOMPARE(store_value(QStringLiteral("Enabled")), QStringLiteral("1"));

    // Reading goes on as if speech were off.
    v.box.clock.advance(1000);
    QCOMPARE(game.name(), QStringLiteral("b"));
    // Turned on again it is tried again, and not reported again.
    QTest::keyClick(&game.form, Qt::Key_V);
    QTest::keyClick(&game.form, Qt::Key_V);
    v.box.clock.advance(1000);
    QCOMPARE(game.name(), QStringLiteral("c"));
    QTest::keyClick(&game.form, Qt::Key_Return);
    QCOMPARE(game.name(), QStringLiteral("d"));
    QCOMPARE(v.box.reports.size(), 1);
}

void TestVoice::a_text_not_begun_within_2_s_is_given_up_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<int>("reported_at");
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("c_at");
    // Given up at 2.1 s: a's delay of 1 s runs then; b is not waited for.
    QTest::newRow("the service never begins")
        << true << 2100 << "did not begin to speak within 2 s" << 4100;
    // While it connects nothing is reported until 10 s, but no text waits more than 2 s.
    QTest::newRow("the service never answers")
        << false << 10000 << "did not answer within 10 s" << 6100;
}

void TestVoice::a_text_not_begun_within_2_s_is_given_up()
{
    QFETCH(bool, reachable);
    QFETCH(int, reported_at);
    QFETCH(QString, report);
    QFETCH(int, c_at);
    Voiced v;
    v.voice.reachable = reachable;
    v.box.write_chapter(0, {"8,1,a,一", "8,1,b,二", "8,1,c,三", "8,1,d,四", "8,1,e,五"});
    Game_state.Message_type = 1;
    Game_state.Message_timer = 1;
    Game_state.Message_speed = 3;
    v.on(); // at 0
    Game game(v.box);
    game.start(); // a at 100
    v.box.clock.advance(2999);
    QCOMPARE(game.name(), QStringLiteral("a"));
    v.box.clock.advance(1);
    QCOMPARE(game.name(), QStringLiteral("b"));
    v.box.clock.advance(c_at - 3100 - 1);
    QCOMPARE(game.name(), QStringLiteral("b"));
    v.box.clock.advance(1);
    QCOMPARE(game.name(), QStringLiteral("c"));
    v.box.clock.advance(reported_at - c_at);
    QCOMPARE(v.box.reports.size(), 1);
    QVERIFY2(v.box.reports[0].contains(report), qPrintable(v.box.reports[0]));
    // Once reported, nothing waits for the service, and the next are still said to it.
    const QString now = game.name();
    v.box.clock.advance(1000);
    QVERIFY(game.name() != now);
    QCOMPARE(v.said().section(QStringLiteral("。"), 0, 0), game.name());
    v.box.clock.advance(1000);
    QCOMPARE(v.box.reports.size(), 1);
}

namespace {

// What the speaker was asked of the step kept under `key`.
const QList<int>& steps_asked(const RecordingSpeech& voice, const QString& key)
{
    return key == QLatin1String("Rate") ? voice.rates
        : key == QLatin1String("Pitch") ? voice.pitches
                                        : voice.volumes;
}

} // namespace

void TestVoice::a_stored_step_reaches_a_new_speaker_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored"); // "-": none
    QTest::addColumn<QList<int>>("asked");
    QTest::addColumn<bool>("reported");
    for (const char* key : {"Rate", "Pitch", "Volume"}) {
        const auto row
            = [key](const char* what) -> QTestData& { return QTest::addRow("%s %s", key, what); };
        // At 0, or with nothing kept, the service's own holds: the speaker is not asked.
        row("missing") << key << "-" << QList<int>{} << false;
        row("0") << key << "0" << QList<int>{} << false;
        row("lowest") << key << "-5" << QList<int>{-5} << false;
        row("highest") << key << "5" << QList<int>{5} << false;
        row("blanks around") << key << " 2 " << QList<int>{2} << false;
        row("out of range") << key << "6" << QList<int>{} << true;
        row("damaged") << key << "loud" << QList<int>{} << true;
    }
}

void TestVoice::a_stored_step_reaches_a_new_speaker()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QList<int>, asked);
    QFETCH(bool, reported);
    Sandbox box;
    if (stored != QLatin1String("-"))
        Store_write(key, stored, Voice_group);
    RecordingSpeech voice;
    Speech speech(box.clock, voice.factory());
    speech.set_on(true);
    QCOMPARE(voice.made, 1);
    for (const char* each : {"Rate", "Pitch", "Volume"})
        QCOMPARE(steps_asked(voice, each), each == key ? asked : QList<int>{});
    QCOMPARE(box.reports.size(), reported ? 1 : 0);
    if (reported)
        QVERIFY2(box.reports[0].contains(QStringLiteral("[voice] %1=").arg(key)),
            qPrintable(box.reports[0]));
    QCOMPARE(store_value(key), stored == QLatin1String("-") ? "(none)" : stored); // kept as it was
}

void TestVoice::a_step_changed_reaches_the_speaker_and_the_store_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("sample"); // said in the new step
    QTest::newRow("rate") << "Rate"
                          << "この速さで読み上げます";
    QTest::newRow("pitch") << "Pitch"
                           << "この高さで読み上げます";
    QTest::newRow("volume") << "Volume"
                            << "この大きさで読み上げます";
}

void TestVoice::a_step_changed_reaches_the_speaker_and_the_store()
{
    QFETCH(QString, key);
    QFETCH(QString, sample);
    Voiced v;
    const auto set = [&](int step) {
        if (key == QLatin1String("Rate"))
            v.speech.set_rate(step);
        else if (key == QLatin1String("Pitch"))
            v.speech.set_pitch(step);
        else
            v.speech.set_volume(step);
    };
    const auto get = [&] {
        return key == QLatin1String("Rate") ? v.speech.rate()
            : key == QLatin1String("Pitch") ? v.speech.pitch()
                                            : v.speech.volume();
    };
    // While off it is kept, and given to the speaker once one is made.
    set(-2);
    QCOMPARE(v.voice.made, 0);
    QCOMPARE(store_value(key), QStringLiteral("-2"));
    v.on();
    QCOMPARE(steps_asked(v.voice, key), QList<int>{-2});
    // Changed while on, it reaches the speaker at once and says so in the new step; back at 0 the
    // service's own is asked for again; beyond the steps it stops at the last.
    set(3);
    QCOMPARE(v.said(), sample);
    set(0);
    set(-9);
    QCOMPARE(steps_asked(v.voice, key), (QList<int>{-2, 3, 0, -5}));
    QCOMPARE(get(), -5);
    QCOMPARE(store_value(key), QStringLiteral("-5"));
    QVERIFY(v.box.reports.isEmpty());
}

void TestVoice::a_voice_kept_reaches_the_speaker_data()
{
    QTest::addColumn<QString>("stored"); // "-": none
    QTest::addColumn<QStringList>("asked"); // set_voice
    QTest::addColumn<bool>("reported");
    // Nothing kept, or nothing in it: the service's default voice, the speaker not asked.
    QTest::newRow("missing") << "-" << QStringList{} << false;
    QTest::newRow("empty") << "" << QStringList{} << false;
    QTest::newRow("a name") << "Mei" << QStringList{"Mei"} << false;
    QTest::newRow("a name with blanks around") << "  Mei  " << QStringList{"Mei"} << false;
    QTest::newRow("a name of two words")
        << "japanese female" << QStringList{"japanese female"} << false;
    QTest::newRow("a control character") << "Mei\x01" << QStringList{} << true;
    QTest::newRow("a page, not a name") << QString(201, QLatin1Char('m')) << QStringList{} << true;
}

void TestVoice::a_voice_kept_reaches_the_speaker()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, asked);
    QFETCH(bool, reported);
    Sandbox box;
    if (stored != QLatin1String("-"))
        Store_write(QStringLiteral("Voice"), stored, Voice_group);
    RecordingSpeech voice;
    Speech speech(box.clock, voice.factory());
    speech.set_on(true);
    QCOMPARE(voice.voices, asked);
    QCOMPARE(speech.voice(), asked.value(0));
    QCOMPARE(box.reports.size(), reported ? 1 : 0);

    // Chosen, it reaches the speaker at once and is said in; chosen back to the default, the
    // speaker is told so.
    speech.set_voice(QStringLiteral("Kaito"));
    QCOMPARE(voice.said.last(), QStringLiteral("この声で読み上げます"));
    speech.set_voice(QString());
    QCOMPARE(voice.voices, asked + QStringList({"Kaito", ""}));
    QCOMPARE(store_value(QStringLiteral("Voice")), QString());
    // A later start asks for none.
    RecordingSpeech next;
    Speech again(box.clock, next.factory());
    again.say(QStringLiteral("x"));
    QCOMPARE(next.voices, QStringList{});
}

void TestVoice::voices_are_listed_as_they_come_data()
{
    QTest::addColumn<bool>("on"); // reading aloud is on as they are asked for; else turned on
    QTest::addColumn<bool>("available"); // a speaker can be made
    QTest::addColumn<bool>("reachable"); // it reaches its service
    QTest::addColumn<int>("answer_at"); // ms after it is asked; -1: never
    QTest::addColumn<QStringList>("seen"); // as the voices are known, one entry each time
    QTest::addColumn<int>("reports");
    QTest::newRow("at once") << true << true << true << 0 << QStringList{"looking", "found a|b"}
                             << 0;
    // A service that does not answer is reported as when a text waits for it.
    QTest::newRow("late") << true << true << false << 12000
                          << QStringList{"looking", "unanswered", "found a|b"} << 1;
    QTest::newRow("never") << true << true << false << -1 << QStringList{"looking", "unanswered"}
                           << 1;
    QTest::newRow("no speech service")
        << true << false << true << -1 << QStringList{"looking", "found "} << 1;
    // While off nothing of speech is made: they are asked for as it is turned on.
    QTest::newRow("off, then on") << false << true << true << 0
                                  << QStringList{"off", "looking", "found a|b"} << 0;
    QTest::newRow("off, then on without a speech service")
        << false << false << true << -1 << QStringList{"off", "found "} << 1;
}

void TestVoice::voices_are_listed_as_they_come()
{
    QFETCH(bool, on);
    QFETCH(bool, available);
    QFETCH(bool, reachable);
    QFETCH(int, answer_at);
    QFETCH(QStringList, seen);
    QFETCH(int, reports);
    Voiced v;
    v.voice.available = available;
    v.voice.reachable = reachable;
    QStringList told;
    const auto record = [&told](const Speech::Voices& voices) {
        switch (voices.state) {
        case Speech::Voices::State::Off:
            told << QStringLiteral("off");
            break;
        case Speech::Voices::State::Looking:
            told << QStringLiteral("looking");
            break;
        case Speech::Voices::State::Unanswered:
            told << QStringLiteral("unanswered");
            break;
        case Speech::Voices::State::Found:
            told << QStringLiteral("found ") + voices.names.join(u'|');
            break;
        }
    };
    // On, and "on" said to its end where the service answers.
    const auto turn_on = [&] {
        v.on();
        if (reachable) {
            v.voice.begin();
            v.voice.end();
        }
    };
    QObject page;
    if (on)
        turn_on();
    v.speech.voices_find(QString(), &page, record);
    if (!on) {
        QCOMPARE(v.voice.made, 0);
        QVERIFY(v.box.reports.isEmpty());
        turn_on();
    }
    QCOMPARE(v.voice.voices_asked, available ? QStringList{""} : QStringList{});
    if (answer_at >= 0) {
        v.box.clock.advance(answer_at);
        v.voice.listener->speaker_voices(QString(), {"a", "b"});
    }
    v.box.clock.advance(20000);
    QCOMPARE(told, seen);
    QCOMPARE(v.box.reports.size(), reports);

    // Found once, they are told at once and not asked again; a page gone hears nothing.
    told.clear();
    QObject other;
    v.speech.voices_find(QString(), &other, record);
    if (answer_at >= 0) {
        QCOMPARE(told, QStringList{"found a|b"});
        QCOMPARE(v.voice.voices_asked, QStringList{""});
    }
    // Another language is asked for on its own.
    {
        QObject gone;
        v.speech.voices_find(QStringLiteral("en"), &gone, record);
    }
    if (available) {
        QCOMPARE(v.voice.voices_asked.last(), QStringLiteral("en"));
        told.clear();
        v.voice.listener->speaker_voices(QStringLiteral("en"), {"c"});
        QVERIFY(told.isEmpty());
    }
}

void TestVoice::a_voice_gone_is_reported_once()
{
    Voiced v;
    Store_write(QStringLiteral("Voice"), QStringLiteral("Gone"), Voice_group);
    v.box.write_chapter(0, {"8,1,a,一", "8,1,b,二"});
    v.on();
    Game game(v.box);
    game.start();
    QCOMPARE(v.voice.voices, QStringList{"Gone"});
    // The speech module finds it in no language: the default voice reads on.
    v.voice.listener->speaker_voice_missing(QStringLiteral("Gone"));
    v.voice.listener->speaker_voice_missing(QStringLiteral("Gone"));
    QCOMPARE(v.box.reports.size(), 1);
    QVERIFY2(v.box.reports[0].contains(QStringLiteral("\"Gone\" kept in [voice] Voice")),
        qPrintable(v.box.reports[0]));
    QTest::keyClick(&game.form, Qt::Key_Return);
    QCOMPARE(v.said(), QStringLiteral("b。二"));
    QCOMPARE(store_value(QStringLiteral("Voice")), QStringLiteral("Gone")); // kept for its return
}

void TestVoice::speaker_names_are_read_or_left_out_data()
{
    QTest::addColumn<QString>("stored"); // [voice] Read_speaker_names; "-": none
    QTest::addColumn<bool>("translated"); // tl/xx/ shows
    QTest::addColumn<QStringList>("said"); // the three messages
    const QStringList named{"ミナ。おはよう", "風が吹いた。", "ユキ。ユキです"};
    const QStringList alone{"おはよう", "風が吹いた。", "ユキです"};
    const QStringList named_translated{"ミナ: Good morning.", "The wind blew.", "ユキ: I am ユキ."};
    const QStringList alone_translated{"Good morning.", "The wind blew.", "I am ユキ."};
    // Today's way, the name first, unless the reader chose the text alone.
    QTest::newRow("missing") << "-" << false << named;
    QTest::newRow("on") << "1" << false << named;
    QTest::newRow("off") << "0" << false << alone;
    QTest::newRow("damaged") << "no" << false << named;
    QTest::newRow("missing, translated") << "-" << true << named_translated;
    QTest::newRow("off, translated") << " 0 " << true << alone_translated;
}

void TestVoice::speaker_names_are_read_or_left_out()
{
    QFETCH(QString, stored);
    QFETCH(bool, translated);
    QFETCH(QStringList, said);
    Voiced v;
    if (stored != QLatin1String("-"))
        Store_write(QStringLiteral("Read_speaker_names"), stored, Voice_group);
    Game_state.Chara_nm = QStringLiteral("ユキ");
    v.box.write_chapter(0, {"8,1,ミナ,おはよう", "8,0,,風が吹いた。", "8,2,＠,＠です"});
    if (translated) {
        v.box.write_file(QStringLiteral("tl/xx/n00.po"),
            "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
            "msgctxt \"ミナ\"\nmsgid \"おはよう\"\nmsgstr \"Good morning.\"\n\n"
            "msgid \"風が吹いた。\"\nmsgstr \"The wind blew.\"\n\n"
            "msgctxt \"＠\"\nmsgid \"＠です\"\nmsgstr \"I am ＠.\"\n");
        Translation_choose(QStringLiteral("xx"));
    }
    v.on();
    Game game(v.box);
    game.start();
    for (int i = 1; i < 3; ++i)
        QTest::keyClick(&game.form, Qt::Key_Return);
    Translation_choose(QString());
    // After "on", and the report of a damaged value, which is said too.
    QCOMPARE(v.voice.said.mid(v.voice.said.size() - 3), said);
    QCOMPARE(v.box.reports.size(), stored == QLatin1String("no") ? 1 : 0);
    QCOMPARE(v.voice.said.size(), 4 + int(v.box.reports.size()));
    // What the box shows, and tells a screen reader, is the message as ever.
    QCOMPARE(game.name(), QStringLiteral("ユキ"));
}

QTEST_MAIN(TestVoice)
#include "test_voice.moc"

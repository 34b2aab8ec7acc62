// SPDX-License-Identifier: MIT
// The message font: which installed fonts are offered (those with every character the box can
// show, never one that lacks a single one), the characters of the story they are asked for, a
// stored font that disappeared, and the box drawn in a chosen font in the original's cells.

#include "GameWindow.h"
#include "Testing.h"

#include "comforts/BoxLookChoice.h"
#include "comforts/Comforts.h"
#include "player/Translation.h"
#include "screens/SettingsWindow.h"
#include "state/Module1.h"
#include "toolkit/Fonts.h"
#include "toolkit/Store.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSpinBox>
#include <QTest>
#include <QThreadPool>

namespace {

std::vector<char32_t> ucs4(const QString& text)
{
    const QList<uint> all = text.toUcs4();
    return {all.cbegin(), all.cend()};
}

// A face that has exactly the characters of `chars`.
FontFace face(const char* family, const QString& chars, bool upright = true, int weight = 80)
{
    return {.family = QString::fromUtf8(family),
        .file = QStringLiteral("/fonts/%1.ttf").arg(QString::fromUtf8(family)),
        .upright = upright,
        .weight = weight,
        .chars = FontCharset::of(ucs4(chars))};
}

// An installed family whose drawn face has every one of `chars`, and one that lacks the first
// of them: whichever the machine has, or empty.
QString installed_covering(const QString& chars)
{
    const QStringList found = Fonts_covering(Font_faces(), ucs4(chars));
    for (const QString& family : found)
        if (!family.startsWith(QLatin1String("IPA")))
            return family;
    return found.value(0);
}

QString installed_lacking(const QString& chars)
{
    const QStringList all = Fonts_covering(Font_faces(), {});
    const QStringList covering = Fonts_covering(Font_faces(), ucs4(chars));
    for (const QString& family : all)
        if (!covering.contains(family))
            return family;
    return {};
}

// Where each cell's ink lies across, in the box's first line: its middle, or -1 for none.
std::vector<double> ink_middles(const QImage& box, int cells)
{
    std::vector<double> middles;
    const QColor ground = box.pixelColor(box.width() - 2, 2);
    const int ratio = int(box.devicePixelRatio());
    for (int cell = 0; cell < cells; ++cell) {
        int sum = 0;
        int count = 0;
        for (int x = cell * Box_pen_step * ratio; x < (cell + 1) * Box_pen_step * ratio; ++x)
            for (int y = 0; y < Box_line_step * ratio; ++y)
                if (box.pixelColor(x, y) != ground) {
                    sum += x;
                    ++count;
                }
        middles.push_back(count ? double(sum) / count / ratio : -1);
    }
    return middles;
}

// The rightmost column of ink in the box's first line, and whether any ink lies below the
// fourth line (a fifth line, cut by the box).
int ink_right(const QImage& box)
{
    const QColor ground = box.pixelColor(box.width() - 2, 2);
    const int ratio = int(box.devicePixelRatio());
    for (int x = box.width() - 1; x >= 0; --x)
        for (int y = 0; y < Box_line_step * ratio; ++y)
            if (box.pixelColor(x, y) != ground)
                return x / ratio;
    return -1;
}

bool ink_below_four_lines(const QImage& box)
{
    const QColor ground = box.pixelColor(box.width() - 2, 2);
    const int ratio = int(box.devicePixelRatio());
    for (int y = (4 * Box_line_step + 1) * ratio; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            if (box.pixelColor(x, y) != ground)
                return true;
    return false;
}

QComboBox* list_named(QWidget& window, const char* name)
{
    for (QComboBox* each : window.findChildren<QComboBox*>())
        if (each->accessibleName() == QLatin1String(name))
            return each;
    return nullptr;
}

const QByteArray Po_head = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

} // namespace

class TestLook : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { Fonts_covering_forget(); }
    void cleanup() { Fonts_covering_forget(); }

    // A family is offered only when the face the box draws in (upright, the weight nearest
    // the regular) has every character: one missing character leaves it out.
    void coverage_rule()
    {
        const QString text = QStringLiteral("こんにちは、ミナ?");
        const std::vector<FontFace> faces = {
            face("Whole", text + QStringLiteral("abc")),
            face("Missing one", QStringLiteral("こんにちは、ミ?")),
            face("Latin", QStringLiteral("abc?")),
            face("Italic only", text, false),
            face("Bold covers", text, true, 200),
            face("Bold covers", QStringLiteral("こんにちは")),
            face("Regular covers", QStringLiteral("こ"), true, 200),
            face("Regular covers", text, true, 80),
            face("Variable", text, true, 80),
        };
        QCOMPARE(Fonts_covering(faces, ucs4(text)),
            QStringList({QStringLiteral("Regular covers"), QStringLiteral("Variable"),
                QStringLiteral("Whole")}));
        // Beyond the 16 bits of one UTF-16 unit, too.
        const QString emoji = QStringLiteral("a\U0001F600");
        QCOMPARE(Fonts_covering(
                     {face("Has it", emoji), face("Lacks it", QStringLiteral("a"))}, ucs4(emoji)),
            QStringList{QStringLiteral("Has it")});
        QVERIFY(FontCharset::of(ucs4(text)).has(U'ミ'));
        QVERIFY(!FontCharset::of(ucs4(text)).has(U'a'));
    }

    // What the box can show of the story: the original's messages and names, the hero's name
    // for "＠"; with a translation, what shows then: its texts and names, and the original's
    // where it has none; never "＠" itself.
    void story_characters()
    {
        Sandbox box;
        box.write_chapter(0, {"8,1,ミナ,風が＠吹いた", "9,2,,一行目,二行目"});
        box.write_chapter(3, {"8,1,,終"});
        box.write_file(QStringLiteral("tl/xx/n00.po"),
            "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
            "msgctxt \"ミナ\"\nmsgid \"風が＠吹いた\"\nmsgstr \"Wind ＠ blew.\"\n\n"
            "msgctxt \"speaker\"\nmsgid \"ミナ\"\nmsgstr \"Mina\"\n");
        const auto set = [](const std::vector<char32_t>& chars) {
            return QSet<char32_t>(chars.cbegin(), chars.cend());
        };
        const QSet<char32_t> original = set(Story_characters(QString(), QStringLiteral("太郎")));
        for (const char32_t c : U"ミナ風が吹いた一行目二終太郎?")
            if (c)
                QVERIFY2(original.contains(c), qPrintable(QString::number(c, 16)));
        QVERIFY(!original.contains(U'＠'));
        QVERIFY(!original.contains(U'W'));
        const QSet<char32_t> translated = set(Story_characters(QStringLiteral("xx"), QString()));
        for (const char32_t c : U"WindblewMa.一行目二終?")
            if (c)
                QVERIFY2(translated.contains(c), qPrintable(QString::number(c, 16)));
        for (const char32_t c : U"風吹ミナ太＠")
            if (c)
                QVERIFY2(!translated.contains(c), qPrintable(QString::number(c, 16)));
    }

    // [look] Message_font as stored → what the box draws in and what is reported: missing and
    // empty the designed font; a damaged one and a font not installed the designed one,
    // reported once.
    void stored_font_data()
    {
        QTest::addColumn<QString>("stored"); // "-": none
        QTest::addColumn<bool>("designed");
        QTest::addColumn<int>("reports");
        QTest::newRow("none") << "-" << true << 0;
        QTest::newRow("empty") << "" << true << 0;
        QTest::newRow("damaged") << "Sans\tSerif" << true << 1;
        QTest::newRow("not installed") << "No Such Font Here 7" << true << 1;
    }
    void stored_font()
    {
        QFETCH(QString, stored);
        QFETCH(bool, designed);
        QFETCH(int, reports);
        Sandbox box;
        if (stored != QLatin1String("-"))
            Store_write(QStringLiteral("Message_font"), stored, QStringLiteral("look"));
        box.write_chapter(0, {"8,1,ミナ,こんばんは。"});
        Game_state.Message_speed = 3;
        GameWindow game(box);
        game.start();
        QVERIFY(game.waiting());
        QCOMPARE(game.form.message.look().font.isEmpty(), designed);
        Fonts_covering_forget(); // and whatever it started answered
        QCOMPARE(box.reports.size(), reports);
    }

    // A stored font that is installed but lacks a character of the story is drawn until that is
    // known, then left for the designed font, reported once; the Look page offers it not.
    void font_lacking_a_character()
    {
        const QString lacking = installed_lacking(QStringLiteral("こんばんは"));
        if (lacking.isEmpty())
            QSKIP("every installed font has the kana");
        Sandbox box;
        Store_write(QStringLiteral("Message_font"), lacking, QStringLiteral("look"));
        box.write_chapter(0, {"8,1,ミナ,こんばんは。"});
        Game_state.Message_speed = 3;
        GameWindow game(box);
        game.start();
        Fonts_covering_forget();
        QCOMPARE(game.form.message.look().font, QString());
        QCOMPARE(box.reports.size(), 1);
        QVERIFY(box.reports.front().contains(lacking));

        ModalHandler keep({}, ModalHandler::Then::Keep);
        SettingsWindow window(&game.form);
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QComboBox* list = list_named(window, "Font of the messages");
        QVERIFY(list);
        QCOMPARE(list->currentIndex(), 0); // the designed font
        QCOMPARE(list->findData(lacking), -1);
        QCOMPARE(box.reports.size(), 1);
    }

    // A font with every character of the translation but not the original's: offered while the
    // translation is chosen, it draws the translation's text and names, and the original's
    // (T) in the designed fonts, with nothing reported.
    void font_of_the_translation_only()
    {
        const QString english = QStringLiteral("Wind blew.Mina?");
        QString family;
        for (const QString& each : Fonts_covering(Font_faces(), ucs4(english)))
            if (!Fonts_covering(Font_faces(), ucs4(QStringLiteral("ミ"))).contains(each))
                family = each;
        if (family.isEmpty())
            QSKIP("no installed font has Latin letters without kana");
        Sandbox box;
        box.write_chapter(0, {"8,1,ミナ,風が吹いた"});
        box.write_file(QStringLiteral("tl/xx/n00.po"),
            "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
            "msgctxt \"ミナ\"\nmsgid \"風が吹いた\"\nmsgstr \"Wind blew.\"\n\n"
            "msgctxt \"speaker\"\nmsgid \"ミナ\"\nmsgstr \"Mina\"\n");
        Store_write(QStringLiteral("Message_font"), family, QStringLiteral("look"));
        Game_state.Chara_nm = QStringLiteral("Ann"); // a name the font has
        QVERIFY(Translation_choose(QStringLiteral("xx")));
        Game_state.Message_speed = 3;
        GameWindow game(box);
        game.start();
        QVERIFY(game.waiting());
        Fonts_covering_forget(); // both sets worked out, the box drawn again
        const MessageWindow& message = game.form.message;
        QCOMPARE(message.look().font, family);
        QVERIFY(!message.look().font_original);
        QCOMPARE(message.msg0->text(), QStringLiteral("Mina"));
        QCOMPARE(message.msg0->font().family(), family);
        Translation_show(false);
        game.form.message.Message_redraw();
        QCOMPARE(message.msg0->text(), QStringLiteral("ミナ"));
        QVERIFY(message.msg0->font().family() != family);
        Translation_show(true);
        QVERIFY(box.reports.isEmpty());
        Translation_choose(QString());
    }

    // [look] Letter_spacing as stored → how far a translation's short line reaches (a step is a
    // pixel after each of its 10 characters), and what the page shows; a damaged value reads
    // as 0, reported once. A translation that fills the box's four lines is spaced less rather
    // than pushed into a fifth; the original's characters keep their cells at every spacing.
    void letter_spacing_data()
    {
        QTest::addColumn<QString>("stored"); // "-": none
        QTest::addColumn<int>("spacing");
        QTest::addColumn<int>("reports");
        QTest::newRow("none") << "-" << 0 << 0;
        QTest::newRow("0") << "0" << 0 << 0;
        QTest::newRow("1") << "1" << 1 << 0;
        QTest::newRow("3, blanks around") << " 3 " << 3 << 0;
        QTest::newRow("damaged: too wide") << "4" << 0 << 1;
        QTest::newRow("damaged: text") << "wide" << 0 << 1;
    }
    void letter_spacing()
    {
        QFETCH(QString, stored);
        QFETCH(int, spacing);
        QFETCH(int, reports);
        Sandbox box;
        if (stored != QLatin1String("-"))
            Store_write(QStringLiteral("Letter_spacing"), stored, QStringLiteral("look"));
        const QString full = QStringLiteral("word ").repeated(55).trimmed(); // 4 lines at 0
        box.write_chapter(0, {"8,1,,風が吹いた", "A", "8,1,,長い", "A", "8,1,,abc"});
        box.write_file(QStringLiteral("tl/xx/n00.po"),
            Po_head + "msgid \"風が吹いた\"\nmsgstr \"Wind blew.\"\n\nmsgid \"長い\"\nmsgstr \""
                + full.toUtf8() + "\"\n");
        QVERIFY(Translation_choose(QStringLiteral("xx")));
        Game_state.Message_speed = 3;
        GameWindow game(box);
        game.start();
        QVERIFY(game.waiting());
        MessageWindow& message = game.form.message;
        const int reach = ink_right(message.msg1->image());
        QCOMPARE(box.reports.size(), reports);

        ModalHandler keep({}, ModalHandler::Then::Keep);
        auto window = std::make_unique<SettingsWindow>(&game.form);
        QSpinBox* steps = nullptr;
        for (QSpinBox* each : window->findChildren<QSpinBox*>())
            if (each->accessibleName() == QLatin1String("Letter spacing of a translation (pixels)"))
                steps = each;
        QVERIFY(steps);
        QCOMPARE(steps->value(), spacing);
        steps->setValue(0);
        const int reach_0 = ink_right(message.msg1->image());
        QVERIFY2(reach - reach_0 >= 9 * spacing && reach - reach_0 <= 10 * spacing,
            qPrintable(QStringLiteral("%1 against %2").arg(reach).arg(reach_0)));
        steps->setValue(3);
        QVERIFY(ink_right(message.msg1->image()) >= reach_0 + 27);

        // Four full lines stay four at the widest spacing.
        window.reset();
        QTest::keyClick(&game.form, Qt::Key_Return);
        box.clock.advance(10);
        QVERIFY(game.waiting());
        QVERIFY(ink_right(message.msg1->image()) > Box_width - 40);
        QVERIFY(!ink_below_four_lines(message.msg1->image()));

        // The original: the same pixels at 3 as at 0.
        Translation_choose(QString());
        QTest::keyClick(&game.form, Qt::Key_Return);
        box.clock.advance(10);
        QVERIFY(game.waiting());
        const QImage spaced = message.msg1->image();
        Store_write(QStringLiteral("Letter_spacing"), QStringLiteral("0"), QStringLiteral("look"));
        Comforts_of(game.form)->look.apply();
        QCOMPARE(message.msg1->image(), spaced);
        QCOMPARE(box.reports.size(), reports);
    }

    // Chosen on the Look page, a font that has every character is offered and draws the box at
    // once: each of the original's characters in the middle of its own cell, the cells where
    // they were; back to the defaults, the designed font, whose half-width letters sit at the
    // left of their cells.
    void chosen_font_keeps_the_cells()
    {
        const QString family = installed_covering(QStringLiteral("abcミナ"));
        if (family.isEmpty())
            QSKIP("no installed font has the letters");
        Sandbox box;
        box.write_chapter(0, {"8,1,ミナ,abc"});
        Game_state.Message_speed = 3;
        GameWindow game(box);
        game.start();
        QVERIFY(game.waiting());
        const MessageWindow& message = game.form.message;
        const std::vector<double> designed = ink_middles(message.msg1->image(), 3);
        for (int cell = 0; cell < 3; ++cell)
            QVERIFY(designed[cell] >= 0 && designed[cell] < cell * Box_pen_step + 6.5);

        ModalHandler keep({}, ModalHandler::Then::Keep);
        SettingsWindow window(&game.form);
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QComboBox* list = list_named(window, "Font of the messages");
        QVERIFY(list);
        const int at = list->findData(family);
        QVERIFY(at > 0);
        list->setCurrentIndex(at);
        Q_EMIT list->activated(at);
        QCOMPARE(Store_read(QStringLiteral("Message_font"), QStringLiteral("look")),
            std::optional<QString>(family));
        QCOMPARE(message.look().font, family);
        QCOMPARE(message.msg0->font().family(), family);
        const std::vector<double> chosen = ink_middles(message.msg1->image(), 3);
        for (int cell = 0; cell < 3; ++cell)
            QVERIFY2(std::abs(chosen[cell] - (cell * Box_pen_step + Box_pen_step / 2.0)) < 1.6,
                qPrintable(QString::number(chosen[cell])));
        QVERIFY(game.waiting());

        QAbstractButton* defaults = nullptr;
        for (QAbstractButton* each : window.findChildren<QAbstractButton*>())
            if (each->accessibleName().endsWith(QLatin1String(": Look")))
                defaults = each;
        QVERIFY(defaults);
        defaults->click();
        QCOMPARE(message.look().font, QString());
        QCOMPARE(ink_middles(message.msg1->image(), 3), designed);
        QCOMPARE(list->currentIndex(), 0);
        QVERIFY(box.reports.isEmpty());
    }
};

QTEST_MAIN(TestLook)
#include "test_look.moc"

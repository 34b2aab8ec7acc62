// SPDX-License-Identifier: MIT
// The language of nemori's own texts: the stored choice against the desktop's, damage, and the
// menus that follow it; the game's own texts stay the game's.

#include "GameWindow.h"
#include "Testing.h"

#include "comforts/Checkpoint.h"
#include "desktop/ContextMenu.h"
#include "toolkit/Language.h"
#include "toolkit/SettingsGroup.h"
#include "toolkit/Store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTest>
#include <QXmlStreamReader>

class TestLanguage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choice_data()
    {
        QTest::addColumn<QString>("stored"); // "-": none
        QTest::addColumn<bool>("desktop_japanese");
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<bool>("reported");
        QTest::newRow("none, English desktop") << "-" << false << false << false;
        QTest::newRow("none, Japanese desktop") << "-" << true << true << false;
        QTest::newRow("auto follows the desktop") << "auto" << true << true << false;
        QTest::newRow("en over a Japanese desktop") << "en" << true << false << false;
        QTest::newRow("ja over an English desktop") << "ja" << false << true << false;
        QTest::newRow("blanks around") << " ja " << false << true << false;
        QTest::newRow("damaged reads as auto") << "japanese" << true << true << true;
        QTest::newRow("damaged, English desktop") << "1" << false << false << true;
        // Read as the file's text: a picture stored as Qt writes one is never made (there may be
        // no application yet), only damage.
        QTest::newRow("a stored picture") << "=" << true << true << true;
    }
    void choice()
    {
        QFETCH(QString, stored);
        QFETCH(bool, desktop_japanese);
        QFETCH(bool, japanese);
        QFETCH(bool, reported);
        Sandbox box;
        if (stored == QLatin1String("=")) {
            // As the file holds it: Store_write would escape it into a plain text.
            QDir().mkpath(QFileInfo(Store_path()).path());
            QFile file(Store_path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[reader]\nProgram_language=@Variant(\\0\\0\\0\\x41\\0)\n");
        } else if (stored != QLatin1String("-")) {
            Store_write(QStringLiteral("Program_language"), stored, QStringLiteral("reader"));
        }
        Language_desktop_set(desktop_japanese ? Language::Japanese : Language::English);
        QCOMPARE(Language_program() == Language::Japanese, japanese);
        QCOMPARE(Tr("Fullscreen"),
            japanese ? QStringLiteral("全画面表示") : QStringLiteral("Fullscreen"));
        QCOMPARE(box.reports.size(), reported ? 1 : 0);
        if (reported)
            QVERIFY2(box.reports.first().contains(QStringLiteral("Program_language")),
                qPrintable(box.reports.first()));
        if (stored == QLatin1String("=")) // the file's text, not a value made of it
            QVERIFY2(box.reports.first().contains(QStringLiteral("@Variant(")),
                qPrintable(box.reports.first()));
    }

    // A choice written holds at once for what is made from then on.
    void write_applies()
    {
        Sandbox box;
        QCOMPARE(Tr("Backlog"), QStringLiteral("Backlog"));
        QVERIFY(Language_choice_write(LanguageChoice::Japanese));
        QCOMPARE(Tr("Backlog"), QStringLiteral("バックログ"));
        QCOMPARE(Store_read(QStringLiteral("Program_language"), QStringLiteral("reader")),
            QStringLiteral("ja"));
        QVERIFY(Language_choice_write(LanguageChoice::Automatic));
        QCOMPARE(Tr("Backlog"), QStringLiteral("Backlog"));
    }

    // The translations built into the binary are those of translations/nemori_ja.ts, every one:
    // the build compiled the file in the tree, and the texts come out as written there (quotes,
    // %1, the multi-line ones).
    void built_translations_match_the_file()
    {
        Sandbox box;
        QFile file(qEnvironmentVariable("NEMORI_SOURCE_DIR")
            + QStringLiteral("/translations/nemori_ja.ts"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString source;
        int messages = 0;
        Language_choice_write(LanguageChoice::Japanese);
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("source")) {
                source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                const QString japanese = xml.readElementText();
                const QByteArray english = source.toUtf8();
                QCOMPARE(Translation_japanese(english.constData()), japanese);
                QCOMPARE(Tr(english.constData()), japanese);
                ++messages;
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(messages > 100);
        // English shows the source itself, and a text the file lacks shows as written.
        Language_choice_write(LanguageChoice::English);
        QCOMPARE(Tr("Backlog"), QStringLiteral("Backlog"));
        Language_choice_write(LanguageChoice::Japanese);
        QCOMPARE(Tr("not a message of the file"), QStringLiteral("not a message of the file"));
        QVERIFY(Translation_japanese("not a message of the file").isEmpty());
    }

    // What nemori adds reports and shows in the program's language; what its files keep stays
    // English, whatever the language they were written in.
    void reports_follow_the_language_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::newRow("English") << false;
        QTest::newRow("Japanese") << true;
    }
    void reports_follow_the_language()
    {
        QFETCH(bool, japanese);
        Sandbox box;
        Language_choice_write(japanese ? LanguageChoice::Japanese : LanguageChoice::English);
        QCOMPARE(Slot_shown(Slot{2, 7}),
            japanese ? QStringLiteral("スロット 2-7") : QStringLiteral("slot 2-7"));
        QCOMPARE(Checkpoint_caption_shown(3),
            japanese ? QStringLiteral("第3章") : QStringLiteral("Chapter 3"));
        QCOMPARE(Checkpoint_caption(3), QStringLiteral("Chapter 3"));
        const SettingsGroup look{QStringLiteral("look")};
        const QString damaged = look.damaged(
            QStringLiteral("Box"), QStringLiteral("x"), QStringLiteral("plain or high"));
        QVERIFY2(
            damaged.endsWith(japanese
                    ? QStringLiteral(
                        "[look] Box=\"x\" は plain or high ではありません。既定値を使います")
                    : QStringLiteral("[look] Box=\"x\" is not plain or high; using the default")),
            qPrintable(damaged));
        Language_choice_write(LanguageChoice::Automatic);
    }

    // The game window's menu in Japanese: every entry nemori adds is translated, and the keys
    // stay keys.
    void menu_in_japanese()
    {
        Sandbox box;
        Language_choice_write(LanguageChoice::Japanese);
        GameWindow game(box);
        QMenu* menu = ContextMenu::Menu_make(&game.form);
        QStringList texts;
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                texts << action->text();
        for (const QString& english : {QStringLiteral("Backlog"), QStringLiteral("Screenshot"),
                 QStringLiteral("Fullscreen"), QStringLiteral("Read aloud"),
                 QStringLiteral("Skip read text"), QStringLiteral("Save"), QStringLiteral("Load")})
            for (const QString& text : texts)
                QVERIFY2(!text.startsWith(english), qPrintable(text));
        QVERIFY(texts.contains(QStringLiteral("全画面表示\tF11")));
        QVERIFY(texts.contains(QStringLiteral("バックログ\tPage Up")));
        QVERIFY2(texts.contains(QStringLiteral("セーブ…\tF2")), qPrintable(texts.join(u'|')));
        QVERIFY(texts.contains(QStringLiteral("ロード…\tF3")));
        delete menu;
        // The game's own window title is the game's.
        QCOMPARE(game.form.windowTitle(), QStringLiteral("ピルカ ネモリ"));
    }
};

QTEST_MAIN(TestLanguage)
#include "test_language.moc"

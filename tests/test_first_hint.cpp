// SPDX-License-Identifier: MIT
// The first game window a reader opens tells where the menu and the settings are, for a few
// seconds, in nemori's language; never again for that reader.

#include "GameWindow.h"
#include "Testing.h"

#include "comforts/FirstHint.h"
#include "toolkit/Language.h"

#include <QFile>
#include <QTest>

class TestFirstHint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void once_per_reader_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<bool>("key"); // the reader presses a key while it shows
        QTest::addColumn<QString>("text");
        QTest::newRow("English, left to go")
            << false << false << "Right click or F1: menu and settings";
        QTest::newRow("Japanese") << true << false << "右クリックか F1: メニューと設定";
        QTest::newRow("a key has seen it")
            << false << true << "Right click or F1: menu and settings";
    }
    void once_per_reader()
    {
        QFETCH(bool, japanese);
        QFETCH(bool, key);
        QFETCH(QString, text);
        Sandbox box;
        box.write_chapter(0, {"8,1,first,x", "8,1,second,y"});
        if (japanese)
            Language_choice_write(LanguageChoice::Japanese);
        {
            GameWindow game(box);
            const QLabel* note = game.comforts.first_hint.note;
            QVERIFY(note->isVisible());
            QCOMPARE(note->text(), text);
            QVERIFY(QFile::exists(First_hint_path()));
            game.start();
            if (key) {
                QTest::keyClick(&game.form, Qt::Key_Space);
                QVERIFY(!note->isVisible());
                QCOMPARE(game.name(), QStringLiteral("second")); // the key did its own work too
            } else {
                // Shown as the window showed, at 0 on the clock.
                box.clock.advance(FirstHint::Shown_ms - box.clock.now() - 1);
                QVERIFY(note->isVisible());
                box.clock.advance(1);
                QVERIFY(!note->isVisible());
            }
        }
        GameWindow again(box);
        QVERIFY(!again.comforts.first_hint.note->isVisible());
        Language_choice_write(LanguageChoice::English);
    }
};

QTEST_MAIN(TestFirstHint)
#include "test_first_hint.moc"

// SPDX-License-Identifier: MIT
// The texts a translation replaces: the list the exporter writes out still names every text
// the windows show, so that none is left out of program.po.

#include "Testing.h"

#include "player/Form2.h"
#include "player/Translatable.h"
#include "screens/Form4.h"
#include "screens/Form5.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

class TestTranslatable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void every_shown_text_is_listed();
};

namespace {

// The texts of `window`'s labels and buttons, as the list writes them; numbers are left out.
QStringList shown_texts(const QWidget& window)
{
    QStringList texts;
    const auto add = [&](QString text) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        bool number = false;
        text.toInt(&number);
        if (!text.isEmpty() && !number && !texts.contains(text))
            texts << text;
    };
    for (const QLabel* label : window.findChildren<QLabel*>())
        add(label->text());
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        add(button->text());
    return texts;
}

QStringList listed(const QString& context)
{
    QStringList ids;
    for (const ProgramText& t : Program_texts())
        if (t.context == context)
            ids << t.id;
    return ids;
}

} // namespace

void TestTranslatable::every_shown_text_is_listed()
{
    Sandbox sandbox;
    Form2 options(sandbox.clock);
    Form4 select(sandbox.services);
    Form5 profile;
    for (const QString& text : shown_texts(options))
        QVERIFY2(listed(QStringLiteral("options")).contains(text), qPrintable(text));
    // The chapter select and the profile show all of theirs at once: the lists are the same.
    QStringList chapters = shown_texts(select);
    QStringList want = listed(QStringLiteral("chapter select"));
    chapters.sort();
    want.sort();
    QCOMPARE(chapters, want);
    QStringList lines = shown_texts(profile);
    want = listed(QStringLiteral("profile"));
    lines.sort();
    want.sort();
    QCOMPARE(lines, want);
    // Each entry of a file once.
    QSet<QString> keys;
    for (const ProgramText& t : Program_texts())
        keys.insert(t.context + QChar(4) + t.id);
    QCOMPARE(qsizetype(keys.size()), qsizetype(Program_texts().size()));
}

QTEST_MAIN(TestTranslatable)
#include "test_translatable.moc"

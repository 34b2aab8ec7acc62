// SPDX-License-Identifier: MIT
// The profile screen: its page of labels and CLOSE as the only way out.

#include "Testing.h"

#include "screens/Form5.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

// Builds the profile dialog, checks its fixed page of labels, measures each text against its
// label, and shows that Escape and close() leave it open while the CLOSE button accepts it. The
// tests share no state; each has its own Sandbox and form.
class TestForm5 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void page_layout();
    void every_line_fits_its_label();
    void close_is_the_way_out();
};

void TestForm5::page_layout()
{
    Sandbox box;
    Form5 form;
    QCOMPARE(form.size(), QSize(400, 500));
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    // The label array has a hole at index 20, so code that loops over it has to skip null.
    QCOMPARE(form.Label1[20], nullptr);
    int empty = 0;
    for (int i = 0; i < 20; ++i) {
        const QLabel* label = form.Label1[i];
        QVERIFY(label);
        // One line every 16 pixels: the first at 80, the last, index 19, at 384.
        QCOMPARE(label->geometry().topLeft(), QPoint(24, 80 + 16 * i));
        QCOMPARE(label->height(), 12);
        QVERIFY(!label->autoFillBackground()); // transparent: the page shows through
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        // Counts the blank lines of the page; four are expected.
        empty += label->text().isEmpty() ? 1 : 0;
    }
    QVERIFY(form.Label1[21]);
    QVERIFY(!form.Label1[21]->text().isEmpty());
    QCOMPARE(empty, 4);
    QCOMPARE(form.Command1->text(), QStringLiteral("CLOSE"));
    QCOMPARE(form.Command1->geometry(), QRect(136, 472, 129, 25));
    QCOMPARE(form.Command1->font().pixelSize(), 16);
    QVERIFY(form.Command1->font().bold());
}

void TestForm5::every_line_fits_its_label()
{
    Sandbox box;
    Form5 form;
    for (const QLabel* label : form.Label1) {
        if (!label)
            continue;
        // Measured with the label's own font, since a QLabel cuts off text wider than itself.
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
            qPrintable(label->text()));
        QVERIFY(label->x() + label->width() <= 388); // inside the page
    }
}

void TestForm5::close_is_the_way_out()
{
    Sandbox box;
    Form5 form;
    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!form.close());
    QVERIFY(form.isVisible());
    QTest::mouseClick(form.Command1, Qt::LeftButton);
    QVERIFY(form.isHidden());
    QCOMPARE(form.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestForm5)
#include "test_form5.moc"

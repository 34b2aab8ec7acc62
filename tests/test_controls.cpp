// SPDX-License-Identifier: MIT
// What the windows are made of: the dialog frame over the edges, the focus frame once a key is
// used, and message boxes that show their text as written.

#include "Testing.h"

#include "toolkit/ClickLabel.h"
#include "toolkit/DialogFrame.h"
#include "toolkit/FocusMark.h"
#include "toolkit/Report.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestControls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void report_boxes_show_plain_text();
    void dialog_frame_lies_over_the_edges();
    void focus_frame_shows_at_every_scale_once_a_key_is_used_data();
    void focus_frame_shows_at_every_scale_once_a_key_is_used();
};

void TestControls::report_boxes_show_plain_text()
{
    Qt::TextFormat format = Qt::AutoText;
    QString text;
    // The sandbox's dialog handler leaves message boxes alone: this one is read and closed here.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            format = box->textFormat();
            text = box->text();
            box->done(0);
        }
    });
    Message_box(nullptr, QStringLiteral("dat/n00:1: <b>x</b>"), QStringLiteral("nemori"), true);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(text, QStringLiteral("dat/n00:1: <b>x</b>"));
}

void TestControls::dialog_frame_lies_over_the_edges()
{
    QWidget window;
    window.setFixedSize(300, 300);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 255));
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    new DialogFrame(&window);
    // Made after the frame, at the corner: the frame still lies over it, and lets clicks by.
    auto* corner = new ClickLabel(&window);
    corner->setGeometry(0, 0, 40, 40);
    int clicks = 0;
    QObject::connect(corner, &ClickLabel::clicked, [&] { ++clicks; });
    window.show();
    const QImage shot = window.grab().toImage();
    QCOMPARE(shot.pixel(150, 0), QColor(212, 208, 200).rgb());
    QCOMPARE(shot.pixel(1, 1), qRgb(255, 255, 255));
    QCOMPARE(shot.pixel(299, 150), qRgb(64, 64, 64));
    QCOMPARE(shot.pixel(298, 298), qRgb(128, 128, 128));
    QCOMPARE(shot.pixel(3, 3), qRgb(0, 0, 255)); // the client shows inside the frame
    QTest::mouseClick(corner, Qt::LeftButton, {}, QPoint(1, 1));
    QCOMPARE(clicks, 1);
}

void TestControls::focus_frame_shows_at_every_scale_once_a_key_is_used_data()
{
    QTest::addColumn<int>("scale");
    for (int scale = 1; scale <= 4; ++scale)
        QTest::addRow("%d×", scale) << scale;
}

void TestControls::focus_frame_shows_at_every_scale_once_a_key_is_used()
{
    QFETCH(int, scale);
    QWidget window;
    window.setFixedSize(200, 100);
    QPalette pal = window.palette();
    const QColor back(0, 0, 255);
    pal.setColor(QPalette::Window, back);
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    auto* first = new QPushButton(QStringLiteral("1"), &window);
    first->setGeometry(20, 20, 60, 25);
    auto* second = new QPushButton(QStringLiteral("2"), &window);
    second->setGeometry(100, 20, 60, 25);
    new FocusMark(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), first);
    const auto shot = [&] {
        QImage image(window.size() * scale, QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        window.render(&image);
        return image;
    };
    // Logical pixels left of a button: background, the dark line, two of the color, then it.
    const auto left_of = [&](const QImage& image, const QPushButton* button, int offset) {
        return image.pixelColor(
            (button->x() - offset) * scale + scale / 2, (button->y() + 12) * scale);
    };
    QCOMPARE(left_of(shot(), first, 2), back); // no frame before a key
    QTest::keyClick(first, Qt::Key_Tab);
    const QImage after = shot();
    QCOMPARE(left_of(after, first, 2), back);
    QCOMPARE(left_of(after, second, 4), back);
    QCOMPARE(left_of(after, second, 3), FocusMark::Edge);
    QCOMPARE(left_of(after, second, 2), FocusMark::Color);
    QCOMPARE(left_of(after, second, 1), FocusMark::Color);
}

QTEST_MAIN(TestControls)
#include "test_controls.moc"

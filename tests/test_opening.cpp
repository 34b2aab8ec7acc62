// SPDX-License-Identifier: MIT
// While the game window waits to read: the pictures its chapter opens with are decoded and held
// until the stage takes them, nothing past the reader's first stop, and nothing is reported.

#include "Picture_bytes.h"
#include "Testing.h"

#include "player/GameData.h"
#include "player/MessageWindow.h"
#include "player/Opening.h"
#include "player/Stage.h"
#include "toolkit/PictureCache.h"

#include <QFile>
#include <QTest>
#include <QWidget>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

QByteArray bmp(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(90, 120, 30));
    return Encoded(image, "bmp");
}

// Written an hour ago: the cache keeps only files changed some time before they are read.
void write_old(Sandbox& box, const QString& name, const QByteArray& bytes)
{
    box.write_file(name, bytes);
    const time_t when = time_t(QDateTime::currentSecsSinceEpoch() - 3600);
    const timespec times[2] = {{when, 0}, {when, 0}};
    QVERIFY(::utimensat(AT_FDCWD,
                QFile::encodeName(box.folder() + QLatin1Char('/') + name).constData(), times, 0)
        == 0);
}

struct Window {
    explicit Window(Clock& clock)
        : message(&form, stage.main, clock)
    {
    }
    QWidget form;
    Stage stage{&form};
    MessageWindow message;
};

} // namespace

class TestOpening : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Picture_cache_clear(); }
    void cleanup()
    {
        Picture_cache_unshown_limit_set(Picture_cache_default_unshown_limit);
        Picture_cache_clear();
    }
    void the_opening_pictures_are_decoded_and_held_data();
    void the_opening_pictures_are_decoded_and_held();
    void they_go_once_the_opening_is_over();
    void a_large_chapter_is_left_to_the_reading();
    void the_window_paints_first();
};

void TestOpening::the_opening_pictures_are_decoded_and_held_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("decoded"); // img/ names
    QTest::newRow("a background, a list, a character, then the first stop") << QStringList{"3,1",
        "B,1,42", "6,42", "8,2,旅人,……今夜の宿は", "3,2"} << QStringList{"back01", "ed01", "oa02"};
    QTest::newRow("an event and an overlay, each once") << QStringList{"4,1", "4,-1", "3,1", "4,0",
        "9,0,,narration", "3,1", "8,0,,stop", "3,2"} << QStringList{"nibent01", "back01"};
    QTest::newRow("black and white need no picture")
        << QStringList{"3,-1", "3,0", "8,0,,stop"} << QStringList{};
    QTest::newRow("a wait is a stop") << QStringList{"0,2", "3,1"} << QStringList{};
    QTest::newRow("the name entry is a stop") << QStringList{"C", "3,1"} << QStringList{};
    QTest::newRow("missing and bad pictures are left for their lines")
        << QStringList{"3,9", "3,x", "B,1", "8,0,,stop"} << QStringList{"ed01"};
}

void TestOpening::the_opening_pictures_are_decoded_and_held()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, decoded);
    Sandbox box;
    for (const char* name : {"back01", "back02", "nibent01"})
        write_old(box, QStringLiteral("img/") + QLatin1String(name), bmp(600, 400));
    for (const char* name : {"ed01", "oa02"})
        write_old(box, QStringLiteral("img/") + QLatin1String(name), bmp(200, 400));
    box.write_chapter(0, lines);
    Window window(box.clock);
    // Held by the stage, as a shown picture is: the cache's room for others plays no part.
    Picture_cache_unshown_limit_set(0);
    Opening_warm(0, window.stage, window.message);
    qint64 bytes = 0;
    for (const QString& name : decoded)
        bytes += name.startsWith(QLatin1String("back")) || name.startsWith(QLatin1String("nib"))
            ? 600 * 400 * 4
            : 200 * 400 * 4;
    QCOMPARE(Picture_cache_bytes(), bytes);
    QVERIFY(box.reports.isEmpty());
}

void TestOpening::they_go_once_the_opening_is_over()
{
    Sandbox box;
    write_old(box, QStringLiteral("img/back01"), bmp(600, 400));
    write_old(box, QStringLiteral("img/ed01"), bmp(200, 400));
    box.write_chapter(0, {"3,1", "B,1", "8,0,,stop"});
    Window window(box.clock);
    Picture_cache_unshown_limit_set(0);
    Opening_warm(0, window.stage, window.message);
    const qint64 back = 600 * 400 * 4, chara = 200 * 400 * 4;
    QCOMPARE(Picture_cache_bytes(), back + chara);
    // The background, from the cache; the character waits for its line.
    QVERIFY(window.stage.Back_show(1).isEmpty());
    QCOMPARE(Picture_cache_bytes(), back + chara);
    // A picture the opening did not name: the character is let go, and so is the background
    // shown before, as any picture the stage lets go.
    write_old(box, QStringLiteral("img/back02"), bmp(600, 400));
    QVERIFY(window.stage.Back_show(2).isEmpty());
    QCOMPARE(Picture_cache_bytes(), back);
    // A chapter that cannot be read is the reading's to report.
    Opening_warm(3, window.stage, window.message);
    QVERIFY(box.reports.isEmpty());
}

void TestOpening::a_large_chapter_is_left_to_the_reading()
{
    // Read ahead whole, it would be read twice before the first line: only the reading reads it.
    Sandbox box;
    write_old(box, QStringLiteral("img/back01"), bmp(600, 400));
    QStringList lines{"3,1", "8,0,,stop"};
    const QString filler = QString(1000, QLatin1Char('x'));
    while (lines.size() * filler.size() <= Opening_file_limit)
        lines << QStringLiteral("9,0,,") + filler;
    box.write_chapter(0, lines);
    Window window(box.clock);
    Picture_cache_unshown_limit_set(0);
    Opening_warm(0, window.stage, window.message);
    QCOMPARE(Picture_cache_bytes(), 0);
    QVERIFY(box.reports.isEmpty());
}

void TestOpening::the_window_paints_first()
{
    Sandbox box;
    write_old(box, QStringLiteral("img/back01"), bmp(600, 400));
    box.write_chapter(0, {"3,1", "8,0,,stop"});
    Window window(box.clock);
    // What the cache held as the stage first painted: the window paints first.
    struct FirstPaint : QObject {
        qint64 bytes = -1;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && bytes < 0)
                bytes = Picture_cache_bytes();
            return false;
        }
    } first;
    window.stage.main->installEventFilter(&first);
    // Filters made later are asked first: the warming's sees the paint before this one.
    Opening_warm_after_paint(window.stage.main, 0, window.stage, window.message);
    QCoreApplication::processEvents();
    QCOMPARE(Picture_cache_bytes(), 0); // nothing has painted yet
    window.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    QCoreApplication::processEvents();
    QCOMPARE(first.bytes, 0);
    QCOMPARE(Picture_cache_bytes(), 600 * 400 * 4);
}

QTEST_MAIN(TestOpening)
#include "test_opening.moc"

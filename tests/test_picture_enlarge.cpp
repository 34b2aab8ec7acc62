// SPDX-License-Identifier: MIT
// Pictures enlarged sharply to any size: every old pixel one block of its own colour inside,
// blended with its neighbour only along its edge; at whole factors the nearest pixels exactly;
// near what averaging the nearest-enlarged picture down gives; a part as the whole makes it; and
// the vector way the same as the plain one; and split into bands of rows on threads, the same as
// on one.

#include "toolkit/PictureEnlarge.h"
#include "toolkit/PictureReduce.h"

#include <QTest>

#include <cstdlib>
#include <random>

namespace {

// Every pixel differs from its neighbours, so that any blur shows.
QImage pattern(QSize size, unsigned seed = 1)
{
    std::mt19937 random(seed);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(
                x, y, qRgb(int(random() % 256), int(random() % 256), int(random() % 256)));
    return image;
}

QImage nearest(const QImage& source, int factor)
{
    QImage big(source.size() * factor, QImage::Format_RGB32);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, source.pixel(x / factor, y / factor));
    return big;
}

int channel_difference(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
        std::abs(qBlue(a) - qBlue(b))});
}

// The new pixels from the first lying wholly inside old pixel `i` to the one after the last.
std::pair<int, int> inside(int i, int from, int to)
{
    const int first = int((std::int64_t(i) * to + from - 1) / from);
    const int end = int((std::int64_t(i + 1) * to) / from);
    return {first, end};
}

struct Bands {
    explicit Bands(int count) { PictureEnlarge::Bands_use(count); }
    ~Bands() { PictureEnlarge::Bands_use(PictureEnlarge::Bands_default); }
};

struct Way {
    explicit Way(PictureEnlarge::Across way) { PictureEnlarge::Across_use(way); }
    ~Way() { PictureEnlarge::Across_use(PictureEnlarge::Across::Best); }
};

} // namespace

class TestPictureEnlarge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sizes_data();
    void every_old_pixel_is_one_block();
    void at_whole_factors_it_is_the_nearest_pixels();
    void it_is_near_the_average_of_the_nearest_pixels_data() { sizes_data(); }
    void it_is_near_the_average_of_the_nearest_pixels();
    void a_part_is_what_the_whole_makes_data() { sizes_data(); }
    void a_part_is_what_the_whole_makes();
    void the_vector_way_is_the_plain_way();
    void every_way_makes_the_same_picture_data() { sizes_data(); }
    void every_way_makes_the_same_picture();
    void every_old_pixel_is_one_block_data() { sizes_data(); }
    void bands_make_what_one_thread_makes_data() { sizes_data(); }
    void bands_make_what_one_thread_makes();
};

void TestPictureEnlarge::sizes_data()
{
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    // The game window's content filling common screens, and small odd ones.
    QTest::newRow("1280x800") << QSize(605, 521) << QSize(929, 800);
    QTest::newRow("1366x768") << QSize(605, 521) << QSize(892, 768);
    QTest::newRow("1920x1080") << QSize(605, 521) << QSize(1254, 1080);
    QTest::newRow("2560x1600") << QSize(605, 521) << QSize(1858, 1600);
    QTest::newRow("barely larger") << QSize(37, 23) << QSize(38, 25);
    // New pixels that take a sliver of an old one, too little to count in 256ths.
    QTest::newRow("slivers") << QSize(1000, 3) << QSize(1001, 4);
    QTest::newRow("odd") << QSize(7, 5) << QSize(19, 11);
    QTest::newRow("one column") << QSize(1, 3) << QSize(4, 7);
    QTest::newRow("same size") << QSize(9, 4) << QSize(9, 4);
}

void TestPictureEnlarge::every_old_pixel_is_one_block()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    const QImage source = pattern(from);
    const QImage big = PictureEnlarge(from, to)(source);
    QCOMPARE(big.size(), to);
    int bad = 0;
    for (int y = 0; y < from.height(); ++y) {
        const auto [top, bottom] = inside(y, from.height(), to.height());
        for (int x = 0; x < from.width(); ++x) {
            const auto [left, right] = inside(x, from.width(), to.width());
            // Blocks differ by at most one column or row.
            QVERIFY(right - left >= to.width() / from.width() - 1);
            QVERIFY(bottom - top >= to.height() / from.height() - 1);
            for (int by = top; by < bottom; ++by)
                for (int bx = left; bx < right; ++bx)
                    if (big.pixel(bx, by) != source.pixel(x, y) && bad++ < 5)
                        qWarning("old pixel %d,%d: new pixel %d,%d is %08x, not %08x", x, y, bx, by,
                            big.pixel(bx, by), source.pixel(x, y));
        }
    }
    QCOMPARE(bad, 0);
}

void TestPictureEnlarge::at_whole_factors_it_is_the_nearest_pixels()
{
    const QImage source = pattern(QSize(61, 43));
    for (const int factor : {1, 2, 3, 4})
        for (const auto way : {PictureEnlarge::Across::Best, PictureEnlarge::Across::Narrow,
                 PictureEnlarge::Across::Plain}) {
            const Way use(way);
            QCOMPARE(PictureEnlarge(source.size(), source.size() * factor)(source),
                nearest(source, factor));
        }
}

void TestPictureEnlarge::it_is_near_the_average_of_the_nearest_pixels()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    const QImage source = pattern(from, 7);
    const int factor = std::max((to.width() + from.width() - 1) / from.width(),
        (to.height() + from.height() - 1) / from.height());
    // The exact area average of the picture enlarged by the next whole factor, rounded.
    const QImage exact = Picture_reduce(nearest(source, factor), to);
    const QImage big = PictureEnlarge(from, to)(source);
    int most = 0;
    for (int y = 0; y < to.height(); ++y)
        for (int x = 0; x < to.width(); ++x)
            most = std::max(most, channel_difference(big.pixel(x, y), exact.pixel(x, y)));
    // Weights in 256ths, rounded across and then down.
    QVERIFY2(most <= 2, qPrintable(QString::number(most)));
}

void TestPictureEnlarge::a_part_is_what_the_whole_makes()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    const PictureEnlarge enlarge(from, to);
    const QImage source = pattern(from, 3);
    const QImage whole = enlarge(source);
    QImage over = enlarge(pattern(from, 4));
    const QRect part = QRect(QPoint(to.width() / 3, to.height() / 4), to / 2 + QSize(1, 1))
                           .intersected(QRect(QPoint(), to));
    enlarge.part(source, over, part);
    for (int y = 0; y < to.height(); ++y)
        for (int x = 0; x < to.width(); ++x)
            if (part.contains(x, y))
                QCOMPARE(over.pixel(x, y), whole.pixel(x, y));
}

void TestPictureEnlarge::the_vector_way_is_the_plain_way()
{
    std::mt19937 random(11);
    std::vector<std::uint32_t> row(300);
    for (auto& p : row)
        p = 0xFF000000u | (random() & 0xFFFFFFu);
    std::vector<std::uint32_t> plain(1200), vector(1200);
    int tried = 0;
    // Widths from barely larger to many times as large, every start and end of a run of
    // columns near the ends.
    for (const auto way : {PictureEnlarge::Across::Best, PictureEnlarge::Across::Narrow})
        for (const int from : {1, 4, 5, 17, 300})
            for (const int to :
                {from, from + 1, from * 3 / 2 + 1, from * 2 - 1, from * 2, from * 4 - 3}) {
                const PictureEnlarge enlarge(QSize(from, 1), QSize(to, 1));
                for (const int x0 : {0, 1, 2, 3, 5, 13})
                    for (const int x1 : {to, to - 1, to - 2, to - 5, x0 + 7, x0 + 21}) {
                        if (x1 <= x0 || x1 > to)
                            continue;
                        std::fill(vector.begin(), vector.end(), 0);
                        Picture_enlarge_row_plain(
                            row.data(), enlarge.across(), x0, x1, plain.data());
                        if (!Picture_enlarge_row_vector(
                                row.data(), enlarge.across(), x0, x1, vector.data(), way))
                            continue;
                        ++tried;
                        for (int x = 0; x < x1 - x0; ++x)
                            QVERIFY2(plain[std::size_t(x)] == vector[std::size_t(x)],
                                qPrintable(QStringLiteral("%1 to %2, columns %3 to %4: at %5")
                                               .arg(from)
                                               .arg(to)
                                               .arg(x0)
                                               .arg(x1)
                                               .arg(x0 + x)));
                        // Nothing written past the run.
                        QCOMPARE(vector[std::size_t(x1 - x0)], 0u);
                    }
            }
    if (!tried)
        QSKIP("this processor has no vector way");
}

void TestPictureEnlarge::every_way_makes_the_same_picture()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    const QImage source = pattern(from, 5);
    const PictureEnlarge enlarge(from, to);
    const QImage best = enlarge(source);
    for (const auto way : {PictureEnlarge::Across::Narrow, PictureEnlarge::Across::Plain}) {
        const Way use(way);
        QCOMPARE(enlarge(source), best);
    }
}

void TestPictureEnlarge::bands_make_what_one_thread_makes()
{
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    const QImage source = pattern(from, 6);
    const PictureEnlarge enlarge(from, to);
    // The whole, and a part that starts and ends off the bands' edges, drawn over another
    // picture: nothing outside the part may change.
    const QRect part
        = QRect(QPoint(3, to.height() / 5), QSize(to.width() - 5, to.height() * 3 / 4 + 1))
              .intersected(QRect(QPoint(), to));
    const QImage under = enlarge(pattern(from, 7));
    QImage one_whole, one_part = under;
    {
        const Bands one(1);
        one_whole = enlarge(source);
        enlarge.part(source, one_part, part);
    }
    for (const int count : {2, 3, 4, 7}) {
        const Bands use(count);
        QCOMPARE(enlarge(source), one_whole);
        QImage banded = under;
        enlarge.part(source, banded, part);
        QCOMPARE(banded, one_part);
    }
}

QTEST_MAIN(TestPictureEnlarge)
#include "test_picture_enlarge.moc"

// SPDX-License-Identifier: MIT
// The GIF writer that the picture fixtures and the generators in tools/ share: what it writes,
// Qt reads back pixel for pixel, whatever the table size and however often the code table fills.

#include "Gif.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>

#include <algorithm>

namespace {

// An Indexed8 image of `colors` entries whose pixels are `pick(x, y)` modulo `colors`.
template <typename Pick> QImage indexed(int w, int h, int colors, Pick pick)
{
    QImage image(w, h, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < colors; ++i)
        table << qRgb(i, 255 - i, (i * 37) % 256);
    image.setColorTable(table);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, uint(pick(x, y) % colors));
    return image;
}

QList<QImage> read_all(const QByteArray& bytes)
{
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device, "gif");
    QList<QImage> frames;
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read())
        frames << frame;
    return frames;
}

} // namespace

Q_DECLARE_METATYPE(QList<QImage>)

class TestGifWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reads_back_as_written_data();
    void reads_back_as_written();
    void refuses_frames_it_cannot_write();
};

void TestGifWriter::reads_back_as_written_data()
{
    QTest::addColumn<QList<QImage>>("frames");
    QTest::addColumn<int>("table"); // colors in the global table
    const auto flat = [](int, int) { return 0; };
    const auto stripes = [](int x, int) { return x; };
    // Every pixel unlike its neighbours: the code table fills and is cleared again and again.
    const auto noise = [](int x, int y) { return (x * 7919 + y * 104729 + x * y) % 251; };
    QTest::newRow("1 x 1") << QList<QImage>{indexed(1, 1, 1, flat)} << 2;
    QTest::newRow("two colors") << QList<QImage>{indexed(9, 5, 2, stripes)} << 2;
    QTest::newRow("three colors take a table of four")
        << QList<QImage>{indexed(7, 3, 3, stripes)} << 4;
    QTest::newRow("flat and large") << QList<QImage>{indexed(600, 400, 16, flat)} << 16;
    QTest::newRow("noise of 256 colors") << QList<QImage>{indexed(320, 240, 256, noise)} << 256;
    QTest::newRow("two frames") << QList<QImage>{indexed(40, 30, 256, noise),
        indexed(40, 30, 256, stripes)}
                                << 256;
}

void TestGifWriter::reads_back_as_written()
{
    QFETCH(QList<QImage>, frames);
    QFETCH(int, table);
    const QByteArray bytes = Gif_encode(frames);
    QVERIFY(bytes.startsWith("GIF89a"));
    QVERIFY(bytes.endsWith(';'));
    QCOMPARE(2 << (quint8(bytes[10]) & 0x07), table);
    const QList<QImage> read = read_all(bytes);
    QCOMPARE(read.size(), frames.size());
    for (qsizetype i = 0; i < frames.size(); ++i) {
        const QImage expected = frames[i].convertToFormat(QImage::Format_RGB32);
        const QImage got = read[i].convertToFormat(QImage::Format_RGB32);
        QCOMPARE(got.size(), expected.size());
        int wrong = 0;
        for (int y = 0; y < got.height(); ++y)
            for (int x = 0; x < got.width(); ++x)
                wrong += got.pixel(x, y) != expected.pixel(x, y);
        QCOMPARE(wrong, 0);
    }
}

void TestGifWriter::refuses_frames_it_cannot_write()
{
    const QImage good = indexed(4, 4, 2, [](int x, int) { return x; });
    QVERIFY(!Gif_encode({good}).isEmpty());
    QVERIFY(Gif_encode({}).isEmpty());
    QVERIFY(Gif_encode({QImage()}).isEmpty());
    QVERIFY(Gif_encode({good.convertToFormat(QImage::Format_RGB32)}).isEmpty());
    QVERIFY(Gif_encode({good, indexed(5, 4, 2, [](int, int) { return 0; })}).isEmpty());
}

QTEST_MAIN(TestGifWriter)
#include "test_gif_writer.moc"

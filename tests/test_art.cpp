// SPDX-License-Identifier: MIT
// The artwork the build packs into the binary: the same pixels as its pictures in art/, and
// packed data that is not whole refused.

#include "Testing.h"

#include "toolkit/App.h"
#include "toolkit/Art.h"
#include "toolkit/ArtPack.h"
#include "toolkit/Fonts.h"

#include <QDir>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <cstring>

// Checks the packed artwork from two sides. The pictures embedded in the program are compared, by
// name and by pixel, with the files in the source tree that NEMORI_SOURCE_DIR points to, and
// images made in memory go through Art_pack and back through Art_unpack. Packs with one thing
// spoiled must unpack to a null image. Qt Test runs damaged_packs_are_refused_data first, then the
// test of that name once for each of its rows.
class TestArt : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Toolkit_init(); }
    void every_picture_is_packed_as_it_is_drawn();
    void packing_keeps_each_format();
    void damaged_packs_are_refused_data();
    void damaged_packs_are_refused();
};

void TestArt::every_picture_is_packed_as_it_is_drawn()
{
    const QDir art(qEnvironmentVariable("NEMORI_SOURCE_DIR") + QStringLiteral("/art"));
    // The 256 px icon is only installed, for desktops.
    QStringList sources = art.entryList(QDir::Files);
    sources.removeOne(QStringLiteral("icon256.png"));
    // A wrong source folder lists nothing; this stops the test before a loop over no pictures
    // could pass.
    QVERIFY(sources.size() > 10);
    QCOMPARE(QDir(QStringLiteral(":/art")).entryList(), sources);
    for (const QString& name : sources) {
        const QImage source(art.filePath(name));
        QVERIFY2(!source.isNull(), qPrintable(name));
        const QImage packed = Art_image(name);
        // The two sides may differ in pixel format, so both are brought to ARGB32 and the colors
        // are compared.
        QCOMPARE(packed.convertToFormat(QImage::Format_ARGB32),
            source.convertToFormat(QImage::Format_ARGB32));
        // Rows are padded with zeros, so that every build packs the same bytes.
        const qsizetype used = qsizetype(packed.width()) * packed.depth() / 8;
        // A row takes a multiple of four bytes: an 8-bit picture 3 pixels wide uses 3 and leaves 1
        // to check.
        for (int y = 0; y < packed.height(); ++y) {
            const uchar* row = packed.constScanLine(y);
            QVERIFY2(std::all_of(
                         row + used, row + packed.bytesPerLine(), [](uchar b) { return b == 0; }),
                qPrintable(name));
        }
    }
    QVERIFY(Art_image(QStringLiteral("nothing.gif")).isNull());
}

void TestArt::packing_keeps_each_format()
{
    // Three 8-bit pixels leave a byte of padding in the row, and the transparent color must come
    // back too.
    QImage indexed(3, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgba(0, 0, 0, 0), qRgb(255, 0, 128), qRgb(1, 2, 3)});
    for (int i = 0; i < 6; ++i)
        indexed.setPixel(i % 3, i / 3, uint(i % 3));
    QImage rgb(5, 1, QImage::Format_RGB32);
    rgb.fill(qRgb(9, 8, 7));
    QImage argb(1, 7, QImage::Format_ARGB32);
    argb.fill(qRgba(10, 20, 30, 40));
    for (const QImage& image : {indexed, rgb, argb}) {
        const QImage back = Art_unpack(Art_pack(image));
        QCOMPARE(back.format(), image.format());
        QCOMPARE(back, image);
    }
    QVERIFY(Art_pack(argb.convertToFormat(QImage::Format_RGB888)).isEmpty());
}

void TestArt::damaged_packs_are_refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QImage image(4, 2, QImage::Format_Indexed8);
    image.setColorTable({qRgb(1, 1, 1), qRgb(2, 2, 2)});
    image.fill(1);
    const QByteArray whole = Art_pack(image);
    // Spoils one header field. 32-bit values follow the 4-byte magic, so field 3 starts at byte 4
    // + 3 * 4 = 16. data() detaches the copy, which leaves `whole` unchanged.
    const auto with_field = [&whole](int field, std::uint32_t value) {
        QByteArray bytes = whole;
        std::memcpy(bytes.data() + 4 + field * 4, &value, 4);
        return bytes;
    };
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("another magic") << QByteArray(whole).replace(0, 4, "NMA2");
    QTest::newRow("a byte short") << whole.left(whole.size() - 1);
    // Added as a char: the string literal "\0" would add nothing.
    QTest::newRow("a byte more") << whole + '\0';
    QTest::newRow("header only") << whole.left(art_pack::Header_size);
    QTest::newRow("no width") << with_field(0, 0);
    QTest::newRow("too wide") << with_field(0, 5000);
    QTest::newRow("huge height") << with_field(1, 0xFFFFFFFFu);
    QTest::newRow("another format") << with_field(2, std::uint32_t(QImage::Format_RGB888));
    // Four 8-bit pixels make a row of 4 bytes, so 8 contradicts the width.
    QTest::newRow("other row length") << with_field(3, 8);
    QTest::newRow("too many colors") << with_field(4, 257);
    QTest::newRow("colors it does not hold") << with_field(4, 3);
}

void TestArt::damaged_packs_are_refused()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(Art_unpack(bytes).isNull());
}

QTEST_MAIN(TestArt)
#include "test_art.moc"

// SPDX-License-Identifier: MIT
// The structure checks on bitmap, GIF and JPEG files, at the edges of every header kind: a file
// one byte short of its data is cut short, a whole one passes, whatever its layout.

#include "Picture_bytes.h"

#include "toolkit/PictureFormat.h"

#include <QTest>

namespace {

// Builds small bitmap, GIF and JPEG files, cuts or pads them at chosen offsets, and compares what
// Picture_structure_problem says of them with an expected text. le() writes the little-endian
// numbers from which the bitmap and GIF builders compose their headers; the JPEG comes from an
// encoder and is then edited. structure_data() turns the results into rows of format, bytes and
// expected problem, and structure() checks one row at a time. The cut offsets rest on the exact
// lengths the builders write, so a change to a builder moves them.
QByteArray le(quint32 v, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out += char((v >> (8 * i)) & 0xFF);
    return out;
}

// A bitmap with the old 12-byte header: 16-bit sizes, rows of `bits` padded to 4 bytes.
QByteArray bmp_core(int w, int h, int bits)
{
    // Rows are rounded up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 units, 12 bytes.
    const int row = (w * bits + 31) / 32 * 4;
    QByteArray b = "BM" + le(26 + row * h, 4) + le(0, 4) + le(26, 4);
    b += le(12, 4) + le(quint32(w), 2) + le(quint32(h), 2) + le(1, 2) + le(quint32(bits), 2);
    return b + QByteArray(row * h, '\x55');
}

// A bitmap with the 40-byte header and `data` bytes of pixels, which `compression` says how
// to read and `image_size` may give the size of.
QByteArray bmp_info(
    qint32 w, qint32 h, int bits, quint32 compression, quint32 image_size, qsizetype data)
{
    // 54 is the 14-byte file header plus the 40-byte one. The size field follows `data`, so a
    // picture made with too little data still agrees with its own length, and only the sizes in
    // the second header can show the lack.
    QByteArray b = "BM" + le(quint32(54 + data), 4) + le(0, 4) + le(54, 4);
    // A negative height, the mark of a top-down bitmap, survives the cast as two's complement: -2
    // is stored as FE FF FF FF.
    b += le(40, 4) + le(quint32(w), 4) + le(quint32(h), 4) + le(1, 2) + le(quint32(bits), 2);
    b += le(compression, 4) + le(image_size, 4) + QByteArray(16, '\0');
    return b + QByteArray(data, '\x55');
}

// A 1 x 1 GIF: with or without a global table, a local table, an extension before the image.
QByteArray gif(bool global_table, bool local_table, bool extension)
{
    QByteArray b = "GIF89a" + le(1, 2) + le(1, 2);
    // The low three bits hold n for a table of 2^(n+1) colors of 3 bytes: 0 gives 2 colors in 6
    // bytes, and the 1 in the local table's 0x81 gives 4 colors in 12.
    b += char(global_table ? 0x80 : 0x00); // 2 colors when present
    b += QByteArray(2, '\0');
    if (global_table)
        b += QByteArray(6, '\x7F');
    if (extension)
        b += QByteArray("\x21\xF9\x04\x00\x00\x00\x00\x00", 8);
    b += '\x2C' + le(0, 2) + le(0, 2) + le(1, 2) + le(1, 2);
    b += char(local_table ? 0x81 : 0x00); // 4 colors when present
    if (local_table)
        b += QByteArray(12, '\x20');
    b += '\x02'; // the code size
    b += QByteArray("\x02\x44\x01\x00", 4); // one data block, then the end of the blocks
    return b + ';';
}

QImage noisy(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    return image;
}

// Also expected for files the check leaves to the decoder, such as the bitmap of no width, so it
// does not promise a picture that decodes.
const QString Whole;
const QString Cut_short = QStringLiteral("the file is cut short");

} // namespace

class TestPictureFormat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void structure_data();
    void structure();
};

void TestPictureFormat::structure_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");

    const QByteArray core = bmp_core(3, 2, 24);
    QTest::newRow("bmp, old header, whole") << QByteArray("bmp") << core << Whole;
    QTest::newRow("bmp, old header, a byte short")
        << QByteArray("bmp") << core.chopped(1) << Cut_short;
    QTest::newRow("bmp, old header cut") << QByteArray("bmp") << core.left(25) << Cut_short;

    const QByteArray rgb = bmp_info(3, 2, 24, 0, 0, 24);
    QTest::newRow("bmp, whole") << QByteArray("bmp") << rgb << Whole;
    QTest::newRow("bmp, a byte short") << QByteArray("bmp") << rgb.chopped(1) << Cut_short;
    // The image size field lies at bytes 34 to 37, so a file of 37 bytes ends just inside it.
    QTest::newRow("bmp, cut before the compression's fields")
        << QByteArray("bmp") << rgb.left(37) << Cut_short;
    QTest::newRow("bmp, top down, whole")
        << QByteArray("bmp") << bmp_info(3, -2, 24, 0, 0, 24) << Whole;
    QTest::newRow("bmp, top down, a byte short")
        << QByteArray("bmp") << bmp_info(3, -2, 24, 0, 0, 23) << Cut_short;
    QTest::newRow("bmp, 32-bit bit fields, a byte short")
        << QByteArray("bmp") << bmp_info(3, 2, 32, 3, 0, 23) << Cut_short;
    QTest::newRow("bmp, alpha bit fields, a byte short")
        << QByteArray("bmp") << bmp_info(3, 2, 32, 6, 0, 23) << Cut_short;
    // Compressed data has no size of its own: the header's counts.
    QTest::newRow("bmp, run-length, whole")
        << QByteArray("bmp") << bmp_info(3, 2, 8, 1, 10, 10) << Whole;
    // Uncompressed, these rows would need only 4 * 2 = 8 bytes, so 9 are too few just by the image
    // size of 10.
    QTest::newRow("bmp, run-length, a byte short")
        << QByteArray("bmp") << bmp_info(3, 2, 8, 1, 10, 9) << Cut_short;
    QTest::newRow("bmp, no width: for the decoder to refuse")
        << QByteArray("bmp") << bmp_info(0, 2, 24, 0, 0, 0) << Whole;

    const QByteArray plain = gif(true, false, false);
    QTest::newRow("gif, whole") << QByteArray("gif") << plain << Whole;
    QTest::newRow("gif, without its trailer") << QByteArray("gif") << plain.chopped(1) << Whole;
    // The last of the 35 bytes is the trailer, the one before it the zero that ends the data
    // blocks.
    QTest::newRow("gif, without the end of its blocks")
        << QByteArray("gif") << plain.chopped(2) << Cut_short;
    QTest::newRow("gif, cut in its screen") << QByteArray("gif") << plain.left(12) << Cut_short;
    QTest::newRow("gif, cut in its global table")
        << QByteArray("gif") << plain.left(16) << Cut_short;
    // The extension fills bytes 13 to 20, the image descriptor 21 to 30 and the local table 31 to
    // 42, so the cuts at 18, 25 and 36 fall in one each.
    const QByteArray local = gif(false, true, true);
    QTest::newRow("gif, local table and extension, whole") << QByteArray("gif") << local << Whole;
    QTest::newRow("gif, cut in its extension") << QByteArray("gif") << local.left(18) << Cut_short;
    QTest::newRow("gif, cut in its image descriptor")
        << QByteArray("gif") << local.left(25) << Cut_short;
    QTest::newRow("gif, cut in its local table")
        << QByteArray("gif") << local.left(36) << Cut_short;
    QTest::newRow("gif, a trailer and no image") << QByteArray("gif") << plain.left(19) + ';'
                                                 << QStringLiteral("the GIF file holds no picture");

    const QByteArray jpeg = Encoded(noisy(40, 30), "jpeg");
    const qsizetype scan = jpeg.indexOf(QByteArrayView("\xFF\xDA", 2));
    QTest::newRow("jpeg, whole") << QByteArray("jpeg") << jpeg << Whole;
    QTest::newRow("jpeg, without its end marker")
        << QByteArray("jpeg") << jpeg.chopped(2) << Cut_short;
    QTest::newRow("jpeg, cut in the segment before its scan")
        << QByteArray("jpeg") << jpeg.left(scan - 1) << Cut_short;
    // Five bytes are the start marker, the next marker and only the first of its two length bytes.
    QTest::newRow("jpeg, cut in a segment's length")
        << QByteArray("jpeg") << jpeg.left(5) << Cut_short;
    QByteArray padded = jpeg;
    padded.insert(scan, QByteArray("\x00\x00\xFF\xFF", 4));
    QTest::newRow("jpeg, stray and fill bytes before its scan")
        << QByteArray("jpeg") << padded << Whole;
    // Each inserted scan is a bare header whose length of 2 counts only itself. 255 of them, put
    // before the end marker, join the picture's own scan to make 256, the most that passes.
    QByteArray scans = jpeg;
    scans.insert(jpeg.size() - 2, QByteArray("\xFF\xDA\x00\x02", 4).repeated(255));
    QTest::newRow("jpeg, 256 scans") << QByteArray("jpeg") << scans << Whole;
    scans.insert(jpeg.size() - 2, QByteArray("\xFF\xDA\x00\x02", 4));
    QTest::newRow("jpeg, 257 scans") << QByteArray(
        "jpeg") << scans << QStringLiteral("cannot decode the picture (more than 256 scans)");
    QTest::newRow("jpeg, start and end only")
        << QByteArray("jpeg") << QByteArray("\xFF\xD8\xFF\xD9", 4) << Whole;

    QTest::newRow("ico: its decoder refuses a short file")
        << QByteArray("ico") << QByteArray("\x00\x00\x01", 3) << Whole;
}

void TestPictureFormat::structure()
{
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    QCOMPARE(Picture_structure_problem(format, bytes), problem);
}

QTEST_MAIN(TestPictureFormat)
#include "test_picture_format.moc"

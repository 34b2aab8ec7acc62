// SPDX-License-Identifier: MIT
// Picture files recognised by their content, the files that must be refused, and what a picture
// box shows once its picture is set.

#include "Picture_bytes.h"
#include "Testing.h"

#include "toolkit/Picture.h"
#include "toolkit/Surface.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace {

// The color that surrounds a character in the bundled pictures. Decoding and Picture_show leave it
// as an ordinary color, so the tests compare it like the others.
const QRgb Key = qRgb(255, 0, 128);

// A 3 x 2 picture whose every pixel differs, the key among them.
QImage pattern()
{
    QImage image(3, 2, QImage::Format_RGB32);
    // The fifth color differs from Key by one step of blue, so a decode that is only nearly right
    // fails the exact comparison.
    const QRgb colors[] = {Key, qRgb(10, 200, 30), qRgb(250, 250, 250), qRgb(0, 0, 0),
        qRgb(255, 0, 127), qRgb(40, 60, 220)};
    // Row by row: i = 4 gives column 1, row 1, so qRgb(255, 0, 127) sits in the middle of the
    // bottom row.
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, colors[i]);
    return image;
}

QImage icon_image()
{
    QImage image = Image_filled(16, 16, qRgba(0, 0, 0, 0), QImage::Format_ARGB32);
    // The opaque square covers 4 to 11 both ways. The tests rely on (8, 8) being inside it and (0,
    // 0) staying fully transparent.
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            image.setPixel(x, y, qRgba(200, 40, 40, 255));
    return image;
}

// Compares channel by channel with the tolerance included, and ignores alpha: a red of 84 passes
// against 90, 83 does not.
bool near(QRgb a, QRgb b, int tolerance = 6)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

} // namespace

class TestPicture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodes_by_content_data();
    void decodes_by_content();
    void gif_shows_its_first_frame();
    void icon_keeps_its_alpha();
    void bad_files_give_an_empty_picture_data();
    void bad_files_give_an_empty_picture();
    void load_names_the_file_in_its_problem();
    void load_finds_names_whatever_their_case();
    void show_fills_the_background_first_data();
    void show_fills_the_background_first();
    void bundled_pictures_data();
    void bundled_pictures();
    void a_picture_box_at_whole_scales_shows_its_nearest_pixels();
};

void TestPicture::decodes_by_content_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");
    // True compares all six pixels with pattern(), so such a row must encode pattern(). False
    // checks one pixel against the flat JPEG color.
    QTest::addColumn<bool>("exact");

    QTest::newRow("bmp") << Encoded(pattern(), "bmp") << int(Picture::Bitmap) << QSize(3, 2)
                         << true;
    QTest::newRow("gif") << Gif_bytes({pattern()}) << int(Picture::Bitmap) << QSize(3, 2) << true;
    QTest::newRow("ico") << Encoded(pattern(), "ico") << int(Picture::Icon) << QSize(3, 2) << true;
    // JPEG only keeps flat areas close; a 600 x 400 background is its usual use.
    const QImage flat = Image_filled(600, 400, qRgb(90, 140, 200));
    QTest::newRow("jpeg") << Encoded(flat, "jpeg", 95) << int(Picture::Bitmap) << QSize(600, 400)
                          << false;
    // The data's names carry no extension and its BMPs may be any depth.
    QTest::newRow("bmp 8-bit") << Encoded(pattern().convertToFormat(QImage::Format_Indexed8), "bmp")
                               << int(Picture::Bitmap) << QSize(3, 2) << true;
}

void TestPicture::decodes_by_content()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    QFETCH(QSize, size);
    QFETCH(bool, exact);
    QString problem;
    const Picture picture = Picture_decode(bytes, &problem);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(picture.kind, kind);
    QCOMPARE(picture.size(), size);
    // The masks drop the alpha byte, so only color counts here; icon_keeps_its_alpha looks at
    // transparency.
    if (exact) {
        const QImage expected = pattern();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                QCOMPARE(picture.image.pixel(x, y) & 0xFFFFFFu, expected.pixel(x, y) & 0xFFFFFFu);
    } else {
        QVERIFY(near(picture.image.pixel(300, 200), qRgb(90, 140, 200)));
    }
}

void TestPicture::gif_shows_its_first_frame()
{
    QString problem;
    // Two frames of one size, red then blue: a blue pixel would mean that a later frame had
    // replaced the first.
    const Picture picture = Picture_decode(
        Gif_bytes({Image_filled(4, 4, qRgb(200, 0, 0)), Image_filled(4, 4, qRgb(0, 0, 200))}),
        &problem);
    QCOMPARE(picture.kind, int(Picture::Bitmap));
    QCOMPARE(picture.image.pixel(2, 2), qRgb(200, 0, 0));
}

void TestPicture::icon_keeps_its_alpha()
{
    QString problem;
    const Picture picture = Picture_decode(Encoded(icon_image(), "ico"), &problem);
    QCOMPARE(picture.kind, int(Picture::Icon));
    QCOMPARE(picture.size(), QSize(16, 16));
    QCOMPARE(qAlpha(picture.image.pixel(0, 0)), 0);
    // Compared with its alpha byte, unlike the masked pixels in decodes_by_content: the square
    // must come back fully opaque.
    QCOMPARE(picture.image.pixel(8, 8), qRgba(200, 40, 40, 255));
}

void TestPicture::bad_files_give_an_empty_picture_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");

    const QImage big = Image_filled(200, 400, qRgb(30, 90, 160));
    const QByteArray bmp = Encoded(big, "bmp");
    const QByteArray gif = Gif_bytes({big});
    QImage noisy(200, 400, QImage::Format_RGB32);
    // Noise compresses badly, so most of this JPEG is pixel data and a cut at nine tenths falls
    // there, not in the tables at its start.
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 200; ++x)
            noisy.setPixel(x, y, qRgb(x, y % 256, (x * y) % 256));
    const QByteArray jpeg = Encoded(noisy, "jpeg");
    const QByteArray ico = Encoded(icon_image(), "ico");

    QTest::newRow("zero length") << QByteArray() << "empty";
    QTest::newRow("not a picture") << QByteArray("8,1,name,text\r\n") << "not a picture";
    QTest::newRow("png") << Encoded(pattern(), "png") << "PNG";
    QTest::newRow("bmp cut short") << bmp.left(bmp.size() / 2) << "cut short";
    // A BMP starts with a 14-byte file header and then an info header of 40 bytes or more, so 20
    // bytes end inside the second.
    QTest::newRow("bmp header only") << bmp.left(20) << "cut short";
    QTest::newRow("gif cut short") << Gif_cut(gif) << "cut short";
    // The ';' is the GIF trailer byte. The stream ends properly before any picture, so the answer
    // is "no picture" and not "cut short".
    QTest::newRow("gif without picture") << gif.left(Gif_descriptor_at) + ';' << "no picture";
    QTest::newRow("jpeg cut short") << jpeg.left(jpeg.size() * 9 / 10) << "cut short";
    QTest::newRow("jpeg cut in its tables") << jpeg.left(40) << "cut short";
    QTest::newRow("ico cut short") << ico.left(ico.size() / 2) << "cannot decode";
    QByteArray ico_garbage = ico;
    // The first 22 bytes stay: the 6-byte icon header and one 16-byte directory entry. The file is
    // still recognised as an icon, and the failure comes from the damaged image behind them.
    for (qsizetype i = 22; i < ico_garbage.size(); ++i)
        ico_garbage[i] = char(0xA5);
    QTest::newRow("ico damaged") << ico_garbage << "cannot decode";

    // Size checks come before any pixel is decoded: a header that claims a huge bitmap is enough.
    QByteArray huge = Encoded(Image_filled(8, 8, Key), "bmp");
    // Bytes 18 to 21 of a BMP hold its width, low byte first. 5000 is 0x1388, so 0x88 goes here
    // and 0x13 next; the upper two are already zero from the width of 8. The file still has pixels
    // for 8 x 8 only, so a length check made first would answer "cut short".
    huge[18] = char(5000 & 0xFF);
    huge[19] = char(5000 >> 8);
    QTest::newRow("bmp too large") << huge << "too large";
    // The expected text is the measured size itself, so the message has to tell the width and
    // height it refused.
    QTest::newRow("jpeg too wide") << Encoded(Image_filled(4097, 8, Key), "jpeg") << "4097 × 8";
}

void TestPicture::bad_files_give_an_empty_picture()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    QString said;
    const Picture picture = Picture_decode(bytes, &said);
    QVERIFY(picture.empty());
    QCOMPARE(picture.kind, int(Picture::None));
    // The rows give only a fragment of the message, so its wording may grow around that; a failure
    // prints the whole text.
    QVERIFY2(said.contains(problem), qPrintable(said));
}

void TestPicture::load_names_the_file_in_its_problem()
{
    Sandbox sandbox;
    // 300 bytes keep the headers and only a sliver of the 200 x 400 pixels, so the file is
    // recognised before it is found short.
    sandbox.write_file(
        QStringLiteral("img/ed01"), Encoded(Image_filled(200, 400, Key), "bmp").left(300));
    QString missing, cut;
    QVERIFY(Picture_load(QStringLiteral("back05"), &missing).empty());
    QVERIFY(Picture_load(QStringLiteral("ed01"), &cut).empty());
    // The caller passes the bare name; the message adds the img/ folder.
    QCOMPARE(missing, QStringLiteral("img/back05: file not found"));
    QCOMPARE(cut, QStringLiteral("img/ed01: the file is cut short"));
    QVERIFY(sandbox.reports.isEmpty()); // the caller reports, with the line
}

void TestPicture::load_finds_names_whatever_their_case()
{
    Sandbox sandbox;
    sandbox.write_file(
        QStringLiteral("img/BACK01"), Encoded(Image_filled(600, 400, qRgb(1, 2, 3)), "bmp"));
    QString problem;
    const Picture picture = Picture_load(QStringLiteral("back01"), &problem);
    QCOMPARE(picture.kind, int(Picture::Bitmap));
    // The last pixel of the bottom row, so the picture is known to be decoded to its end.
    QCOMPARE(picture.image.pixel(599, 399), qRgb(1, 2, 3));
    QCOMPARE(problem, QString());
}

void TestPicture::show_fills_the_background_first_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QRgb>("inside"); // at (8, 8)
    QTest::addColumn<QRgb>("corner"); // at (0, 0)

    const QRgb white = qRgb(255, 255, 255);
    // A small bitmap lies at the top-left corner at natural size; the key is an ordinary color.
    QTest::newRow("bitmap") << Encoded(Image_filled(10, 10, Key), "bmp") << Key << Key;
    // An icon blends over the background by its alpha.
    QTest::newRow("icon") << Encoded(icon_image(), "ico") << qRgb(200, 40, 40) << white;
    // No bytes decode to an empty picture. Showing it must still clear the box, so both points
    // turn white and none of the earlier blue is left.
    QTest::newRow("empty") << QByteArray() << white << white;
}

void TestPicture::show_fills_the_background_first()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QRgb, inside);
    QFETCH(QRgb, corner);
    Buffer buffer(QSize(20, 20), Qt::white);
    buffer.image.fill(Qt::blue); // what it showed before
    QString problem;
    Picture_show(buffer, Picture_decode(bytes, &problem));
    QCOMPARE(buffer.image.pixel(8, 8), inside);
    QCOMPARE(buffer.image.pixel(0, 0), corner);
    // This corner lies outside both the 10 x 10 bitmap and the 16 x 16 icon, so white here means
    // that the whole buffer was filled, not just the area under the picture.
    QCOMPARE(buffer.image.pixel(19, 19), qRgb(255, 255, 255));
}

void TestPicture::bundled_pictures_data()
{
    QTest::addColumn<QString>("path");
    // The test run must set NEMORI_SOURCE_DIR to the source folder. When it is unset the path
    // becomes /data/img.
    const QDir folder(qEnvironmentVariable("NEMORI_SOURCE_DIR") + QStringLiteral("/data/img"));
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    // With no files there would be no rows, and bundled_pictures would check nothing; a wrong
    // folder fails here instead.
    QVERIFY(!names.isEmpty());
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
}

// The story's own pictures: each loads by content, a background or event picture fills the stage
// and a character its column with the key around it (an icon has its own transparency instead).
void TestPicture::bundled_pictures()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString problem;
    const Picture picture = Picture_decode(file.readAll(), &problem);
    QVERIFY2(!picture.empty(), qPrintable(problem));
    const QString name = QFileInfo(path).fileName();
    // The file name decides what is expected: any name without these two prefixes is held to the
    // rules for a character, so a new kind of picture needs its own branch.
    if (name.startsWith(QStringLiteral("back")) || name.startsWith(QStringLiteral("nibent"))) {
        QCOMPARE(picture.kind, int(Picture::Bitmap));
        QCOMPARE(picture.size(), QSize(600, 400));
    } else if (picture.kind == Picture::Icon) {
        // Only the proportion is fixed for an icon: 100 x 200 passes as well as 200 x 400.
        QCOMPARE(picture.size().height(), 2 * picture.size().width());
        QCOMPARE(qAlpha(picture.image.pixel(0, 0)), 0);
    } else {
        QCOMPARE(picture.size(), QSize(200, 400));
        QCOMPARE(picture.image.pixel(0, 0), Key);
        QCOMPARE(picture.image.pixel(199, 399), Key);
    }
}

void TestPicture::a_picture_box_at_whole_scales_shows_its_nearest_pixels()
{
    // A framed box of logical pixels, each of its pixels unlike its neighbours.
    QWidget window;
    window.resize(60, 40);
    // The size includes the 2-pixel frame on each side, so in the window the picture starts at (5
    // + 2, 3 + 2).
    Surface box(&window, QSize(41, 27), Qt::white, 2);
    box.move(5, 3);
    QImage& picture = box.image();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 37 % 256, y * 59 % 256, (x * y * 13 + 7) % 256));
    // Drawn into pixels of 32 bits the box writes them itself; into 24 bits Qt scales it. The
    // same, whole and in a part, and nothing outside the part.
    for (const int scale : {2, 3}) {
        // Paints the window on red, so whatever the drawing skips stays red. The device pixel
        // ratio keeps positions logical while the image has scale times as many pixels each way,
        // 120 x 80 at scale 2. Both formats end as RGB888, so the results can be compared
        // directly.
        const auto shot = [&](QImage::Format format, const QRegion& part) {
            QImage image(window.size() * scale, format);
            image.fill(Qt::red);
            image.setDevicePixelRatio(scale);
            window.render(&image, QPoint(), part);
            return image.convertToFormat(QImage::Format_RGB888);
        };
        // Two separate rectangles, so the clip is not one plain box. They reach x 33 and y 27 at
        // most, short of the box's last pixel at (45, 29).
        const QRegion part = QRegion(QRect(9, 6, 17, 9)) + QRect(30, 20, 4, 8);
        // An empty region makes QWidget::render draw the whole widget, so the first round is the
        // unclipped case.
        for (const QRegion& drawn : {QRegion(), part}) {
            const QImage written = shot(QImage::Format_RGB32, drawn);
            QCOMPARE(written, shot(QImage::Format_RGB888, drawn));
            if (!drawn.isEmpty()) // the box's last pixel lies outside the part
                QCOMPARE(written.pixel((5 + 40) * scale, (3 + 26) * scale), qRgb(255, 0, 0));
        }
        const QImage whole = shot(QImage::Format_RGB32, QRegion());
        // Picture pixel (10, 4) lies at (17, 9) in the window. Adding scale - 1 takes the right
        // edge of its enlarged block, (35, 18) at scale 2 and (53, 27) at scale 3, where smooth
        // scaling would mix in the neighbour.
        QCOMPARE(whole.pixel((5 + 2 + 10) * scale + scale - 1, (3 + 2 + 4) * scale),
            picture.pixel(10, 4));
    }
}

// Makes the QApplication that the widgets above need, then runs the private slots, each with a
// _data partner once per row.
QTEST_MAIN(TestPicture)
#include "test_picture.moc"

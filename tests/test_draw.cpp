// SPDX-License-Identifier: MIT
// Color-key drawing on small images: the exact key, stretching, mirroring into its box,
// clipping, icons by their alpha, and pictures that draw nothing.

#include "Picture_bytes.h"
#include "Testing.h"

#include "draw/DrawEffect.h"
#include "toolkit/Picture.h"

#include <QTest>

namespace {

// Checks Draw_transparent by painting small pictures over a destination filled with one known
// color and comparing single pixels or whole rows afterwards. Pixels the draw must leave alone
// still hold the fill, so a stray write shows as readily as a missing one. Tests with several
// cases take their rows from the slot of the same name ending in _data, which QTest runs first.
// The key color and the drawing kernel are shared by the whole program, so a test that changes one
// puts it back before comparing.
const QRgb Key = qRgb(255, 0, 128);
const QRgb Z = qRgb(40, 40, 200); // what the destination held
const QRgb A = qRgb(200, 30, 30), B = qRgb(30, 200, 30), C = qRgb(250, 250, 250), D = qRgb(0, 0, 0);

QImage row_image(const QList<QRgb>& colors)
{
    QImage image(int(colors.size()), 1, QImage::Format_RGB32);
    for (int x = 0; x < colors.size(); ++x)
        image.setPixel(x, 0, colors[x]);
    return image;
}

// RGB32 drops any alpha the image had, so what reaches the draw differs only in color.
Picture bitmap(const QImage& image)
{
    return Picture{Picture::Bitmap, image.convertToFormat(QImage::Format_RGB32)};
}

QList<QRgb> row_of(const QImage& image, int y = 0)
{
    QList<QRgb> out;
    // Addition binds tighter than the stream operator, so alpha is masked off and set to 255
    // before the color is appended. Rows thus compare by color alone; a test that cares about
    // alpha has to read pixel() itself.
    for (int x = 0; x < image.width(); ++x)
        out << (image.pixel(x, y) & 0xFFFFFFu) + 0xFF000000u;
    return out;
}

} // namespace

class TestDraw : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void key_is_exact_data();
    void key_is_exact();
    void every_kernel_gives_the_same_pixels_data();
    void every_kernel_gives_the_same_pixels();
    void placement_data();
    void placement();
    void stretch_is_nearest_neighbour();
    void clipped_at_every_edge();
    void key_frames_a_figure();
    void mask_color_can_change();
    void icons_blend_by_their_alpha();
    void draws_nothing_data();
    void draws_nothing();
    void jpeg_draws_opaque();
    void other_destination_formats();
};

void TestDraw::key_is_exact_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("keyed"); // the key leaves the destination as it was

    // Key, one step off the key in red, green and blue, and ordinary colors.
    QImage picture(4, 2, QImage::Format_RGB32);
    // Laid out row by row, four to a row: the key stands at index 0, which is (0, 0), and at index
    // 5, which is (1, 1).
    const QRgb colors[]
        = {Key, qRgb(255, 0, 127), qRgb(254, 0, 128), qRgb(255, 1, 128), A, Key, D, C};
    for (int i = 0; i < 8; ++i)
        picture.setPixel(i % 4, i / 4, colors[i]);
    QTest::newRow("bmp") << Encoded(picture, "bmp") << true;
    QTest::newRow("gif") << Gif_bytes({picture}) << true;
    // The eight pixels hold seven different colors, so an 8-bit palette has room for each of them
    // unchanged, near misses of the key included.
    QTest::newRow("bmp 8-bit") << Encoded(picture.convertToFormat(QImage::Format_Indexed8), "bmp")
                               << true;
    // An icon has its own transparency: a key-colored pixel of it is just a color.
    QTest::newRow("ico") << Encoded(picture.convertToFormat(QImage::Format_ARGB32), "ico") << false;
}

// The 4 x 2 picture goes to (2, 1) in an 8 x 4 destination, which leaves a border of fill on all
// four sides. Picture row 0 is therefore read back from destination row 1, columns 2 to 5.
void TestDraw::key_is_exact()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, keyed);
    QString problem;
    const Picture picture = Picture_decode(bytes, &problem);
    QVERIFY2(!picture.empty(), qPrintable(problem));

    QImage dest = Image_filled(8, 4, Z);
    Draw_transparent(dest, 2, 1, 4, 2, picture);
    // What a key pixel must look like afterwards: the old fill when the format is keyed, the key
    // color itself when it is not.
    const QRgb k = keyed ? Z : Key;
    QCOMPARE(row_of(dest, 0), QList<QRgb>({Z, Z, Z, Z, Z, Z, Z, Z}));
    QCOMPARE(row_of(dest, 1),
        QList<QRgb>({Z, Z, k, qRgb(255, 0, 127), qRgb(254, 0, 128), qRgb(255, 1, 128), Z, Z}));
    QCOMPARE(row_of(dest, 2), QList<QRgb>({Z, Z, A, k, D, C, Z, Z}));
    QCOMPARE(row_of(dest, 3), QList<QRgb>({Z, Z, Z, Z, Z, Z, Z, Z}));
}

void TestDraw::every_kernel_gives_the_same_pixels_data()
{
    QTest::addColumn<int>("kernel");
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("mirrored");
    const std::pair<DrawKernel, const char*> kernels[]
        = {{DrawKernel::Best, "best"}, {DrawKernel::Sse2, "sse2"}, {DrawKernel::Plain, "plain"}};
    // With 37 columns drawn on 40, x = -5 cuts five columns at the left, 0 leaves three free at
    // the right, 3 ends exactly on the right edge, and 20 cuts 17 columns there. Each is run plain
    // and mirrored on every kernel.
    for (const auto& [kernel, name] : kernels)
        for (int x : {-5, 0, 3, 20})
            for (bool mirrored : {false, true})
                QTest::addRow("%s x=%d%s", name, x, mirrored ? " mirrored" : "")
                    << int(kernel) << x << mirrored;
}

// Builds the expected image with a plain loop over the pixels, then lets the chosen kernel draw
// the same picture and compares the two images whole.
void TestDraw::every_kernel_gives_the_same_pixels()
{
    QFETCH(int, kernel);
    QFETCH(int, x);
    QFETCH(bool, mirrored);
    // 37 columns: whole vectors of 4 and 8 and a tail, half of the pixels in the key, some with
    // alpha 0 that must come out opaque.
    QImage picture(37, 5, QImage::Format_ARGB32);
    QImage dest(40, 7, QImage::Format_RGB32);
    // A fixed seed gives the same picture and destination on every run, so a failure can be
    // repeated.
    std::uint32_t seed = 12345;
    // Unsigned arithmetic wraps at 32 bits by definition. Multiplier and increment are both odd,
    // so the lowest bit flips at each step and key pixels alternate with others: the kernels meet
    // a mixed mask in every vector.
    const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    for (int y = 0; y < 5; ++y)
        for (int i = 0; i < 37; ++i) {
            const std::uint32_t r = next();
            picture.setPixel(i, y, r % 2 ? Key : (r >> 8) & (r % 3 ? 0xFFFFFFFFu : 0x00FFFFFFu));
        }
    for (int y = 0; y < 7; ++y)
        for (int i = 0; i < 40; ++i)
            dest.setPixel(i, y, next() | 0xFF000000u);
    // Copied before the draw, so columns cut off, key pixels and the rows above and below the
    // picture keep the random background.
    QImage expected = dest;
    for (int y = 0; y < 5; ++y)
        for (int c = 0; c < 37; ++c) {
            // Mirroring reverses the source column but not the place: column 0 of the box takes
            // source column 36, and the box still begins at x.
            const QRgb p = picture.pixel(mirrored ? 36 - c : c, y);
            // The key is compared on the low 24 bits only, so a pixel's alpha has no say in
            // whether it is transparent.
            if (x + c >= 0 && x + c < 40 && (p & 0xFFFFFFu) != (Key & 0xFFFFFFu))
                expected.setPixel(x + c, y + 1, p | 0xFF000000u);
        }

    Draw_kernel_set(DrawKernel(kernel));
    // Passed as ARGB32 and not through bitmap(), which would have removed the alpha before the
    // kernel saw it.
    Draw_transparent(dest, x, 1, mirrored ? -37 : 37, 5, Picture{Picture::Bitmap, picture});
    // Must come before the comparison: a failing QCOMPARE returns at once and would leave the
    // other kernel set for the tests that follow.
    Draw_kernel_set(DrawKernel::Best);
    QCOMPARE(dest, expected);
}

void TestDraw::placement_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<QList<QRgb>>("expected");

    // The picture is A B C, three columns of one row; the destination is seven columns.
    QTest::newRow("natural") << 2 << 3 << 1 << QList<QRgb>{Z, Z, A, B, C, Z, Z};
    // A negative width mirrors without moving the picture to the left of x: columns 2 to 4 are
    // covered, as in the natural case.
    QTest::newRow("mirrored in its own box") << 2 << -3 << 1 << QList<QRgb>{Z, Z, C, B, A, Z, Z};
    QTest::newRow("mirrored keeps its height") << 2 << -3 << 5 << QList<QRgb>{Z, Z, C, B, A, Z, Z};
    // The box keeps the picture's own width, 2 to 4. Two columns are drawn flush with its right
    // edge, at 3 and 4, and the sampling skips B.
    QTest::newRow("mirrored narrower, against the right edge")
        << 2 << -2 << 1 << QList<QRgb>{Z, Z, Z, C, A, Z, Z};
    // Six mirrored columns ending at the box's right edge would be C C B B A A from -1 to 4. Only
    // those inside the box, columns 2 to 4, are kept: B A A.
    QTest::newRow("mirrored wider, cut to the box")
        << 2 << -6 << 1 << QList<QRgb>{Z, Z, B, A, A, Z, Z};
    // The box covers -1 to 1, so C falls outside and B A remain.
    QTest::newRow("mirrored off the left side")
        << -1 << -3 << 1 << QList<QRgb>{B, A, Z, Z, Z, Z, Z};
    QTest::newRow("off the right side") << 5 << 3 << 1 << QList<QRgb>{Z, Z, Z, Z, Z, A, B};
    QTest::newRow("width 0 draws nothing") << 2 << 0 << 0 << QList<QRgb>{Z, Z, Z, Z, Z, Z, Z};
    // Height 0 is not the same as width 0: one column is still drawn, A at 2 + 3 - 1 = 4.
    QTest::newRow("height 0: first column at the right edge")
        << 2 << 3 << 0 << QList<QRgb>{Z, Z, Z, Z, A, Z, Z};
    // Sampling at the middle of each target column gives 0.5 * 3 / 2 = 0.75, column 0, and 1.5 * 3
    // / 2 = 2.25, column 2, so A and C are taken.
    QTest::newRow("stretched to two") << 1 << 2 << 1 << QList<QRgb>{Z, A, C, Z, Z, Z, Z};
}

void TestDraw::placement()
{
    QFETCH(int, x);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QList<QRgb>, expected);
    QImage dest = Image_filled(7, 1, Z);
    Draw_transparent(dest, x, 0, w, h, bitmap(row_image({A, B, C})));
    QCOMPARE(row_of(dest), expected);
}

// Doubling turns every source pixel into a 2 x 2 block. The 4 x 4 result stands at (1, 1) in a 6 x
// 6 destination, so a rim of fill shows that it does not spill over.
void TestDraw::stretch_is_nearest_neighbour()
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.setPixel(0, 0, A);
    picture.setPixel(1, 0, B);
    picture.setPixel(0, 1, Key);
    picture.setPixel(1, 1, D);
    QImage dest = Image_filled(6, 6, Z);
    Draw_transparent(dest, 1, 1, 4, 4, bitmap(picture));
    QCOMPARE(row_of(dest, 0), QList<QRgb>({Z, Z, Z, Z, Z, Z}));
    QCOMPARE(row_of(dest, 1), QList<QRgb>({Z, A, A, B, B, Z}));
    QCOMPARE(row_of(dest, 2), QList<QRgb>({Z, A, A, B, B, Z}));
    // The key stays transparent once stretched.
    QCOMPARE(row_of(dest, 3), QList<QRgb>({Z, Z, Z, D, D, Z}));
    QCOMPARE(row_of(dest, 4), QList<QRgb>({Z, Z, Z, D, D, Z}));
    QCOMPARE(row_of(dest, 5), QList<QRgb>({Z, Z, Z, Z, Z, Z}));

    // Shrinking samples the middle of each source span.
    QImage shrunk = Image_filled(1, 1, Z);
    Draw_transparent(shrunk, 0, 0, 1, 1, bitmap(row_image({A, B, C})));
    QCOMPARE(shrunk.pixel(0, 0), B);
}

// Each corner position leaves a 2 x 2 overlap, four pixels. The mirrored draw goes over the plain
// one and must hit the same four, or the count would rise.
void TestDraw::clipped_at_every_edge()
{
    const Picture picture = bitmap(Image_filled(4, 4, A));
    for (const QPoint at : {QPoint(-2, -2), QPoint(4, -2), QPoint(-2, 4), QPoint(4, 4)}) {
        QImage dest = Image_filled(6, 6, Z);
        Draw_transparent(dest, at.x(), at.y(), 4, 4, picture);
        Draw_transparent(dest, at.x(), at.y(), -4, 4, picture);
        int drawn = 0;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                drawn += dest.pixel(x, y) == A;
        QCOMPARE(drawn, 4);
    }
    // Far outside, and sizes that would overflow a sum, touch nothing.
    QImage dest = Image_filled(6, 6, Z);
    // Here x + w is 2^31, one more than an int can hold.
    Draw_transparent(dest, 1 << 30, 0, 1 << 30, 4, picture);
    Draw_transparent(dest, -(1 << 30), -(1 << 30), -(1 << 30), 4, picture);
    // This one does reach the destination: it starts at (2, 2) and covers everything right of and
    // below it, so (3, 3) is painted while (0, 0) keeps the fill.
    Draw_transparent(dest, 2, 2, INT_MAX, INT_MAX, picture);
    QCOMPARE(dest.pixel(0, 0), Z);
    QCOMPARE(dest.pixel(3, 3), A);
}

void TestDraw::key_frames_a_figure()
{
    // A 20 x 40 character standing in a key-colored frame, in the middle of a 60 x 40 stage.
    QImage figure = Image_filled(20, 40, Key);
    for (int y = 10; y < 40; ++y)
        for (int x = 6; x < 14; ++x)
            figure.setPixel(x, y, A);
    QImage stage = Image_filled(60, 40, Z);
    Draw_transparent(stage, 20, 0, 20, 40, bitmap(figure));
    // The body fills figure columns 6 to 13 from row 10 down, which is stage columns 26 to 33. The
    // probes sit on its first and last pixel, just past its right side, above it, and outside the
    // frame.
    QCOMPARE(stage.pixel(20, 0), Z);
    QCOMPARE(stage.pixel(26, 5), Z);
    QCOMPARE(stage.pixel(26, 10), A);
    QCOMPARE(stage.pixel(33, 39), A);
    QCOMPARE(stage.pixel(34, 39), Z);
    QCOMPARE(stage.pixel(10, 20), Z);
}

void TestDraw::mask_color_can_change()
{
    // The draw takes the key from this global, so with A as the key, A becomes transparent and the
    // usual key color is painted like any other.
    const QColor saved = Mask_color;
    Mask_color = QColor(A);
    QImage dest = Image_filled(3, 1, Z);
    Draw_transparent(dest, 0, 0, 3, 1, bitmap(row_image({A, Key, B})));
    Mask_color = saved;
    QCOMPARE(row_of(dest), QList<QRgb>({Z, Key, B}));
}

void TestDraw::icons_blend_by_their_alpha()
{
    QImage icon(4, 1, QImage::Format_ARGB32);
    icon.setPixel(0, 0, qRgba(200, 0, 0, 255));
    icon.setPixel(1, 0, qRgba(0, 0, 0, 0));
    icon.setPixel(2, 0, qRgba(255, 255, 255, 128));
    icon.setPixel(3, 0, Key);
    // Icons are handed over premultiplied, unlike bitmaps, which are plain RGB32.
    const Picture picture{Picture::Icon, icon.convertToFormat(QImage::Format_ARGB32_Premultiplied)};

    // Over black, the blended value is the icon's own share alone: white at alpha 128 gives about
    // 128, with 2 allowed for rounding.
    QImage dest = Image_filled(6, 1, qRgb(0, 0, 0));
    Draw_transparent(dest, 1, 0, -200, 400, picture); // not resized: natural size, never mirrored
    QCOMPARE(dest.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(dest.pixel(1, 0), qRgb(200, 0, 0));
    QCOMPARE(dest.pixel(2, 0), qRgb(0, 0, 0));
    QVERIFY(qAbs(qRed(dest.pixel(3, 0)) - 128) <= 2);
    QCOMPARE(dest.pixel(4, 0), Key);
    QCOMPARE(dest.pixel(5, 0), qRgb(0, 0, 0));

    // Resized when both sizes are positive.
    QImage big = Image_filled(12, 12, Z);
    // Four pixels stretched to eight from (2, 2) cover 2 to 9, so (9, 9) is the last one painted
    // and (10, 10) is the first left alone.
    const Picture square{Picture::Icon,
        Image_filled(4, 4, qRgba(0, 200, 0, 255), QImage::Format_ARGB32_Premultiplied)};
    Draw_transparent(big, 2, 2, 8, 8, square);
    QCOMPARE(big.pixel(1, 1), Z);
    QCOMPARE(big.pixel(2, 2), qRgb(0, 200, 0));
    QCOMPARE(big.pixel(9, 9), qRgb(0, 200, 0));
    QCOMPARE(big.pixel(10, 10), Z);
}

void TestDraw::draws_nothing_data()
{
    // The kind travels as a plain int, so a row can also carry a value with no drawable picture
    // behind it.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QImage>("image");
    QTest::newRow("empty holder") << int(Picture::None) << QImage();
    QTest::newRow("empty holder with pixels") << int(Picture::None) << Image_filled(4, 4, A);
    QTest::newRow("a metafile's kind") << 2 << Image_filled(4, 4, A);
    QTest::newRow("bitmap without pixels") << int(Picture::Bitmap) << QImage();
}

// Draws each picture plain and mirrored, as a negative width takes a different placement and must
// be refused as well.
void TestDraw::draws_nothing()
{
    QFETCH(int, kind);
    QFETCH(QImage, image);
    QImage dest = Image_filled(4, 4, Z);
    Draw_transparent(dest, 0, 0, 4, 4, Picture{kind, image});
    Draw_transparent(dest, 0, 0, -4, 4, Picture{kind, image});
    QCOMPARE(dest, Image_filled(4, 4, Z));
}

void TestDraw::jpeg_draws_opaque()
{
    // A background as JPEG: no key in it, every pixel drawn, stretched like any bitmap.
    QString problem;
    const Picture picture = Picture_decode(Encoded(Image_filled(30, 20, B), "jpeg", 95), &problem);
    QCOMPARE(picture.kind, int(Picture::Bitmap));
    QImage dest = Image_filled(60, 40, Z);
    Draw_transparent(dest, 0, 0, 60, 40, picture);
    // JPEG is lossy, hence the tolerance. The fill also has little green and a blue of 200, so a
    // pixel left undrawn fails both conditions.
    for (const QPoint p : {QPoint(0, 0), QPoint(59, 39), QPoint(30, 20)})
        QVERIFY(qAbs(qGreen(dest.pixel(p)) - 200) <= 4 && qBlue(dest.pixel(p)) < 40);
}

void TestDraw::other_destination_formats()
{
    QImage argb = Image_filled(3, 1, qRgba(1, 2, 3, 0), QImage::Format_ARGB32);
    Draw_transparent(argb, 0, 0, 3, 1, bitmap(row_image({A, Key, B})));
    // Drawn pixels become fully opaque even where the destination had alpha 0, while the key pixel
    // keeps its old color and its alpha.
    QCOMPARE(argb.pixel(0, 0), A);
    QCOMPARE(argb.pixel(1, 0), qRgba(1, 2, 3, 0));
    QCOMPARE(argb.pixel(2, 0), B);

    QImage rgb888 = Image_filled(3, 1, Z, QImage::Format_RGB888);
    Draw_transparent(rgb888, 0, 0, -3, 1, bitmap(row_image({A, Key, B})));
    // The destination is passed by reference and may come back in another format: an RGB888 image
    // is RGB32 after the draw, so callers must not rely on the format they passed in.
    QCOMPARE(rgb888.format(), QImage::Format_RGB32);
    QCOMPARE(row_of(rgb888), QList<QRgb>({B, Z, A}));
}

QTEST_MAIN(TestDraw)
#include "test_draw.moc"

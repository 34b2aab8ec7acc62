// SPDX-License-Identifier: MIT
// Fuzzes picture decoding on arbitrary bytes and color-key drawing of whatever decodes.
#include "draw/DrawEffect.h"
#include "toolkit/Picture.h"

#include <QGuiApplication>
#include <QImage>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_picture: %s\n", what);
        std::abort();
    }
}

struct Place {
    int x, y, w, h;
};

// What the stage asks for, and what it never does: mirrored, empty, negative and huge boxes,
// places far outside either side.
constexpr Place Places[] = {
    {0, 0, 600, 400},
    {200, 0, 200, 400},
    {400, 0, -200, 400},
    {0, 0, 0, 0},
    {-5, -7, 0, 0},
    {10, 10, -1, 400},
    {3, 3, 200, 0},
    {3, 3, 200, -400},
    {-100, -100, -7, -9},
    {599, 399, 1, 1},
    {-199, 0, -200, 400},
    {INT_MAX, INT_MAX, 200, 400},
    {INT_MIN, INT_MIN, 200, 400},
    {INT_MAX - 1, 0, -200, 400},
    {0, 0, INT_MAX, INT_MAX},
    {-1000000, -1000000, 2000000, 2000000},
    {0, 0, INT_MIN, 400},
    {0, 0, INT_MIN + 1, INT_MIN + 1},
    {5, 5, 1, INT_MAX},
};

// Stretched, mirrored and clipped rows, on a surface small enough to draw three times an input.
constexpr Place Compared[] = {
    {20, 0, 200, 40},
    {220, 0, -200, 40},
    {-30, -5, -200, 40},
    {0, 0, 250, 40},
    {1, 2, 0, 0},
};

QImage filled(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    return image;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // QImageReader's plugins and QPainter want an application; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.*=false");
    static int argc = 1;
    static char name[] = "fuzz_picture";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    // Qt's decoders warn about every odd file; millions of them would bury a real finding.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QString problem;
    const Picture picture = Picture_decode(bytes, &problem);
    if (picture.empty()) {
        check(!problem.isEmpty(), "a refused picture says why");
        return 0;
    }
    check(picture.size().width() <= Picture_max_side && picture.size().height() <= Picture_max_side,
        "no picture past the size limit");
    if (picture.kind == Picture::Bitmap)
        check(picture.image.format() == QImage::Format_RGB32, "a bitmap is RGB32");
    else
        check(picture.kind == Picture::Icon
                && picture.image.format() == QImage::Format_ARGB32_Premultiplied,
            "an icon keeps its alpha");

    // One surface a size, drawn over again: only staying inside it matters here.
    for (const QSize size : {QSize(600, 400), QSize(37, 23)}) {
        QImage dest = filled(size.width(), size.height());
        for (const Place& p : Places) {
            Draw_transparent(dest, p.x, p.y, p.w, p.h, picture);
            check(dest.size() == size, "drawing keeps the surface's size");
        }
    }

    // Every row kernel gives the same pixels.
    if (picture.kind == Picture::Bitmap) {
        for (const Place& p : Compared) {
            QImage want = filled(250, 40);
            Draw_kernel_set(DrawKernel::Plain);
            Draw_transparent(want, p.x, p.y, p.w, p.h, picture);
            for (const DrawKernel k : {DrawKernel::Sse2, DrawKernel::Best}) {
                QImage got = filled(250, 40);
                Draw_kernel_set(k);
                Draw_transparent(got, p.x, p.y, p.w, p.h, picture);
                check(got == want, "kernels agree");
            }
        }
        Draw_kernel_set(DrawKernel::Best);
    }
    return 0;
}

// SPDX-License-Identifier: MIT
// The cost of the stage's drawing against plain memory copies of the same pixels.

#include "draw/DrawEffect.h"
#include "player/Stage.h"
#include "state/Module1.h"
#include "toolkit/App.h"
#include "toolkit/Files.h"
#include "toolkit/Picture.h"
#include "toolkit/Report.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The shapes drawn below all differ from this color; one painted in it would count as background.
const QRgb Key = qRgb(255, 0, 128);

// A standing figure in the key: about a third of the pixels are opaque, with ragged edges as a
// drawn character has, so the key test cannot be predicted row by row.
QImage character()
{
    QImage image(200, 400, QImage::Format_RGB32);
    image.fill(Key);
    // Without antialiasing, the painter's default, each edge pixel is either the full shape color
    // or the exact key, with no blends that would pass for opaque.
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 200, 180));
    p.drawEllipse(QRect(65, 40, 70, 80));
    p.setBrush(QColor(70, 90, 150));
    p.drawRoundedRect(QRect(45, 120, 110, 280), 40, 40);
    p.end();
    // One stray pixel in every third row, at a column that jumps about: x = 0, 111, 22 for y = 0,
    // 3, 6.
    for (int y = 0; y < 400; y += 3)
        image.setPixel((y * 37) % 200, y, qRgb(y % 256, 120, 60));
    return image;
}

// An overlay event: petals of color scattered over the key.
QImage overlay()
{
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Key);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    // The remainders scatter the petals: (97, 53) at i = 1, (89, 371) at i = 7. One that reaches
    // past the right edge is clipped.
    for (int i = 0; i < 120; ++i) {
        p.setBrush(QColor(250, 200 + i % 40, 220));
        p.drawEllipse(QRect((i * 97) % 590, (i * 53) % 390, 12, 8));
    }
    return image;
}

QImage frame(QRgb color)
{
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

void copy_bench(benchmark::State& state, std::size_t bytes)
{
    // Filling both buffers writes to their pages before the timing starts, so the first copy does
    // not pay for page faults.
    std::vector<char> from(bytes, 1), to(bytes, 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes));
}

void BM_memcpy_character(benchmark::State& state)
{
    copy_bench(state, 200 * 400 * 4);
}

void BM_memcpy_frame(benchmark::State& state)
{
    copy_bench(state, 600 * 400 * 4);
}

void draw_bench(benchmark::State& state, const QImage& image, int x, int w,
    DrawKernel kernel = DrawKernel::Best)
{
    // The kernel setting outlasts this call, so it is put back to Best after the loop for the
    // benchmarks that follow.
    Draw_kernel_set(kernel);
    const Picture picture{Picture::Bitmap, image};
    QImage dest = frame(qRgb(60, 80, 100));
    for (auto _ : state) {
        Draw_transparent(dest, x, 0, w, 400, picture);
        benchmark::DoNotOptimize(dest.constBits());
        benchmark::ClobberMemory();
    }
    Draw_kernel_set(DrawKernel::Best);
}

void BM_draw_character(benchmark::State& state)
{
    draw_bench(state, character(), 200, 200);
}

// The plainer kernels, for machines without AVX2.
void BM_draw_character_sse2(benchmark::State& state)
{
    draw_bench(state, character(), 200, 200, DrawKernel::Sse2);
}

void BM_draw_character_plain(benchmark::State& state)
{
    draw_bench(state, character(), 200, 200, DrawKernel::Plain);
}

void BM_draw_character_mirrored(benchmark::State& state)
{
    draw_bench(state, character(), 200, -200);
}

void BM_draw_overlay(benchmark::State& state)
{
    draw_bench(state, overlay(), 0, 600);
}

QByteArray bmp(const QImage& image)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file suffix to take it from.
    QImageWriter(&device, "bmp").write(image);
    return bytes;
}

void BM_chara_put(benchmark::State& state)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("img"));
    // The files behind number 1 of Back_show and Chara_load below, so both must be in place before
    // the stage asks for them.
    for (const auto& [name, image] :
        {std::pair{"img/back01", frame(qRgb(90, 110, 140))}, std::pair{"img/ed01", character()}}) {
        QFile f(dir.path() + QLatin1Char('/') + QLatin1String(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bmp(image)) < 0) {
            state.SkipWithError("cannot write the pictures");
            return;
        }
    }
    App_folder_set(dir.path());
    QWidget form;
    Stage stage(&form);
    stage.Chara_load({1});
    stage.Back_show(1);
    for (auto _ : state) {
        stage.Chara_put(6, 1);
        benchmark::DoNotOptimize(stage.main->image().constBits());
        benchmark::ClobberMemory();
    }
    // The folder is removed with dir at the end of this function, so the setting must not go on
    // naming it. The early return above leaves before it is set.
    App_folder_set(QString());
}

BENCHMARK(BM_memcpy_character);
BENCHMARK(BM_draw_character);
BENCHMARK(BM_draw_character_sse2);
BENCHMARK(BM_draw_character_plain);
BENCHMARK(BM_draw_character_mirrored);
BENCHMARK(BM_memcpy_frame);
BENCHMARK(BM_draw_overlay);
BENCHMARK(BM_chara_put);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the variable while QApplication is constructed, so it must be set first; a platform
    // chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Report_set_box([](const QString&) {});
    // Takes the flags the library knows out of argv, so whatever remains is unrecognized and ends
    // the run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

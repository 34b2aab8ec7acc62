// SPDX-License-Identifier: MIT
// A changed stage shown on a big screen, picture to screen: at scale 3 in the window, filling a
// 3840 x 2160 screen at whole pixels (at 4), and filling a handheld's 1280 x 800 and a laptop's
// 1366 x 768 (the pictures enlarged sharply to the height, text drawn at 2 and brought down). Each
// beside a memcpy of the bytes it puts out, in the same run.

#include "desktop/FullscreenView.h"
#include "player/Form1.h"
#include "player/Stage.h"
#include "toolkit/App.h"
#include "toolkit/PictureEnlarge.h"
#include "toolkit/PictureReduce.h"
#include "toolkit/Scale.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

struct Bundled {
    Bundled() { App_folder_set(QStringLiteral(NEMORI_DATA_DIR)); }
    ~Bundled() { App_folder_set(QString()); }
};

// The stage at 3 as the window's backing store takes it: its surface with the border, 604 x 400
// logical pixels at 3 device pixels each.
const QSize Stage_shown = QSize(604, 400) * 3;
const QSize Screen_4k(3840, 2160);
const QSize Screen_handheld(1280, 800);
const QSize Screen_laptop(1366, 768);

void memcpy_bench(benchmark::State& state, std::size_t bytes)
{
    std::vector<char> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * qint64(bytes));
}

void BM_memcpy_stage_3x(benchmark::State& state)
{
    memcpy_bench(state, std::size_t(Stage_shown.width()) * Stage_shown.height() * 4);
}

void BM_memcpy_screen_4k(benchmark::State& state)
{
    memcpy_bench(state, std::size_t(Screen_4k.width()) * Screen_4k.height() * 4);
}

void BM_memcpy_screen_1280x800(benchmark::State& state)
{
    memcpy_bench(state, std::size_t(Screen_handheld.width()) * Screen_handheld.height() * 4);
}

void BM_memcpy_screen_1366x768(benchmark::State& state)
{
    memcpy_bench(state, std::size_t(Screen_laptop.width()) * Screen_laptop.height() * 4);
}

// Two backgrounds in turn, so that every show is a full change of the stage.
void BM_stage_change_3x(benchmark::State& state)
{
    Bundled data;
    QWidget form;
    Stage stage(&form);
    QImage shown(Stage_shown, QImage::Format_RGB32);
    shown.setDevicePixelRatio(3);
    int n = 1;
    stage.Back_show(1);
    stage.Back_show(3);
    for (auto _ : state) {
        n = n == 1 ? 3 : 1;
        stage.Back_show(n);
        stage.main->render(&shown);
        benchmark::DoNotOptimize(shown.constBits());
        benchmark::ClobberMemory();
    }
}

// The game window's content filling a screen: the change is looked for as the event loop
// would, then the whole screen is drawn, black around the content.
void stage_change_fullscreen(benchmark::State& state, QSize size, FillMode mode)
{
    Bundled data;
    QWidget window;
    auto* content = new QWidget(&window);
    content->setGeometry(QRect(QPoint(), Form1::Window_size));
    Stage stage(content);
    FullscreenView view(&window, content);
    view.set_mode(mode);
    window.resize(size);
    QImage screen(size, QImage::Format_RGB32);
    int n = 1;
    stage.Back_show(1);
    stage.Back_show(3);
    for (auto _ : state) {
        n = n == 1 ? 3 : 1;
        stage.Back_show(n);
        if (view.content_changed()) {
            // Only what the view asks the window to paint again, as its paint event would.
            QPainter p(&screen);
            p.setClipRect(view.changed_in_window());
            view.draw(p, screen.size(), 1);
        }
        benchmark::DoNotOptimize(screen.constBits());
        benchmark::ClobberMemory();
    }
}

void BM_stage_change_fullscreen_4k(benchmark::State& state)
{
    stage_change_fullscreen(state, Screen_4k, FillMode::Whole);
}

void BM_stage_change_fill_1280x800(benchmark::State& state)
{
    stage_change_fullscreen(state, Screen_handheld, FillMode::Fill);
}

void BM_stage_change_fill_1366x768(benchmark::State& state)
{
    stage_change_fullscreen(state, Screen_laptop, FillMode::Fill);
}

// The same with the enlargement split into the argument's bands of rows, each on a thread (1: all
// on this thread, as before the bands).
void BM_stage_change_fill_1280x800_bands(benchmark::State& state)
{
    PictureEnlarge::Bands_use(int(state.range(0)));
    stage_change_fullscreen(state, Screen_handheld, FillMode::Fill);
    PictureEnlarge::Bands_use(PictureEnlarge::Bands_default);
}

void BM_stage_change_fill_1366x768_bands(benchmark::State& state)
{
    PictureEnlarge::Bands_use(int(state.range(0)));
    stage_change_fullscreen(state, Screen_laptop, FillMode::Fill);
    PictureEnlarge::Bands_use(PictureEnlarge::Bands_default);
}

// A character typed on a filled handheld screen: a few pixels of the content change, and only
// their part is drawn and reduced again.
void BM_character_fill_1280x800(benchmark::State& state)
{
    Bundled data;
    QWidget window;
    auto* content = new QWidget(&window);
    content->setGeometry(QRect(QPoint(), Form1::Window_size));
    Stage stage(content);
    stage.Back_show(1);
    auto* typed = new QLabel(content);
    typed->setGeometry(20, 440, 20, 20);
    FullscreenView view(&window, content);
    view.set_mode(FillMode::Fill);
    QImage screen(Screen_handheld, QImage::Format_RGB32);
    {
        QPainter p(&screen);
        view.draw(p, screen.size(), 1);
    }
    bool a = false;
    for (auto _ : state) {
        a = !a;
        typed->setText(a ? QStringLiteral("Ａ") : QStringLiteral("Ｂ"));
        if (view.content_changed()) {
            QPainter p(&screen);
            p.setClipRect(view.changed_in_window());
            view.draw(p, screen.size(), 1);
        }
        benchmark::DoNotOptimize(screen.constBits());
        benchmark::ClobberMemory();
    }
}

// The reduction alone: the content drawn at 2 brought to a handheld's screen height.
void BM_picture_reduce_1280x800(benchmark::State& state)
{
    QImage drawn(Form1::Window_size * 2, QImage::Format_RGB32);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            drawn.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) % 256));
    const QSize size = Scale_fill(Form1::Window_size, Screen_handheld, FillMode::Fill).size;
    for (auto _ : state) {
        const QImage shown = Picture_reduce(drawn, size);
        benchmark::DoNotOptimize(shown.constBits());
    }
}

// The sharp enlargement alone: the content at 1 brought to a handheld's screen height, the
// vector way where the processor has it and the plain way.
void picture_enlarge(benchmark::State& state, QSize screen, PictureEnlarge::Across way)
{
    PictureEnlarge::Bands_use(int(state.range(0)));
    QImage content(Form1::Window_size, QImage::Format_RGB32);
    for (int y = 0; y < content.height(); ++y)
        for (int x = 0; x < content.width(); ++x)
            content.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) % 256));
    const PictureEnlarge enlarge(
        Form1::Window_size, Scale_fill(Form1::Window_size, screen, FillMode::Fill).size);
    QImage shown(enlarge.to(), QImage::Format_RGB32);
    PictureEnlarge::Across_use(way);
    for (auto _ : state) {
        enlarge.part(content, shown, shown.rect());
        benchmark::DoNotOptimize(shown.constBits());
        benchmark::ClobberMemory();
    }
    PictureEnlarge::Across_use(PictureEnlarge::Across::Best);
    PictureEnlarge::Bands_use(PictureEnlarge::Bands_default);
}

void BM_picture_enlarge_1280x800(benchmark::State& state)
{
    picture_enlarge(state, Screen_handheld, PictureEnlarge::Across::Best);
}

void BM_picture_enlarge_1280x800_plain(benchmark::State& state)
{
    picture_enlarge(state, Screen_handheld, PictureEnlarge::Across::Plain);
}

void BM_picture_enlarge_1366x768(benchmark::State& state)
{
    picture_enlarge(state, Screen_laptop, PictureEnlarge::Across::Best);
}

BENCHMARK(BM_memcpy_stage_3x)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stage_change_3x)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_memcpy_screen_4k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stage_change_fullscreen_4k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_memcpy_screen_1280x800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stage_change_fill_1280x800)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stage_change_fill_1280x800_bands)
    ->DenseRange(1, 4)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_memcpy_screen_1366x768)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stage_change_fill_1366x768)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_stage_change_fill_1366x768_bands)
    ->DenseRange(1, 4)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_picture_reduce_1280x800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_picture_enlarge_1280x800)
    ->DenseRange(1, 4)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_picture_enlarge_1280x800_plain)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_picture_enlarge_1366x768)
    ->DenseRange(1, 4)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_character_fill_1280x800)->Unit(benchmark::kMicrosecond);

} // namespace

// SPDX-License-Identifier: MIT
// The stage commands on the bundled pictures, each picture shown once before it is timed, as
// a story shows the same backgrounds and characters again and again. Loading (lookup, reading,
// decoding) is included; the yardstick is BM_memcpy_frame, a memcpy of one 600 x 400 frame.

#include "player/Stage.h"
#include "state/Module1.h"
#include "toolkit/App.h"
#include "toolkit/Files.h"

#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

// The bundled story's img/ holds each picture kind the loader reads: back01 a bitmap, back02
// a GIF, back03 a JPEG; nibent01 and 02 8-bit bitmaps; characters as bitmap, GIF and icon.
struct Bundled {
    Bundled() { App_folder_set(QStringLiteral(NEMORI_DATA_DIR)); }
    ~Bundled() { App_folder_set(QString()); }
};

void BM_Back_show(benchmark::State& state)
{
    Bundled data;
    QWidget form;
    Stage stage(&form);
    const int n = int(state.range(0));
    stage.Back_show(n);
    for (auto _ : state) {
        stage.Back_show(n);
        benchmark::DoNotOptimize(stage.main->image().constBits());
        benchmark::ClobberMemory();
    }
}

void BM_Event_show(benchmark::State& state)
{
    Bundled data;
    QWidget form;
    Stage stage(&form);
    const int n = int(state.range(0)); // negative: over the background
    stage.Back_show(1);
    stage.Event_show(n);
    for (auto _ : state) {
        stage.Event_show(n);
        benchmark::DoNotOptimize(stage.main->image().constBits());
        benchmark::ClobberMemory();
    }
}

// ed01 a bitmap, oa02 (42) and ha01 (301) GIFs, mu01 (201) an icon, bel05 (105) mirrored.
const std::vector<std::int16_t> Characters = {1, 42, 301, 201, 105};

void BM_Chara_put(benchmark::State& state)
{
    Bundled data;
    QWidget form;
    Stage stage(&form);
    const int id = int(state.range(0));
    stage.Back_show(1);
    stage.Chara_load(Characters);
    stage.Chara_put(6, id);
    for (auto _ : state) {
        stage.Chara_put(6, id);
        benchmark::DoNotOptimize(stage.main->image().constBits());
        benchmark::ClobberMemory();
    }
}

// A character list line naming five pictures the story has shown before.
void BM_Chara_load(benchmark::State& state)
{
    Bundled data;
    QWidget form;
    Stage stage(&form);
    stage.Chara_load(Characters);
    for (auto _ : state) {
        stage.Chara_load(Characters);
        benchmark::DoNotOptimize(stage.chara[0].image.constBits());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_Back_show)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Event_show)->Arg(1)->Arg(2)->Arg(-1)->Arg(-2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Chara_put)
    ->Arg(1)
    ->Arg(42)
    ->Arg(301)
    ->Arg(201)
    ->Arg(-105)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Chara_load)->Unit(benchmark::kMicrosecond);

} // namespace

// SPDX-License-Identifier: MIT
// Exporting the bundled story to translation files, against checking the same story: both read
// every chapter with the player's reader; the export also merges and writes seven files.

#include "checker/Checker.h"
#include "checker/PoExport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A game folder holding a copy of the bundled story's chapters (and its pictures and sounds, for
// the check to load).
struct Story {
    QTemporaryDir dir;
    Story()
    {
        for (const char* folder : {"dat", "img", "snd"}) {
            const QDir from(QStringLiteral(NEMORI_DATA_DIR "/") + QLatin1String(folder));
            QDir(dir.path()).mkpath(QLatin1String(folder));
            for (const QString& name : from.entryList(QDir::Files))
                QFile::copy(from.filePath(name),
                    dir.path() + QLatin1Char('/') + QLatin1String(folder) + QLatin1Char('/')
                        + name);
        }
    }
};

Story& story()
{
    static Story s;
    return s;
}

void BM_po_export_story(benchmark::State& state)
{
    Story& s = story();
    for (auto _ : state) {
        // The first export writes the files, every later one merges over them: the usual case.
        const ExportResult result = Po_export(s.dir.path(), QStringLiteral("en"));
        if (result.status != 0)
            state.SkipWithError("export failed");
        benchmark::DoNotOptimize(result.output.size());
    }
}
BENCHMARK(BM_po_export_story)->Unit(benchmark::kMillisecond);

void BM_po_check_story_baseline(benchmark::State& state)
{
    Story& s = story();
    CheckOptions options;
    options.quiet = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(Check_folder(s.dir.path(), options).status);
}
BENCHMARK(BM_po_check_story_baseline)->Unit(benchmark::kMillisecond);

} // namespace

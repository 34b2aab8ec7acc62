// SPDX-License-Identifier: MIT
// Exporting the bundled story to translation files, against checking the same story: both read
// every chapter with the player's reader; the export also merges and writes seven files. And
// checking the translation of a 10 MB chapter, laid out message by message, against checking
// the chapter itself.

#include "checker/Checker.h"
#include "checker/PoExport.h"
#include "checker/TranslationCheck.h"
#include "toolkit/Files.h"
#include "toolkit/Po.h"
#include "toolkit/Text.h"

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

// A game whose chapter 0 is 10 MB of distinct messages, with an English translation of each.
struct Big {
    QTemporaryDir dir;
    Big()
    {
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        QByteArray bytes;
        for (int i = 0; bytes.size() < (qsizetype(10) << 20); ++i) {
            const QString line = i % 8 == 0 ? QStringLiteral("E")
                : i % 3 == 0
                ? QStringLiteral(
                    "8,1,トワ,第%1の話です。森の鐘が鳴ったものです。,丘の上の大きな木に、"
                    "つるしてあるんですよ。")
                      .arg(i)
                : QStringLiteral(
                    "9,0,,その夜、＠はなかなか寝つけなかった。%1,窓の外には、まるい月が"
                    "かかっている。")
                      .arg(i);
            bytes += Cp932_encode(line).value_or(QByteArray()) + "\r\n";
        }
        const auto write = [&](const QString& name, const QByteArray& b) {
            QFile f(dir.path() + QLatin1Char('/') + name);
            if (f.open(QIODevice::WriteOnly))
                f.write(b);
        };
        write(QStringLiteral("dat/n00"), bytes);
        for (int n = 1; n <= 5; ++n)
            write(QStringLiteral("dat/n0%1").arg(n), QByteArray());
        Po_export(dir.path(), QStringLiteral("en"));
        const QString po_path = dir.path() + QStringLiteral("/tl/en/n00.po");
        PoFile po = Po_read(File_native(po_path), QStringLiteral("n00.po"));
        // Half of them fill most of a line, half are short, as a translation's lines are.
        int k = 0;
        for (PoEntry& e : po.entries) {
            if (e.is_header())
                continue;
            if (e.context == QLatin1String("speaker")) {
                e.str = QStringLiteral("Towa");
                continue;
            }
            const QString hero = e.id.contains(QChar(0xFF20)) ? QStringLiteral(", ＠") : QString();
            e.str = ++k % 2
                ? QStringLiteral("Message %1: the forest bell used to ring every evening "
                                 "here.\nIt hangs in the big tree on the hill%2.")
                      .arg(k)
                      .arg(hero)
                : QStringLiteral("Message %1: the bell rang.\nIt hangs in a tree%2.")
                      .arg(k)
                      .arg(hero);
        }
        write(QStringLiteral("tl/en/n00.po"), Po_write(po.entries));
    }
};

Big& big()
{
    static Big b;
    return b;
}

void BM_po_check_translation_10mb(benchmark::State& state)
{
    Big& b = big();
    const AppFolderGuard folder(b.dir.path());
    for (auto _ : state) {
        CheckResult result;
        Check_translation(
            QStringLiteral("en"), true, result, [](std::vector<CheckFinding>) {},
            [](const QString&) {});
        if (result.warnings != 0 || result.errors != 0)
            state.SkipWithError("the translation does not check clean");
    }
}
BENCHMARK(BM_po_check_translation_10mb)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_po_check_10mb_script_baseline(benchmark::State& state)
{
    Big& b = big();
    CheckOptions options;
    options.quiet = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(Check_folder(b.dir.path(), options).status);
}
BENCHMARK(BM_po_check_10mb_script_baseline)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

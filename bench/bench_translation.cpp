// SPDX-License-Identifier: MIT
// Loading a chapter's translation, which opening the chapter adds to its cost: the bundled
// story's longest chapter (dat/n01 and tl/en/n01.po), and a chapter of 5,000 distinct messages
// with a translation of each. The yardstick is reading and parsing the chapter's every line, as
// the checker does.

#include "player/GameData.h"
#include "player/Script.h"
#include "player/Translatable.h"
#include "player/Translation.h"
#include "toolkit/App.h"
#include "toolkit/ChapterFile.h"
#include "toolkit/Po.h"
#include "toolkit/Text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The number is also written out in the names dat/n09 and tl/en/n09.po and in the entries'
// references, so a change here must be made there too.
constexpr int Large_chapter = 9; // no chapter of the story's: the generated one
constexpr int Large_messages = 5000;

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A game folder with the bundled story's dat/ and tl/en/, and the large chapter with its
// translation.
struct Translated {
    QTemporaryDir dir;
    Translated()
    {
        for (const char* folder : {"dat", "tl/en"}) {
            const QDir from(QStringLiteral(NEMORI_DATA_DIR "/") + QLatin1String(folder));
            const QString to = dir.path() + QLatin1Char('/') + QLatin1String(folder);
            // QFile::copy makes no folders, and tl/en is two levels deep, so mkpath has to come
            // first.
            QDir().mkpath(to);
            for (const QString& name : from.entryList(QDir::Files))
                QFile::copy(from.filePath(name), to + QLatin1Char('/') + name);
        }
        QByteArray chapter;
        // The first entry keeps its id empty, which makes it the PO header; its text declares the
        // charset.
        std::vector<PoEntry> entries(1);
        entries[0].str = QStringLiteral("Content-Type: text/plain; charset=UTF-8\n");
        for (int i = 0; i < Large_messages; ++i) {
            // Every third message has no speaker: i = 0 gives the line "8,1,,…その0" and i = 1 gives
            // "8,1,ミナ,…その1". The index at the end keeps the texts distinct.
            const QString name = i % 3 ? QStringLiteral("ミナ") : QString();
            const QString text
                = QStringLiteral("森を抜けると、小さな村の灯りが見えてきた。その%1").arg(i);
            chapter += *Cp932_encode(QStringLiteral("8,1,%1,%2\r\n").arg(name, text));
            PoEntry entry;
            // The speaker's name is the entry's context; a line without a speaker gets no context
            // at all.
            entry.context = name;
            entry.has_context = !name.isEmpty();
            entry.id = text;
            entry.str = QStringLiteral(
                "Out of the forest, the lights of a small village came into view (%1).")
                            .arg(i);
            // The chapter has one message a line, so message i stands on line i + 1.
            entry.references << QStringLiteral("dat/n09:%1").arg(i + 1);
            entries.push_back(entry);
        }
        write(dir.path() + QStringLiteral("/dat/n09"), chapter);
        write(dir.path() + QStringLiteral("/tl/en/n09.po"), Po_write(entries));
        App_folder_set(dir.path());
    }
};

// Built on the first call and kept until the program ends, so the benchmarks share one folder and
// the temporary files outlive every run.
Translated& translated()
{
    static Translated t;
    return t;
}

void chapter_read(benchmark::State& state, int chapter)
{
    // Called before the loop, so that building the folder is not timed.
    translated();
    for (auto _ : state) {
        ChapterFile file;
        QString shown, problem;
        if (!Chapter_file_open(file, chapter, &shown, &problem))
            state.SkipWithError("the chapter did not open");
        int messages = 0;
        // The comparison adds 1 for a message line and 0 for any other.
        while (!file.at_end())
            messages += Line_parse(file.read_line()).op == Op::Message_wait;
        benchmark::DoNotOptimize(messages);
    }
}

void translation_load(benchmark::State& state, int chapter)
{
    translated();
    for (auto _ : state) {
        // A fresh list each pass, so problems do not pile up from one pass to the next.
        QStringList problems;
        const TranslationTable table
            = Translation_po_read(QStringLiteral("en"), Translation_file(chapter), &problems);
        // An empty table or a single reported problem marks the run as an error, so a partial load
        // does not pass for a fast one.
        if (table.size() == 0 || !problems.isEmpty())
            state.SkipWithError("the translation did not load");
        benchmark::DoNotOptimize(table.size());
    }
}

void BM_tl_story_chapter_read_baseline(benchmark::State& state)
{
    chapter_read(state, 1);
}
BENCHMARK(BM_tl_story_chapter_read_baseline)->Unit(benchmark::kMillisecond);

void BM_tl_story_chapter_load(benchmark::State& state)
{
    translation_load(state, 1);
}
BENCHMARK(BM_tl_story_chapter_load)->Unit(benchmark::kMillisecond);

void BM_tl_large_chapter_read_baseline(benchmark::State& state)
{
    // Reads the same generated chapter whose translation BM_tl_large_chapter_load loads, so the
    // two times compare directly.
    chapter_read(state, Large_chapter);
}
BENCHMARK(BM_tl_large_chapter_read_baseline)->Unit(benchmark::kMillisecond);

void BM_tl_large_chapter_load(benchmark::State& state)
{
    translation_load(state, Large_chapter);
}
BENCHMARK(BM_tl_large_chapter_load)->Unit(benchmark::kMillisecond);

} // namespace

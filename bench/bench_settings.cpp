// SPDX-License-Identifier: MIT
// The settings window made and shown, every page laid out, against a bare dialog of a dozen
// controls in the same run: what F1 costs the reader before the window is there. And which
// installed fonts have every character of the bundled story (the Look page's fonts, worked out
// in the background), from fontconfig's charsets, against asking Qt's font metrics character by
// character, the way without them.

#include "comforts/BoxLookChoice.h"
#include "screens/SettingsWindow.h"
#include "toolkit/App.h"
#include "toolkit/Fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

// A store of its own: the window reads it, and the reader's must not be touched.
struct Store_apart {
    Store_apart() { qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit()); }
    QTemporaryDir dir;
};

void BM_bare_dialog_open(benchmark::State& state)
{
    for (auto _ : state) {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        for (int i = 0; i < 4; ++i) {
            layout->addWidget(new QLabel(QStringLiteral("a choice"), &dialog));
            layout->addWidget(new QCheckBox(QStringLiteral("on"), &dialog));
            auto* list = new QComboBox(&dialog);
            list->addItems({QStringLiteral("one"), QStringLiteral("two")});
            layout->addWidget(list);
        }
        dialog.show();
        dialog.grab(); // laid out and painted once
    }
}

void BM_settings_window_open(benchmark::State& state)
{
    const Store_apart store;
    for (auto _ : state) {
        SettingsWindow window(nullptr);
        window.show();
        window.grab();
    }
}

// The bundled story, in `language` ("": the original).
std::vector<char32_t> story_characters(const QString& language)
{
    App_folder_set(QStringLiteral(NEMORI_DATA_DIR));
    return Story_characters(language, QStringLiteral("ラドヴィーク"));
}

void BM_story_characters(benchmark::State& state, const char* language)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(story_characters(QString::fromLatin1(language)).size());
}

// Every installed font's charset listed, and the families that have all of the story's.
void BM_fonts_covering(benchmark::State& state)
{
    const std::vector<char32_t> chars = story_characters(QString());
    for (auto _ : state)
        benchmark::DoNotOptimize(Fonts_covering(Font_faces(), chars).size());
    state.counters["faces"] = double(Font_faces().size());
}

// The same answer from Qt alone: each family asked for each character.
void BM_fonts_covering_in_font(benchmark::State& state)
{
    const std::vector<char32_t> chars = story_characters(QString());
    for (auto _ : state) {
        int found = 0;
        for (const QString& family : QFontDatabase::families()) {
            QFont font(family);
            font.setPixelSize(16);
            const QFontMetrics metrics(font);
            bool all = true;
            for (const char32_t c : chars)
                if (!metrics.inFontUcs4(c)) {
                    all = false;
                    break;
                }
            found += all;
        }
        benchmark::DoNotOptimize(found);
    }
}

BENCHMARK_CAPTURE(BM_story_characters, original, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_story_characters, english, "en")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fonts_covering)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fonts_covering_in_font)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_bare_dialog_open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_settings_window_open)->Unit(benchmark::kMillisecond);

} // namespace

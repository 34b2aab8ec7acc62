// SPDX-License-Identifier: MIT
// Checkpoints at the last message of a 10,000-line chapter: a save (the place, the lines around
// it, the stage's picture as PNG, the file written and synced), a load (the slot read, the
// chapter searched and the stage rebuilt at the place in a game window), and the load panel
// opened on a page of twelve with 120 slots stored. The yardsticks: writing the same file with
// its picture already made, and reading and parsing the chapter, which a load cannot do without.

#include "comforts/Checkpoint.h"
#include "comforts/Comforts.h"
#include "comforts/SavePanel.h"
#include "comforts/Saves.h"
#include "player/Form1.h"
#include "player/Script.h"
#include "state/Module1.h"
#include "toolkit/App.h"
#include "toolkit/ChapterFile.h"
#include "toolkit/ClickLabel.h"
#include "toolkit/Clock.h"
#include "toolkit/Sound.h"
#include "toolkit/Text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Lines = 10000;

class NoSound final : public Sound {
public:
    std::optional<int> play(const QByteArray&, QString*) override { return 0; }
    void stop() override { }
};

// A game folder with one chapter of scenes and messages beside the bundled pictures, and a data
// folder of its own for the slots.
struct Folder {
    QTemporaryDir dir, data;
    int last_message = 0;
    Folder()
    {
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        QDir(dir.path()).mkpath(QStringLiteral("img"));
        const QDir img(QStringLiteral(NEMORI_DATA_DIR "/img"));
        for (const QString& name : img.entryList(QDir::Files))
            QFile::copy(img.filePath(name), dir.path() + QStringLiteral("/img/") + name);
        QByteArray bytes;
        for (int i = 0; i < Lines; ++i) {
            QString line;
            const int at = i % 50;
            if (at == 0)
                line = QStringLiteral("3,%1").arg(i / 50 % 3 + 1);
            else if (at == 1)
                line = QStringLiteral("B,1,42,301,201");
            else if (at == 2 || at == 3 || at == 17)
                line = QStringLiteral("%1,%2").arg(5 + i % 3).arg(i % 2 ? 42 : 301);
            else if (at == 20)
                line = QStringLiteral("4,%1").arg(i / 50 % 2 ? -1 : 2);
            else if (at == 24)
                line = QStringLiteral("4,0");
            else
                line
                    = QStringLiteral("8,%1,ミナ,はじめまして、＠といいます。,%2").arg(i % 4).arg(i);
            if (line.startsWith(u'8'))
                last_message = i + 1;
            bytes += Cp932_encode(line).value_or(QByteArray()) + "\r\n";
        }
        QFile f(dir.path() + QStringLiteral("/dat/n01"));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        App_folder_set(dir.path());
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    }
    ~Folder() { App_folder_set(QString()); }
};

Folder& folder()
{
    static Folder f;
    return f;
}

// A game window at the chapter's last message, read there without time.
struct AtPlace {
    RealClock clock;
    NoSound sound;
    Services services{clock, sound};
    std::optional<Form1> form;
    Comforts* comforts = nullptr;
    QByteArray digest;
    AtPlace()
    {
        Folder& f = folder();
        Game_state = GameState{};
        Game_state.Chapter_no = 1;
        Game_state.Message_speed = 3;
        Game_state.Sound_use = 0;
        Game_state.Chara_nm = QStringLiteral("ソラ");
        QFile file(f.dir.path() + QStringLiteral("/dat/n01"));
        if (file.open(QIODevice::ReadOnly))
            digest = ChapterFile::Digest(file.readAll());
        form.emplace(services);
        form->tm_Start.set_enabled(false);
        comforts = &Comforts_attach(*form);
        comforts->saves.set_place(f.last_message, digest);
        form->Chapter_open(1);
    }
};

void BM_save_write_baseline(benchmark::State& state)
{
    AtPlace at;
    QString problem;
    const std::optional<Checkpoint> point = at.comforts->saves.here(&problem);
    if (!point) {
        state.SkipWithError(qPrintable(problem));
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Slot_write({1, 1}, *point));
}

void BM_save(benchmark::State& state)
{
    AtPlace at;
    for (auto _ : state) {
        QString problem;
        const std::optional<Checkpoint> point = at.comforts->saves.here(&problem);
        if (!point || !Slot_write({1, 1}, *point)) {
            state.SkipWithError("no save");
            return;
        }
    }
}

void BM_load_read_baseline(benchmark::State& state)
{
    Folder& f = folder();
    const QByteArray path = QFile::encodeName(f.dir.path() + QStringLiteral("/dat/n01"));
    for (auto _ : state) {
        ChapterFile file;
        if (!file.open(path)) {
            state.SkipWithError("cannot read the chapter");
            return;
        }
        while (!file.at_end())
            benchmark::DoNotOptimize(Line_parse(file.read_line()).op);
    }
}

void BM_load(benchmark::State& state)
{
    AtPlace at; // every picture shown once
    QString problem;
    const std::optional<Checkpoint> point = at.comforts->saves.here(&problem);
    if (!point || !Slot_write(Slot::quick(), *point)) {
        state.SkipWithError("no save");
        return;
    }
    for (auto _ : state) {
        const SlotRead read = Slot_read(Slot::quick());
        const std::optional<CheckpointOffer> offer
            = read.point ? Checkpoint_prepare(*read.point) : std::nullopt;
        if (!offer) {
            state.SkipWithError("cannot load");
            return;
        }
        Game_state.Message_speed = 3;
        at.comforts->saves.set_place(offer->found.line, offer->digest);
        at.form->Chapter_open(1);
        if (at.form->message.lbl_Next->isHidden()) {
            state.SkipWithError("not at the place");
            return;
        }
    }
}

void BM_load_panel_120_slots(benchmark::State& state)
{
    AtPlace at;
    QString problem;
    std::optional<Checkpoint> point = at.comforts->saves.here(&problem);
    if (!point) {
        state.SkipWithError(qPrintable(problem));
        return;
    }
    for (int page = 1; page <= Slot_pages; ++page)
        for (int place = 1; place <= Slots_per_page; ++place) {
            point->note = QStringLiteral("page %1, slot %2").arg(page).arg(place);
            Slot_write({page, place}, *point);
        }
    for (auto _ : state) {
        SavePanel panel(PanelMode::Load, std::nullopt, nullptr);
        panel.page_show(1);
        benchmark::DoNotOptimize(panel.grab().cacheKey()); // drawn, as it shows
    }
}

BENCHMARK(BM_save_write_baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_load_read_baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_load)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_load_panel_120_slots)->Unit(benchmark::kMillisecond);

} // namespace

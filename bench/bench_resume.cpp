// SPDX-License-Identifier: MIT
// Resuming a chapter at its last message, and stepping back from there: the game window runs
// every line before it in the timeless pace (the bundled pictures, each shown before it is
// timed), draws the stage there, then reads that message at the fastest speed. Two chapters:
// 10,000 lines, and 300,000 lines (18 MB) for what a long chapter costs in time and memory. The
// yardstick is reading and parsing the same file, which the rebuild cannot do without. Each
// case gives peak_MB, the peak resident memory its runs add to what the process held before
// them (the game window made, its pictures shown): run a case alone (--benchmark_filter) for
// that figure, as the memory an earlier case freed may still be the process's.

#include "comforts/Comforts.h"
#include "comforts/Resume.h"
#include "comforts/ResumePoint.h"
#include "player/Form1.h"
#include "player/Script.h"
#include "state/Module1.h"
#include "toolkit/App.h"
#include "toolkit/ChapterFile.h"
#include "toolkit/ClickLabel.h"
#include "toolkit/Clock.h"
#include "toolkit/Sound.h"
#include "toolkit/Text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int Lines = 10000;
constexpr int Lines_large = 300000;

// A story's mix: a scene every 50 lines (a background, a character list, characters put), an
// event picture now and then, sounds and waits, and messages between them, most with a wait.
QByteArray generated_chapter(int lines, int* last_message)
{
    const QStringList texts = {QStringLiteral("森を抜けると、小さな村の灯りが見えてきた。"),
        QStringLiteral("ミナは、村のいちばん奥の家の戸をたたいた。"),
        QStringLiteral("おやまあ、こんな寒い晩に。"),
        QStringLiteral("はじめまして、＠といいます。")};
    const int ids[] = {1, 42, 301, 201, -105};
    QByteArray bytes;
    for (int i = 0; i < lines; ++i) {
        QString line;
        const int at = i % 50;
        if (at == 0)
            line = QStringLiteral("3,%1").arg(i / 50 % 3 + 1);
        else if (at == 1)
            line = QStringLiteral("B,1,42,301,201,105");
        else if (at == 2 || at == 3 || at == 17 || at == 31)
            line = QStringLiteral("%1,%2").arg(5 + i % 3).arg(ids[i % 5]);
        else if (at == 20)
            line = QStringLiteral("4,%1").arg(i / 50 % 2 ? -1 : 2);
        else if (at == 24)
            line = QStringLiteral("4,0");
        else if (at == 10)
            line = QStringLiteral("1,door.wav");
        else if (at == 11)
            line = QStringLiteral("0,2");
        else if (i % 7 == 0)
            line = QStringLiteral("9,1,トワ,%1").arg(texts[i % 4]);
        else
            line = QStringLiteral("8,%1,ミナ,%2,%3")
                       .arg(i % 4)
                       .arg(texts[i % 4], texts[(i + 1) % 4]);
        if (line.startsWith(u'8'))
            *last_message = i + 1;
        bytes += Cp932_encode(line).value_or(QByteArray()) + "\r\n";
    }
    return bytes;
}

class NoSound final : public Sound {
public:
    std::optional<int> play(const QByteArray&, QString*) override { return 0; }
    void stop() override { }
};

// A game folder: the generated chapters 1 and 2 beside a copy of the bundled pictures, dated
// an hour back as installed data is (the picture cache keeps no file changed a moment ago).
struct Folder {
    QTemporaryDir dir;
    QByteArray path[2];
    int last_message[2] = {0, 0};
    Folder()
    {
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        QDir(dir.path()).mkpath(QStringLiteral("img"));
        const QDir img(QStringLiteral(NEMORI_DATA_DIR "/img"));
        const QDateTime past = QDateTime::currentDateTimeUtc().addSecs(-3600);
        for (const QString& name : img.entryList(QDir::Files)) {
            QFile copy(dir.path() + QStringLiteral("/img/") + name);
            QFile::copy(img.filePath(name), copy.fileName());
            if (copy.open(QIODevice::ReadWrite))
                copy.setFileTime(past, QFileDevice::FileModificationTime);
        }
        for (int i = 0; i < 2; ++i) {
            path[i] = QFile::encodeName(dir.path() + QStringLiteral("/dat/n0%1").arg(i + 1));
            QFile f(QFile::decodeName(path[i]));
            if (f.open(QIODevice::WriteOnly))
                f.write(generated_chapter(i == 0 ? Lines : Lines_large, &last_message[i]));
        }
        App_folder_set(dir.path());
    }
    ~Folder() { App_folder_set(QString()); }
};

Folder& folder()
{
    static Folder f;
    return f;
}

// A field of /proc/self/status, in kB.
long status_kb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return 0;
}

// Peak resident memory from here on, over what the process holds now.
struct PeakFromHere {
    long base_kb;
    PeakFromHere()
    {
        std::FILE* f = std::fopen("/proc/self/clear_refs", "w"); // starts VmHWM anew
        if (f) {
            std::fputs("5", f);
            std::fclose(f);
        }
        base_kb = status_kb("VmRSS:");
    }
    double added_mb() const { return double(status_kb("VmHWM:") - base_kb) / 1024.0; }
};

ResumePoint point_of(int chapter)
{
    const Folder& f = folder();
    const int i = chapter - 1;
    return {std::int16_t(chapter), f.last_message[i], 0,
        File_stamp(f.path[i]).value_or(FileStamp{}), QStringLiteral("ソラ")};
}

void resume_rebuild(benchmark::State& state, int chapter)
{
    RealClock clock;
    NoSound sound;
    Services services{clock, sound};
    Resume_prepare(point_of(1));
    Game_state.Message_speed = 3;
    Game_state.Sound_use = 0;
    Form1 form(services);
    form.tm_Start.set_enabled(false); // the chapter is opened below, not by the window's timer
    Resume& resume = Comforts_attach(form).resume;
    resume.set_point(point_of(1));
    form.Chapter_open(1); // every picture shown once
    const ResumePoint point = point_of(chapter);
    Resume_prepare(point);
    Game_state.Message_speed = 3;
    Game_state.Sound_use = 0;
    const PeakFromHere peak;
    for (auto _ : state) {
        resume.set_point(point);
        form.Chapter_open(chapter);
        if (form.message.lbl_Next->isHidden()) {
            state.SkipWithError("not at the last message");
            return;
        }
        benchmark::DoNotOptimize(form.stage.main->image().constBits());
    }
    state.counters["peak_MB"] = peak.added_mb();
}

void resume_read_baseline(benchmark::State& state, int chapter)
{
    Folder& f = folder();
    const PeakFromHere peak;
    for (auto _ : state) {
        ChapterFile file;
        if (!file.open(f.path[chapter - 1])) {
            state.SkipWithError("cannot read the chapter");
            return;
        }
        while (!file.at_end()) {
            const ScriptLine line = Line_parse(file.read_line());
            benchmark::DoNotOptimize(line.op);
        }
    }
    state.counters["peak_MB"] = peak.added_mb();
}

void BM_resume_read_baseline(benchmark::State& state)
{
    resume_read_baseline(state, 1);
}

void BM_resume_rebuild(benchmark::State& state)
{
    resume_rebuild(state, 1);
}

void BM_resume_read_baseline_large(benchmark::State& state)
{
    resume_read_baseline(state, 2);
}

void BM_resume_rebuild_large(benchmark::State& state)
{
    resume_rebuild(state, 2);
}

// A rollback step in the same chapter: Backspace at a message near its end reopens the game
// window at the message before, the stage rebuilt there, and that message drawn at the fastest
// speed. Each step goes one message further back; the window was resumed at the chapter's last
// message, its backlog laid out.
void BM_resume_rollback_step(benchmark::State& state)
{
    RealClock clock;
    NoSound sound;
    Services services{clock, sound};
    const ResumePoint point = point_of(1);
    Resume_prepare(point);
    Game_state.Message_speed = 3;
    Game_state.Sound_use = 0;
    Form1 form(services);
    form.tm_Start.set_enabled(false);
    Comforts& comforts = Comforts_attach(form);
    comforts.resume.set_point(point);
    form.Chapter_open(1);
    comforts.backlog.history();
    const PeakFromHere peak;
    for (auto _ : state) {
        if (!comforts.rollback.step_back() || form.message.lbl_Next->isHidden()) {
            state.SkipWithError("no message to step back to");
            return;
        }
        benchmark::DoNotOptimize(form.stage.main->image().constBits());
    }
    state.counters["peak_MB"] = peak.added_mb();
}

BENCHMARK(BM_resume_read_baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_resume_rebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_resume_rollback_step)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_resume_read_baseline_large)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_resume_rebuild_large)->Unit(benchmark::kMillisecond);

} // namespace

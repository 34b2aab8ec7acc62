// SPDX-License-Identifier: MIT
// Resuming a chapter of 10,000 lines at its last message: the game window rebuilds the stage by
// running every line before it without time (the bundled pictures, each shown before it is
// timed), then reads that message at the fastest speed. The yardstick is reading and parsing
// the same file, which the rebuild cannot do without.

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

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Lines = 10000;

// A story's mix: a scene every 50 lines (a background, a character list, characters put), an
// event picture now and then, sounds and waits, and messages between them, most with a wait.
QByteArray generated_chapter(int* last_message)
{
    const QStringList texts = {QStringLiteral("森を抜けると、小さな村の灯りが見えてきた。"),
        QStringLiteral("ミナは、村のいちばん奥の家の戸をたたいた。"),
        QStringLiteral("おやまあ、こんな寒い晩に。"),
        QStringLiteral("はじめまして、＠といいます。")};
    const int ids[] = {1, 42, 301, 201, -105};
    QByteArray bytes;
    for (int i = 0; i < Lines; ++i) {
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

// A game folder: the generated chapter 1 beside a copy of the bundled pictures.
struct Folder {
    QTemporaryDir dir;
    QByteArray path;
    int last_message = 0;
    Folder()
    {
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        QDir(dir.path()).mkpath(QStringLiteral("img"));
        const QDir img(QStringLiteral(NEMORI_DATA_DIR "/img"));
        for (const QString& name : img.entryList(QDir::Files))
            QFile::copy(img.filePath(name), dir.path() + QStringLiteral("/img/") + name);
        path = QFile::encodeName(dir.path() + QStringLiteral("/dat/n01"));
        QFile f(QFile::decodeName(path));
        if (f.open(QIODevice::WriteOnly))
            f.write(generated_chapter(&last_message));
        App_folder_set(dir.path());
    }
    ~Folder() { App_folder_set(QString()); }
};

Folder& folder()
{
    static Folder f;
    return f;
}

void BM_resume_rebuild(benchmark::State& state)
{
    Folder& f = folder();
    RealClock clock;
    NoSound sound;
    Services services{clock, sound};
    const ResumePoint point{
        1, f.last_message, 0, File_stamp(f.path).value_or(FileStamp{}), QStringLiteral("ソラ")};
    Resume_prepare(point);
    Game_state.Message_speed = 3;
    Game_state.Sound_use = 0;
    Form1 form(services);
    Resume& resume = Comforts_attach(form).resume;
    resume.set_point(point);
    form.Chapter_open(1); // every picture shown once
    for (auto _ : state) {
        resume.set_point(point);
        form.Chapter_open(1);
        if (form.message.lbl_Next->isHidden()) {
            state.SkipWithError("not at the last message");
            return;
        }
        benchmark::DoNotOptimize(form.stage.main->image().constBits());
    }
}

void BM_resume_read_baseline(benchmark::State& state)
{
    Folder& f = folder();
    for (auto _ : state) {
        ChapterFile file;
        if (!file.open(f.path)) {
            state.SkipWithError("cannot read the chapter");
            return;
        }
        while (!file.at_end()) {
            const ScriptLine line = Line_parse(file.read_line());
            benchmark::DoNotOptimize(line.op);
        }
    }
}

BENCHMARK(BM_resume_read_baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_resume_rebuild)->Unit(benchmark::kMillisecond);

} // namespace

// SPDX-License-Identifier: MIT
// Reading a 10 MB chapter as the player does, line by line into parsed commands, against
// decoding the same bytes to UTF-16 in one call.

#include "player/Script.h"
#include "toolkit/ChapterFile.h"
#include "toolkit/Text.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Lines as the story's own chapters mix them: mostly messages, pictures between them.
QByteArray generated_chapter(qsizetype size)
{
    const QStringList texts = {QStringLiteral("森を抜けると、小さな村の灯りが見えてきた。"),
        QStringLiteral("ミナは、村のいちばん奥の家の戸をたたいた。"),
        QStringLiteral("おやまあ、こんな寒い晩に。"),
        QStringLiteral("さあさあ、早くお入りなさい。"),
        QStringLiteral("はじめまして、＠といいます。"), QStringLiteral("Thank you, ＠ (2 cups)")};
    QByteArray bytes;
    // The loop below stops at the first line that reaches size, so the result can run over by part
    // of one line; the extra 256 bytes hold it without a reallocation.
    bytes.reserve(size + 256);
    for (int i = 0; bytes.size() < size; ++i) {
        QString line;
        switch (i % 10) {
        case 0:
            line = QStringLiteral("3,%1").arg(i % 3 + 1);
            break;
        case 1:
            line = QStringLiteral("B,1,42,301,201");
            break;
        case 2:
            line = QStringLiteral("%1,%2").arg(5 + i % 3).arg(i % 2 ? 42 : -105);
            break;
        case 3:
            line = QStringLiteral("2,door.wav");
            break;
        case 4:
            line = QStringLiteral("9,0,,%1,%2").arg(texts[i % 6], texts[(i + 1) % 6]);
            break;
        default:
            // Cases 5 to 9, half of the lines. At i = 6 the line is 8,2,トワ, then the first and
            // fourth texts.
            line = QStringLiteral("8,%1,トワ,%2,%3")
                       .arg(i % 4)
                       .arg(texts[i % 6], texts[(i + 3) % 6]);
        }
        // A line that cannot be encoded is left empty but still adds its two end bytes, so the
        // loop comes to an end.
        bytes += Cp932_encode(line).value_or(QByteArray()) + "\r\n";
    }
    return bytes;
}

struct Chapter {
    // Declared first, so the folder exists before path is formed and is removed, with the file in
    // it, after the other members are gone.
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
    Chapter()
    {
        bytes = generated_chapter(qsizetype(10) << 20);
        path = dir.path() + QStringLiteral("/n01");
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
};

Chapter& chapter()
{
    // Built on the first call and shared by both benchmarks, which call this ahead of their timed
    // loops so that generating the chapter is not measured.
    static Chapter c;
    return c;
}

void BM_chapter_read(benchmark::State& state)
{
    Chapter& c = chapter();
    const QByteArray path = QFile::encodeName(c.path);
    for (auto _ : state) {
        ChapterFile file;
        if (!file.open(path)) {
            state.SkipWithError("cannot read the chapter");
            return;
        }
        while (!file.at_end()) {
            const ScriptLine line = Line_parse(file.read_line());
            benchmark::DoNotOptimize(line.op);
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * c.bytes.size());
}

void BM_chapter_decode_one_call(benchmark::State& state)
{
    Chapter& c = chapter();
    for (auto _ : state) {
        QStringDecoder decoder("windows-31j", QStringDecoder::Flag::Stateless);
        // The call only returns a proxy; its conversion to QString does the decoding, so the type
        // must stay QString rather than auto.
        const QString text = decoder(c.bytes);
        benchmark::DoNotOptimize(text.constData());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * c.bytes.size());
}

BENCHMARK(BM_chapter_decode_one_call)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_chapter_read)->Unit(benchmark::kMillisecond);

} // namespace

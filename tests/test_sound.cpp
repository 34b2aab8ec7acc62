// SPDX-License-Identifier: MIT
// The mixer behind the sound commands, on SDL's silent driver.

#include "toolkit/Sound.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// A mono 16-bit PCM WAV of `ms` milliseconds of a quiet tone.
QByteArray wav(int ms, int rate = 22050)
{
    const int frames = rate * ms / 1000;
    QByteArray data(frames * 2, '\0');
    for (int i = 0; i < frames; ++i)
        qToLittleEndian<qint16>(qint16((i % 50) * 40), data.data() + 2 * i);
    QByteArray out("RIFF");
    auto u32 = [&](quint32 v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); };
    auto u16 = [&](quint16 v) { char b[2]; qToLittleEndian(v, b); out.append(b, 2); };
    u32(36 + quint32(data.size()));
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(quint32(rate));
    u32(quint32(rate * 2));
    u16(2);
    u16(16);
    out += "data";
    u32(quint32(data.size()));
    return out + data;
}

QByteArray write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QByteArray path = QFile::encodeName(dir.path()) + '/' + name;
    QFile f(QFile::decodeName(path));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

}  // namespace

class Test_sound : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plays_and_tells_its_length();
    void bad_files_are_refused_with_a_reason();
};

void Test_sound::plays_and_tells_its_length()
{
    QTemporaryDir dir;
    MixerSound sound;
    for (const int ms : {250, 1200}) {
        QString problem;
        const std::optional<int> length = sound.play(write(dir, "tone.wav", wav(ms)), &problem);
        QVERIFY2(length.has_value(), qPrintable(problem));
        QVERIFY2(std::abs(*length - ms) <= 2, qPrintable(QString::number(*length)));
    }
    sound.stop();
}

void Test_sound::bad_files_are_refused_with_a_reason()
{
    QTemporaryDir dir;
    MixerSound sound;
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty.wav", QByteArray()},
        {"text.wav", QByteArray("not a sound at all")},
        {"cut.wav", wav(500).left(30)},
    };
    for (const auto& [name, bytes] : cases) {
        QString problem;
        QVERIFY(!sound.play(write(dir, name, bytes), &problem).has_value());
        QVERIFY(!problem.isEmpty());
    }
    QString problem;
    QVERIFY(!sound.play(QFile::encodeName(dir.path()) + "/missing.wav", &problem));
}

QTEST_GUILESS_MAIN(Test_sound)
#include "test_sound.moc"

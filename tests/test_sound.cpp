// SPDX-License-Identifier: MIT
// The mixer behind the sound commands, on SDL's silent driver.

#include "Testing.h"

#include "toolkit/Sound.h"

#include <QTemporaryDir>
#include <QTest>

// Plays generated WAV files through MixerSound and checks both outcomes of play(): a length in
// milliseconds, or no value and a reason in the string passed to it.
class TestSound : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plays_and_tells_its_length();
    void bad_files_are_refused_with_a_reason();
};

void TestSound::plays_and_tells_its_length()
{
    QTemporaryDir dir;
    MixerSound sound;
    for (const int ms : {250, 1200}) {
        QString problem;
        const std::optional<int> length
            = sound.play(File_write(dir, "tone.wav", Wav_bytes(ms)), &problem);
        QVERIFY2(length.has_value(), qPrintable(problem));
        // Up to 2 ms of difference is allowed, so 1198 to 1202 passes for the 1200 ms tone.
        QVERIFY2(std::abs(*length - ms) <= 2, qPrintable(QString::number(*length)));
    }
    sound.stop();
}

void TestSound::bad_files_are_refused_with_a_reason()
{
    QTemporaryDir dir;
    MixerSound sound;
    const std::pair<const char*, QByteArray> cases[] = {
        {"empty.wav", QByteArray()},
        {"text.wav", QByteArray("not a sound at all")},
        {"cut.wav", Wav_bytes(500).left(30)},
    };
    for (const auto& [name, bytes] : cases) {
        // A fresh string for each case, so that a reason left by the file before cannot pass for
        // this one's.
        QString problem;
        QVERIFY(!sound.play(File_write(dir, name, bytes), &problem).has_value());
        QVERIFY(!problem.isEmpty());
    }
    QString problem;
    QVERIFY(!sound.play(QFile::encodeName(dir.path()) + "/missing.wav", &problem));
}

QTEST_GUILESS_MAIN(TestSound)
#include "test_sound.moc"

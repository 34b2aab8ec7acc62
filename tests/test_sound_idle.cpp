// SPDX-License-Identifier: MIT
// The sound device is closed a while after the last sound ended, so that no mixing thread wakes
// while the reader reads, and opened again by the next sound.

#include "Testing.h"

#include "toolkit/Sound.h"

#include <QTemporaryDir>
#include <QTest>

class TestSoundIdle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void closes_after_the_last_sound_and_opens_again();
    void a_sound_still_playing_keeps_the_device();
    void without_a_clock_the_device_stays_open();
};

void TestSoundIdle::closes_after_the_last_sound_and_opens_again()
{
    QTemporaryDir dir;
    ManualClock clock;
    MixerSound sound(clock);
    QVERIFY(!sound.device_open()); // nothing is opened before the first sound
    const QByteArray tone = File_write(dir, "tone.wav", Wav_bytes(200));
    QString problem;
    QVERIFY2(sound.play(tone, &problem), qPrintable(problem));
    QVERIFY(sound.device_open());
    sound.stop();
    clock.advance(MixerSound::Idle_close_ms - 1);
    QVERIFY(sound.device_open());
    clock.advance(1);
    QVERIFY(!sound.device_open());

    const std::optional<int> again = sound.play(tone, &problem);
    QVERIFY2(again, qPrintable(problem));
    QVERIFY(std::abs(*again - 200) <= 2);
    QVERIFY(sound.device_open());

    // A file that does not play leaves the device to close as well.
    QVERIFY(!sound.play(File_write(dir, "bad.wav", "not a sound"), &problem));
    clock.advance(MixerSound::Idle_close_ms);
    QVERIFY(!sound.device_open());
}

void TestSoundIdle::a_sound_still_playing_keeps_the_device()
{
    // The manual clock runs ahead of the sound, which still plays on the real one.
    QTemporaryDir dir;
    ManualClock clock;
    MixerSound sound(clock);
    QString problem;
    const std::optional<int> length
        = sound.play(File_write(dir, "long.wav", Wav_bytes(20000)), &problem);
    QVERIFY2(length, qPrintable(problem));
    clock.advance(*length + 3 * MixerSound::Idle_close_ms);
    QVERIFY(sound.device_open());
    sound.stop();
    clock.advance(MixerSound::Idle_close_ms);
    QVERIFY(!sound.device_open());
}

void TestSoundIdle::without_a_clock_the_device_stays_open()
{
    QTemporaryDir dir;
    MixerSound sound;
    QString problem;
    QVERIFY2(
        sound.play(File_write(dir, "tone.wav", Wav_bytes(100)), &problem), qPrintable(problem));
    sound.stop();
    QVERIFY(sound.device_open());
}

QTEST_MAIN(TestSoundIdle)
#include "test_sound_idle.moc"

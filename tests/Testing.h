// SPDX-License-Identifier: MIT
// What the tests share: a game folder of their own, an empty store, a manual clock, a sound
// that only records, and the reports collected instead of boxed.
#pragma once

#include "toolkit/Clock.h"
#include "toolkit/Services.h"
#include "toolkit/Sound.h"
#include "voice/Speech.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <QDialog>

#include <functional>
#include <map>

class RecordingSound final : public Sound {
public:
    std::optional<int> play(const QByteArray& path, QString* problem) override;
    void stop() override { ++stops; }

    QList<QByteArray> played;
    std::map<QByteArray, int> lengths; // by file name; 500 ms when not given
    int stops = 0;
};

// Stands in for the speech service: records what it is asked to say. The speaker it makes
// reaches its service at the next pending events (unless `reachable` is off), and a text
// begins and ends only when the test says so.
class RecordingSpeech {
public:
    Speech::Factory factory();
    void begin(); // the last text said begins to sound
    void end(); // and has been spoken
    quint64 last_id() const { return last_; }

    QStringList said;
    int stops = 0;
    QList<int> rates;
    QList<int> pitches;
    QList<int> volumes;
    QStringList languages; // each set_language
    QStringList voices; // each set_voice
    QStringList voices_asked; // each voices_find: its language
    int made = 0; // speakers made
    bool available = true; // false: there is no speaker to be had
    bool reachable = true;
    SpeakerListener* listener = nullptr; // of the speaker alive now

private:
    friend class RecordingSpeaker;
    quint64 last_ = 0;
    QObject context_; // what is posted to the speaker's listener goes with the record
};

// While alive, answers every modal dialog that opens: records its class and runs `answer` on
// it (by default it just closes it), as a reader clicking through would.
// With Keep, it records and answers but leaves the dialog open: for a window the test drives.
class ModalHandler : public QObject {
public:
    enum class Then { Close, Keep };
    explicit ModalHandler(std::function<void(QDialog*)> answer = {}, Then then = Then::Close);
    ~ModalHandler() override;
    QStringList seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QDialog*)> answer_;
    Then then_;
};

// A fresh world for one test: app folder with dat/, img/, snd/, an empty store, collected
// reports, Game_state reset.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();

    QString folder() const { return dir_.path(); }
    // Writes `lines` (UTF-8 here) as a code page 932 file with CR LF endings.
    void write_chapter(int n, const QStringList& lines);
    void write_file(const QString& relative, const QByteArray& bytes);
    QString store_text() const;
    void store_set(const QString& key, const QString& value);

    ManualClock clock;
    RecordingSound sound;
    Services services{clock, sound};
    QStringList reports;
    // Closes any dialog a test did not expect, so a test fails instead of hanging.
    ModalHandler unexpected_dialogs;

private:
    QTemporaryDir dir_;
    QTemporaryDir config_;
    QTemporaryDir data_;
};

// A mono 16-bit PCM WAV, 22050 Hz, of `ms` milliseconds of silence.
QByteArray Wav_bytes(int ms);

// Writes `bytes` to the file `name` in `dir`; its path as the bytes the mixer is given.
QByteArray File_write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes);

// A picture of one colour.
QImage Image_filled(int w, int h, QRgb color, QImage::Format format = QImage::Format_RGB32);

// Encodes UTF-8 source text to code page 932 bytes (for fixtures).
QByteArray Cp932(const QString& text);

// SPDX-License-Identifier: MIT
// Sound effects: one waveform at a time, a new one replacing the one playing.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class Clock;
class ClockTimer;

class Sound {
public:
    virtual ~Sound() = default;
    // Starts the file at `path` (native bytes) in place of whatever plays and returns its
    // length in milliseconds; nullopt, with `problem` set, when it cannot be played.
    virtual std::optional<int> play(const QByteArray& path, QString* problem) = 0;
    virtual void stop() = 0;
};

// A sound file larger than this is refused unread: an effect is seconds long, and the mixer
// holds it converted to the device's format, several times its size.
constexpr qint64 Sound_file_limit = qint64(16) << 20;

// Plays snd/`name` as the sound commands name it; nullopt, with `problem` set to what the player
// reports ("snd/door.wav: file not found"), when it cannot.
std::optional<int> Sound_play_file(Sound& sound, const QString& name, QString* problem);

// SDL2_mixer, opened at the first sound. Given a clock, it closes the device again two seconds
// after the last sound ended: an open device keeps SDL's mixing thread waking dozens of times a
// second, even in silence. It honours SDL_AUDIODRIVER; when no device opens it falls back to
// SDL's silent driver, so a sound the reader waits for still lasts its length.
class MixerSound final : public Sound {
public:
    MixerSound();
    explicit MixerSound(Clock& clock);
    ~MixerSound() override;
    std::optional<int> play(const QByteArray& path, QString* problem) override;
    void stop() override;
    bool device_open() const { return opened_; }

    static constexpr int Idle_close_ms = 2000;

private:
    bool open_device();
    void close_device();
    // Closes the device `after_ms` plus Idle_close_ms from now, unless a sound still plays then.
    void close_when_idle(int after_ms);

    bool silent_ = false; // no device: the silent driver stands in, and that was said
    bool opened_ = false;
    void* chunk_ = nullptr; // the Mix_Chunk playing or last played
    std::unique_ptr<ClockTimer> idle_;
};

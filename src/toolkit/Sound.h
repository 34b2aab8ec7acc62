// SPDX-License-Identifier: MIT
// Sound effects: one waveform at a time, a new one replacing the one playing.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class Sound {
public:
    virtual ~Sound() = default;
    // Starts the file at `path` (native bytes) in place of whatever plays and returns its
    // length in milliseconds; nullopt, with `problem` set, when it cannot be played.
    virtual std::optional<int> play(const QByteArray& path, QString* problem) = 0;
    virtual void stop() = 0;
};

// SDL2_mixer, opened at the first sound. It honours SDL_AUDIODRIVER; when no device opens it
// falls back to SDL's silent driver, so a sound the reader waits for still lasts its length.
class MixerSound final : public Sound {
public:
    MixerSound() = default;
    ~MixerSound() override;
    std::optional<int> play(const QByteArray& path, QString* problem) override;
    void stop() override;

private:
    bool open_device();

    bool tried_ = false;
    bool opened_ = false;
    void* chunk_ = nullptr;  // the Mix_Chunk playing or last played
};

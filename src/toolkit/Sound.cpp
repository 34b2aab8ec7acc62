// SPDX-License-Identifier: MIT
#include "toolkit/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int Channel = 0;

bool try_open()
{
    // SDL would otherwise take SIGINT and SIGTERM for a quit event that nobody reads, and the
    // game could then be stopped only by SIGKILL.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(1);
    return true;
}

}  // namespace

MixerSound::~MixerSound()
{
    if (!opened_)
        return;
    Mix_HaltChannel(-1);
    if (chunk_)
        Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerSound::open_device()
{
    if (tried_)
        return opened_;
    tried_ = true;
    opened_ = try_open();
    if (!opened_) {
        const QByteArray why = SDL_GetError();
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        opened_ = try_open();
        std::fprintf(stderr, "nemori: no sound device (%s); sound effects are silent\n",
                     why.constData());
    }
    return opened_;
}

std::optional<int> MixerSound::play(const QByteArray& path, QString* problem)
{
    if (!open_device()) {
        if (problem)
            *problem = QStringLiteral("no sound output");
        return std::nullopt;
    }
    Mix_HaltChannel(Channel);
    if (chunk_) {
        Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
        chunk_ = nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.constData());
    if (!chunk) {
        if (problem)
            *problem = QStringLiteral("not a sound file (%1)").arg(QString::fromUtf8(Mix_GetError()));
        return std::nullopt;
    }
    chunk_ = chunk;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    const int frame_bytes = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    const int length_ms =
        frequency > 0 && frame_bytes > 0
            ? int(qint64(chunk->alen) * 1000 / (qint64(frequency) * frame_bytes))
            : 0;
    Mix_PlayChannel(Channel, chunk, 0);
    return length_ms;
}

void MixerSound::stop()
{
    if (opened_)
        Mix_HaltChannel(Channel);
}

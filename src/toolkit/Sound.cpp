// SPDX-License-Identifier: MIT
#include "toolkit/Sound.h"

#include "toolkit/Clock.h"
#include "toolkit/Files.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <type_traits>

namespace {

// Plays one sound effect at a time through SDL2_mixer, which is loaded with dlopen when a sound
// first needs it. play() reads the file, opens the device if it is closed, replaces the previous
// chunk and arms an idle timer that later closes the device. The function table from mixer() is
// shared by the whole process, while the device state and the chunk belong to MixerSound. Code
// that calls through the table must first know that it loaded, which open_device() checks.
constexpr int Channel = 0;

// SDL2_mixer brings some forty libraries (codecs, sound servers); loading them at the first
// sound instead of at start-up lets the title window show sooner.
struct MixerLibrary {
    // The types come from SDL's headers, so calls through these pointers are checked like direct
    // ones. decltype does not evaluate its operand, so it needs no link to the library.
    decltype(&::SDL_SetHint) SDL_SetHint = nullptr;
    decltype(&::SDL_InitSubSystem) SDL_InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) SDL_QuitSubSystem = nullptr;
    decltype(&::SDL_GetError) SDL_GetError = nullptr;
    decltype(&::Mix_OpenAudio) Mix_OpenAudio = nullptr;
    decltype(&::Mix_AllocateChannels) Mix_AllocateChannels = nullptr;
    decltype(&::Mix_CloseAudio) Mix_CloseAudio = nullptr;
    decltype(&::Mix_QuerySpec) Mix_QuerySpec = nullptr;
    decltype(&::SDL_RWFromConstMem) SDL_RWFromConstMem = nullptr;
    decltype(&::Mix_LoadWAV_RW) Mix_LoadWAV_RW = nullptr;
    decltype(&::Mix_FreeChunk) Mix_FreeChunk = nullptr;
    decltype(&::Mix_PlayChannel) Mix_PlayChannel = nullptr;
    decltype(&::Mix_HaltChannel) Mix_HaltChannel = nullptr;
    decltype(&::Mix_Playing) Mix_Playing = nullptr;
    // Empty means that each pointer above is set; otherwise all of them are null and must not be
    // called.
    QByteArray problem; // why it did not load
};

const MixerLibrary& mixer()
{
    // Runs once per process, and a failure is kept as well: later sounds do not try to load again.
    // The handle is never closed, so the pointers stay valid.
    static const MixerLibrary library = [] {
        MixerLibrary l;
        // RTLD_NOW makes an unresolved symbol fail here instead of at some later call.
        void* handle = ::dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            l.problem = ::dlerror();
            return l;
        }
        bool all = true;
        // SDL's own functions are found through the mixer, which depends on it.
        const auto find = [&](auto& function, const char* name) {
            using Function = std::remove_reference_t<decltype(function)>;
            function = reinterpret_cast<Function>(::dlsym(handle, name));
            all = all && function;
        };
        find(l.SDL_SetHint, "SDL_SetHint");
        find(l.SDL_InitSubSystem, "SDL_InitSubSystem");
        find(l.SDL_QuitSubSystem, "SDL_QuitSubSystem");
        find(l.SDL_GetError, "SDL_GetError");
        find(l.Mix_OpenAudio, "Mix_OpenAudio");
        find(l.Mix_AllocateChannels, "Mix_AllocateChannels");
        find(l.Mix_CloseAudio, "Mix_CloseAudio");
        find(l.Mix_QuerySpec, "Mix_QuerySpec");
        find(l.SDL_RWFromConstMem, "SDL_RWFromConstMem");
        find(l.Mix_LoadWAV_RW, "Mix_LoadWAV_RW");
        find(l.Mix_FreeChunk, "Mix_FreeChunk");
        find(l.Mix_PlayChannel, "Mix_PlayChannel");
        find(l.Mix_HaltChannel, "Mix_HaltChannel");
        find(l.Mix_Playing, "Mix_Playing");
        // The whole table is replaced, so no half-filled one can be used.
        if (!all)
            l = MixerLibrary{.problem = "libSDL2_mixer-2.0.so.0 lacks a function nemori uses"};
        return l;
    }();
    return library;
}

bool try_open()
{
    // Call only when mixer().problem is empty.
    const MixerLibrary& m = mixer();
    // SDL would otherwise take SIGINT and SIGTERM for a quit event that nobody reads, and the
    // game could then be stopped only by SIGKILL.
    m.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (m.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    // 16-bit stereo at 44100 Hz; a buffer of 1024 frames is about 23 ms.
    if (m.Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // Balances the SDL_InitSubSystem above, so a later attempt starts from a closed subsystem.
        m.SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The single channel has index 0, which is Channel.
    m.Mix_AllocateChannels(1);
    return true;
}

} // namespace

// Without a clock there is no idle timer, and an opened device stays open until destruction.
MixerSound::MixerSound() = default;

MixerSound::MixerSound(Clock& clock)
    : idle_(std::make_unique<ClockTimer>(clock, [this] {
        // A sound still playing gets another Idle_close_ms before the next look.
        if (opened_ && mixer().Mix_Playing(Channel))
            close_when_idle(0);
        else
            close_device();
    }))
{
}

MixerSound::~MixerSound()
{
    close_device();
}

bool MixerSound::open_device()
{
    if (opened_)
        return true;
    const MixerLibrary& m = mixer();
    if (!m.problem.isEmpty()) {
        // `silent_` limits the message to one; each play still fails.
        if (!silent_) {
            std::fprintf(stderr, "nemori: no sound (%s); sound effects are left out\n",
                m.problem.constData());
            silent_ = true;
        }
        return false;
    }
    opened_ = try_open();
    if (!opened_ && !silent_) {
        // Copied now, because the second attempt can overwrite SDL's error text.
        const QByteArray why = m.SDL_GetError();
        // The hint and the environment variable are both set because the variable takes precedence
        // over an ordinary hint. Both stay set, so reopening after an idle close uses the silent
        // driver again.
        m.SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        silent_ = true;
        opened_ = try_open();
        std::fprintf(
            stderr, "nemori: no sound device (%s); sound effects are silent\n", why.constData());
    }
    return opened_;
}

void MixerSound::close_device()
{
    if (idle_)
        idle_->set_enabled(false);
    if (!opened_)
        return;
    const MixerLibrary& m = mixer();
    // Order matters: playback stops on all channels, then the chunk is freed while the mixer is
    // still open, then the device and the audio subsystem are closed.
    m.Mix_HaltChannel(-1);
    if (chunk_) {
        m.Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
        chunk_ = nullptr;
    }
    m.Mix_CloseAudio();
    m.SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened_ = false;
}

void MixerSound::close_when_idle(int after_ms)
{
    if (!idle_)
        return;
    // A sound of 1500 ms arms the timer for 3500 ms.
    idle_->set_interval(after_ms + Idle_close_ms);
    idle_->set_enabled(true);
}

std::optional<int> MixerSound::play(const QByteArray& path, QString* problem)
{
    // Read as every data file is, so that a pipe, a device or a huge file is refused before
    // the mixer sees it; the mixer decodes from memory.
    const std::optional<QByteArray> bytes = File_read(path, problem, Sound_file_limit);
    if (!bytes)
        return std::nullopt;
    // Up to here the sound already playing is untouched, so an unreadable file does not cut it
    // off.
    if (!open_device()) {
        if (problem)
            *problem = QStringLiteral("no sound output");
        return std::nullopt;
    }
    const MixerLibrary& m = mixer();
    // The old chunk goes before the new one is decoded, so at most one is held. A file that fails
    // to decode therefore leaves silence.
    m.Mix_HaltChannel(Channel);
    if (chunk_) {
        m.Mix_FreeChunk(static_cast<Mix_Chunk*>(chunk_));
        chunk_ = nullptr;
    }
    // The 1 tells the mixer to close the stream object. `bytes` needs to live only through this
    // call, as the chunk holds the decoded data.
    Mix_Chunk* chunk
        = m.Mix_LoadWAV_RW(m.SDL_RWFromConstMem(bytes->constData(), int(bytes->size())), 1);
    if (!chunk) {
        if (problem)
            *problem
                = QStringLiteral("not a sound file (%1)").arg(QString::fromUtf8(m.SDL_GetError()));
        close_when_idle(0);
        return std::nullopt;
    }
    chunk_ = chunk;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The chunk was converted to the device's format, so its length is measured by what the device
    // really opened with.
    m.Mix_QuerySpec(&frequency, &format, &channels);
    // 16-bit stereo has 4 bytes per frame; at 44100 Hz, 88200 bytes last 88200 * 1000 / 176400 =
    // 500 ms.
    const int frame_bytes = int(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    const int length_ms = frequency > 0 && frame_bytes > 0
        ? int(qint64(chunk->alen) * 1000 / (qint64(frequency) * frame_bytes))
        : 0;
    m.Mix_PlayChannel(Channel, chunk, 0);
    close_when_idle(length_ms);
    return length_ms;
}

void MixerSound::stop()
{
    // Also keeps a stop before the first sound from loading the library.
    if (!opened_)
        return;
    mixer().Mix_HaltChannel(Channel);
    close_when_idle(0);
}

std::optional<int> Sound_play_file(Sound& sound, const QString& name, QString* problem)
{
    const Lookup found = File_lookup(QStringLiteral("snd"), name);
    // Starts as the lookup's problem; play() overwrites it when the file was found but cannot be
    // played.
    QString why = found.problem;
    std::optional<int> length;
    if (found.found())
        length = sound.play(found.path, &why);
    if (!length && problem)
        *problem = found.shown + QStringLiteral(": ") + why;
    return length;
}

// SPDX-License-Identifier: MIT
// A voice that reads text aloud: the desktop's speech service through the speech module
// (src/speechd/), or a recording one in the tests. Header only: the module builds against it.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// What a speaker tells about its requests. Always called on the thread that made the speaker,
// from its event loop, never from inside one of the speaker's own calls.
class SpeakerListener {
public:
    virtual ~SpeakerListener() = default;
    // The speaker has reached its service and chosen its voice: from now on a request begins
    // as soon as the service has it.
    virtual void speaker_ready() = 0;
    // The request `id` has begun to sound.
    virtual void speaker_started(quint64 id) = 0;
    // The request `id` has been spoken to its end, or cut off.
    virtual void speaker_ended(quint64 id) = 0;
    // The speaker cannot speak at all (no service, no module); it says nothing from now on.
    virtual void speaker_failed(const QString& problem) = 0;
    // Something worth one line on stderr that does not keep it from speaking.
    virtual void speaker_note(const QString& note) = 0;
    // The service's voices for `language` (as Speaker::voices_find was given it), by name, in
    // the service's order; empty when it has none.
    virtual void speaker_voices(const QString& language, const QStringList& names) = 0;
    // The voice `name` given to Speaker::set_voice is none of the service's voices, in any
    // language: each language is spoken with the service's default voice for it.
    virtual void speaker_voice_missing(const QString& name) = 0;
};

class Speaker {
public:
    virtual ~Speaker() = default;
    // Starts saying `text` in place of whatever is being said. Returns at once.
    virtual void say(quint64 id, const QString& text) = 0;
    // Stops at once what is being said.
    virtual void stop() = 0;
    // The speed of speech in steps either side of the service's normal rate. Never called for 0
    // at the start, so that the rate set in the service holds.
    virtual void set_rate(int step) = 0;
    // The language to speak, as a locale name ("en", "pt_BR"): a voice of it is chosen when the
    // service has one. Empty is the story's own, Japanese, which a new speaker chooses itself.
    virtual void set_language(const QString& language) = 0;
    // The pitch and the loudness, in steps either side of the service's own (as far as the
    // service goes); 0 gives the service's own back. Never called for 0 at the start.
    virtual void set_pitch(int step) = 0;
    virtual void set_volume(int step) = 0;
    // The voice to speak with, by the name the service lists it under, whenever the language
    // spoken is that voice's; for another language, and when empty, the service's default
    // voice for the language.
    virtual void set_voice(const QString& name) = 0;
    // Asks for the service's voices for `language` (as set_language takes it): they come later
    // through SpeakerListener::speaker_voices, or never when the service does not answer.
    virtual void voices_find(const QString& language) = 0;
};

// The rate, pitch and volume steps the reader can choose, either side of the service's own.
constexpr int Speaker_rate_steps = 5;
constexpr int Speaker_pitch_steps = 5;
constexpr int Speaker_volume_steps = 5;

// The speech module's one entry point, an extern "C" function of this name and type: a new
// speaker telling `listener`, or nullptr with `problem` set. The name carries the interface's
// version: a module built for other virtual functions than these is not nemori's, and is never
// called into.
using Speaker_make_function = Speaker* (*)(SpeakerListener* listener, QString* problem);
constexpr const char* Speaker_make_symbol = "nemori_speaker_make_2";

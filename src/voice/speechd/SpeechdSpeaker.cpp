// SPDX-License-Identifier: MIT
// The speech module: a Speaker (voice/Speaker.h) over Qt's text to speech and its
// speech-dispatcher engine. nemori loads it at the first speech, so that readers who never turn
// speech on neither map these libraries nor need them installed.
//
// Every call into the engine talks to speech-dispatcher over a socket and waits for its answer,
// and connecting may start the service first: all of it runs on a thread of its own, so that a
// service that never answers holds up nothing but that thread. Requests are not queued there
// one by one: the thread takes the latest when it is free, so a service that comes back after a
// while says the message shown now, not every one it missed.

#include "voice/Speaker.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QObject>
#include <QTextToSpeech>
#include <QThread>
#include <QVoice>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// What the reader's side asks for, as the speech thread will take it.
struct Requests {
    QMutex lock;
    bool posted = false; // a take() is on its way to the thread
    bool say = false;
    bool stop = false;
    quint64 id = 0;
    QString text;
    bool rate_set = false;
    int rate = 0;
    bool pitch_set = false;
    int pitch = 0;
    bool volume_set = false;
    int volume = 0;
    bool language_set = false;
    QString language;
    bool voice_set = false;
    QString voice;
    QStringList finds; // languages whose voices are asked for
};

// On the reader's thread: what the speech thread tells arrives here, and reaches the listener
// only while the speaker lives.
struct Front {
    QObject context;
    SpeakerListener* listener = nullptr;
    bool alive = true;
};

// Lives on the speech thread; everything it tells goes back through `front`.
class Worker final : public QObject {
public:
    Worker(Requests& requests, Front* front)
        : requests_(requests)
        , front_(front)
    {
    }

    void start()
    {
        if (!QTextToSpeech::availableEngines().contains(QStringLiteral("speechd"))) {
            fail(QStringLiteral("Qt's speech-dispatcher engine is not installed"));
            return;
        }
        tts_ = new QTextToSpeech(QStringLiteral("speechd"), this);
        // Qt also counts it an error when no voice speaks the system's language; the service
        // still speaks then, in the voice chosen below or in its own default one.
        const QList<QLocale> locales = tts_->availableLocales();
        if (locales.isEmpty()) {
            const QString why = tts_->errorString();
            fail(why.isEmpty() ? QStringLiteral("speech-dispatcher offers no voice") : why);
            return;
        }
        QObject::connect(tts_, &QTextToSpeech::stateChanged, this,
            [this](QTextToSpeech::State state) { state_changed(state); });
        locales_ = locales;
        // The service's own pitch and volume, which the reader's steps go either side of. A
        // service that tells no volume, or silence, is taken as speaking at its loudest.
        own_pitch_ = int(std::lround(tts_->pitch() * 100));
        own_volume_ = tts_->volume() > 0 ? int(std::lround((tts_->volume() - 0.5) * 200)) : 100;
        voice_choose(QString());
        tell([](SpeakerListener* l) { l->speaker_ready(); });
        take();
    }

    static QLocale locale_of(const QString& language)
    {
        return language.isEmpty() ? QLocale(QLocale::Japanese) : QLocale(language);
    }

    // The reader's voice when it is one of `language`'s (empty: Japanese, the story's); else the
    // service's default voice of that language, when it has one. Each language it lacks, and a
    // reader's voice that it lacks in every language, is said once.
    void voice_choose(const QString& language)
    {
        const QLocale wanted = locale_of(language);
        if (!voice_name_.isEmpty()) {
            for (const QVoice& voice : voices_of(wanted.language())) {
                if (voice.name() == voice_name_) {
                    if (!(tts_->voice() == voice))
                        tts_->setVoice(voice);
                    chosen_ = true;
                    return;
                }
            }
            if (!missing_.contains(voice_name_) && !voice_known(voice_name_)) {
                missing_ << voice_name_;
                tell([name = voice_name_](SpeakerListener* l) { l->speaker_voice_missing(name); });
            }
        }
        for (const QLocale& locale : std::as_const(locales_)) {
            if (locale.language() == wanted.language()) {
                // The reader's voice of another language gives way to this one's default.
                if (chosen_ || tts_->locale().language() != wanted.language())
                    tts_->setLocale(locale);
                chosen_ = false;
                return;
            }
        }
        if (lacking_.contains(wanted.language()))
            return;
        lacking_ << wanted.language();
        const QString name = QLocale::languageToString(wanted.language());
        tell([name](SpeakerListener* l) {
            l->speaker_note(QStringLiteral("no %1 voice found in speech-dispatcher; reading "
                                           "with its default voice")
                                .arg(name));
        });
    }

    // The service's voices of `language`, over all its locales (en_GB, en_US …), each name once.
    // Qt lists the voices of the current locale only: each locale is set in turn, and the voice
    // speaking before is set again. Kept, as it asks the service many times.
    const QList<QVoice>& voices_of(QLocale::Language language)
    {
        const auto kept = voices_.constFind(language);
        if (kept != voices_.cend())
            return *kept;
        QList<QVoice> voices;
        QStringList names;
        const QVoice speaking = tts_->voice();
        bool moved = false;
        for (const QLocale& locale : std::as_const(locales_)) {
            if (locale.language() != language)
                continue;
            tts_->setLocale(locale);
            moved = true;
            for (const QVoice& voice : tts_->availableVoices()) {
                if (!names.contains(voice.name())) {
                    names << voice.name();
                    voices << voice;
                }
            }
        }
        if (moved)
            tts_->setVoice(speaking);
        return *voices_.insert(language, voices);
    }

    bool voice_known(const QString& name)
    {
        QList<QLocale::Language> languages;
        for (const QLocale& locale : std::as_const(locales_))
            if (!languages.contains(locale.language()))
                languages << locale.language();
        for (const QLocale::Language language : std::as_const(languages))
            for (const QVoice& voice : voices_of(language))
                if (voice.name() == name)
                    return true;
        return false;
    }

    // Takes what was asked for last.
    void take()
    {
        bool say, stop, rate_set, pitch_set, volume_set, language_set, voice_set;
        QStringList finds;
        QString voice;
        quint64 id;
        QString text;
        int rate, pitch, volume;
        QString language;
        {
            const QMutexLocker hold(&requests_.lock);
            requests_.posted = false;
            say = std::exchange(requests_.say, false);
            stop = std::exchange(requests_.stop, false);
            rate_set = std::exchange(requests_.rate_set, false);
            id = requests_.id;
            text = std::move(requests_.text);
            rate = requests_.rate;
            pitch_set = std::exchange(requests_.pitch_set, false);
            pitch = requests_.pitch;
            volume_set = std::exchange(requests_.volume_set, false);
            volume = requests_.volume;
            language_set = std::exchange(requests_.language_set, false);
            language = requests_.language;
            voice_set = std::exchange(requests_.voice_set, false);
            voice = requests_.voice;
            finds = std::exchange(requests_.finds, {});
        }
        if (!tts_ || failed_)
            return;
        if (rate_set)
            tts_->setRate(double(rate) / Speaker_rate_steps);
        // A step is 20 on speech-dispatcher's scales of -100 to 100, as a rate step is.
        if (pitch_set)
            tts_->setPitch(std::clamp(
                towards(std::clamp(own_pitch_ + 20 * pitch, -100, 100)) / 100, -1.0, 1.0));
        if (volume_set)
            tts_->setVolume(std::clamp(
                0.5 + towards(std::clamp(own_volume_ + 20 * volume, -100, 100)) / 200, 0.0, 1.0));
        if (voice_set)
            voice_name_ = voice;
        if (language_set)
            language_ = language;
        if (voice_set || language_set)
            voice_choose(language_);
        for (const QString& each : std::as_const(finds)) {
            QStringList names;
            for (const QVoice& voice : voices_of(locale_of(each).language()))
                names << voice.name();
            tell([each, names](SpeakerListener* l) { l->speaker_voices(each, names); });
        }
        if (!stop && !say)
            return;
        end_current();
        if (stop)
            tts_->stop();
        if (say) {
            current_ = id;
            started_ = false;
            tts_->say(text);
        }
    }

private:
    // Qt hands speech-dispatcher whole units of its scales cut towards zero (a volume of 0.7 is
    // 39): the value given lies a quarter unit beyond the one meant, never short of it.
    static double towards(int units)
    {
        return units == 0 ? 0.0 : units + (units > 0 ? 0.25 : -0.25);
    }

    void state_changed(QTextToSpeech::State state)
    {
        if (current_ == 0)
            return;
        if (state == QTextToSpeech::Speaking && !started_) {
            started_ = true;
            const quint64 id = current_;
            tell([id](SpeakerListener* l) { l->speaker_started(id); });
        } else if (state == QTextToSpeech::Error || (state == QTextToSpeech::Ready && started_)) {
            // A Ready before the request began is the end of the one it cut off.
            end_current();
        }
    }

    void end_current()
    {
        if (current_ == 0)
            return;
        const quint64 id = std::exchange(current_, 0);
        tell([id](SpeakerListener* l) { l->speaker_ended(id); });
    }

    void fail(const QString& problem)
    {
        failed_ = true;
        tell([problem](SpeakerListener* l) { l->speaker_failed(problem); });
    }

    template <typename F> void tell(F f)
    {
        Front* front = front_;
        QMetaObject::invokeMethod(
            &front->context,
            [front, f] {
                if (front->alive)
                    f(front->listener);
            },
            Qt::QueuedConnection);
    }

    Requests& requests_;
    Front* front_;
    QTextToSpeech* tts_ = nullptr;
    QList<QLocale> locales_; // the service's voices' languages
    int own_pitch_ = 0; // as the service had them before any step, on its scales
    int own_volume_ = 100;
    QList<QLocale::Language> lacking_; // those said to have no voice
    QHash<QLocale::Language, QList<QVoice>> voices_; // by language, as listed once
    QString language_; // spoken now, as set_language gave it
    QString voice_name_; // the reader's voice; empty: the service's default
    bool chosen_ = false; // the reader's voice speaks now
    QStringList missing_; // the reader's voices said to be none of the service's
    bool failed_ = false;
    quint64 current_ = 0; // handed to the engine and not ended
    bool started_ = false;
};

class SpeechdSpeaker final : public Speaker {
public:
    explicit SpeechdSpeaker(SpeakerListener* listener)
        : front_(new Front)
        , thread_(new QThread)
    {
        front_->listener = listener;
        thread_->setObjectName(QStringLiteral("nemori speech"));
        worker_ = new Worker(*requests_, front_);
        worker_->moveToThread(thread_);
        thread_->start();
        QMetaObject::invokeMethod(
            worker_, [w = worker_] { w->start(); }, Qt::QueuedConnection);
    }

    ~SpeechdSpeaker() override
    {
        // Nothing reaches the listener from now on.
        front_->alive = false;
        stop();
        QMetaObject::invokeMethod(
            worker_,
            [w = worker_] {
                delete w;
                QThread::currentThread()->quit();
            },
            Qt::QueuedConnection);
        // A thread held up by a service that does not answer is left to end with the process:
        // waiting for it would hold up the reader, and destroying it while it runs aborts.
        if (thread_->wait(500)) {
            delete thread_;
            delete front_;
            delete requests_;
        }
    }

    void say(quint64 id, const QString& text) override
    {
        ask([&](Requests& r) {
            r.say = true;
            r.stop = false;
            r.id = id;
            r.text = text;
        });
    }

    void stop() override
    {
        ask([](Requests& r) {
            r.say = false;
            r.stop = true;
            r.text.clear();
        });
    }

    void set_rate(int step) override
    {
        ask([step](Requests& r) {
            r.rate_set = true;
            r.rate = step;
        });
    }

    void set_pitch(int step) override
    {
        ask([step](Requests& r) {
            r.pitch_set = true;
            r.pitch = step;
        });
    }

    void set_volume(int step) override
    {
        ask([step](Requests& r) {
            r.volume_set = true;
            r.volume = step;
        });
    }

    void set_language(const QString& language) override
    {
        ask([&language](Requests& r) {
            r.language_set = true;
            r.language = language;
        });
    }

    void set_voice(const QString& name) override
    {
        ask([&name](Requests& r) {
            r.voice_set = true;
            r.voice = name;
        });
    }

    void voices_find(const QString& language) override
    {
        ask([&language](Requests& r) {
            if (!r.finds.contains(language))
                r.finds << language;
        });
    }

private:
    template <typename F> void ask(F change)
    {
        bool post;
        {
            const QMutexLocker hold(&requests_->lock);
            change(*requests_);
            post = !std::exchange(requests_->posted, true);
        }
        if (post)
            QMetaObject::invokeMethod(
                worker_, [w = worker_] { w->take(); }, Qt::QueuedConnection);
    }

    // Deleted with the speaker once its thread has ended; left to the process while it runs on.
    Requests* requests_ = new Requests;
    Front* front_;
    QThread* thread_;
    Worker* worker_ = nullptr;
};

} // namespace

extern "C" Q_DECL_EXPORT Speaker* nemori_speaker_make_2(SpeakerListener* listener, QString* problem)
{
    if (!QCoreApplication::instance()) {
        if (problem)
            *problem = QStringLiteral("no application to speak for");
        return nullptr;
    }
    return new SpeechdSpeaker(listener);
}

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
#include <QLocale>
#include <QMutex>
#include <QObject>
#include <QTextToSpeech>
#include <QThread>

#include <algorithm>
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
        own_pitch_ = tts_->pitch();
        own_volume_ = tts_->volume() > 0 ? tts_->volume() : 1.0;
        voice_choose(QString());
        tell([](SpeakerListener* l) { l->speaker_ready(); });
        take();
    }

    // A voice of `language` (empty: Japanese, the story's), when the service has one; each
    // language it lacks is said once.
    void voice_choose(const QString& language)
    {
        const QLocale wanted = language.isEmpty() ? QLocale(QLocale::Japanese) : QLocale(language);
        for (const QLocale& locale : std::as_const(locales_)) {
            if (locale.language() == wanted.language()) {
                if (tts_->locale().language() != wanted.language())
                    tts_->setLocale(locale);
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

    // Takes what was asked for last.
    void take()
    {
        bool say, stop, rate_set, pitch_set, volume_set, language_set;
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
        }
        if (!tts_ || failed_)
            return;
        if (rate_set)
            tts_->setRate(double(rate) / Speaker_rate_steps);
        // A step is a tenth of each scale, pitch's -1 to 1 and volume's 0 to 1: 20 on
        // speech-dispatcher's scale of -100 to 100, as a rate step is.
        if (pitch_set)
            tts_->setPitch(std::clamp(own_pitch_ + 0.2 * pitch, -1.0, 1.0));
        if (volume_set)
            tts_->setVolume(std::clamp(own_volume_ + 0.1 * volume, 0.0, 1.0));
        if (language_set)
            voice_choose(language);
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
    double own_pitch_ = 0; // as the service had them before any step
    double own_volume_ = 1;
    QList<QLocale::Language> lacking_; // those said to have no voice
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

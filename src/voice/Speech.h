// SPDX-License-Identifier: MIT
// Self-voicing: what the windows show, read aloud by a Speaker once the reader turns it on (V in
// any window, or the right-click menu). Off by default; the choice and the rate are kept in the
// store's group [voice]. Speaking never holds up the reading: a new text cuts off the one being
// said, and a request the service has not begun within 2 s is given up.
#pragma once

#include "voice/Speaker.h"

#include <QObject>
#include <QPointer>

#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class Clock;
class ClockTimer;
class QMenu;
class QWidget;

extern const QString Voice_group; // "voice"

class Speech final : public QObject, private SpeakerListener {
public:
    // Makes the speaker at the first text said while on; nullptr, with `problem` set, when
    // there is none to be had.
    using Factory
        = std::function<std::unique_ptr<Speaker>(SpeakerListener& listener, QString* problem)>;

    // While it lives it is the one Speech_current() returns, and it takes V in every window.
    Speech(Clock& clock, Factory make);
    ~Speech() override;

    // [voice] Enabled, read at the first use; missing or damaged reads as off.
    bool on();
    // Stores the choice. On says so aloud; off stops speaking at once.
    void set_on(bool on);
    void toggle() { set_on(!on()); }
    // [voice] Rate: steps either side of the service's normal rate, -Speaker_rate_steps to +;
    // 0 leaves the rate set in the service.
    int rate();
    void set_rate(int step);
    // [voice] Pitch and Volume: steps either side of the service's own, -5 to 5; 0 leaves the
    // service's own.
    int pitch();
    void set_pitch(int step);
    int volume();
    void set_volume(int step);
    void set_language(const QString& language);
    // [voice] Read_speaker_names: a message is said with its speaker's name first (the default),
    // or its text alone.
    bool speaker_names();
    void set_speaker_names(bool on);
    // The language spoken now (Speech_language): empty for the story's own.
    QString language() const;
    // [voice] Voice: the service's voice to speak with, by name, whenever the language spoken is
    // that voice's; empty (the default) is the service's default voice for each language. One
    // the service no longer has is reported once, and its default voice speaks.
    QString voice();
    void set_voice(const QString& name);

    // What is known of the service's voices for a language.
    struct Voices {
        enum class State {
            Off, // not asked: reading aloud is off, and nothing of speech is made for a list
            Looking, // asked, not yet answered
            Found, // `names` are the voices, maybe none (also when there is no speech service)
            Unanswered, // the service has not answered in time; they may still come
        };
        State state = State::Looking;
        QStringList names;
    };
    // Tells `shown` at once what is known of the voices for `language` (as set_language takes
    // it), and again as more is known, until they are found, while `owner` lives. Asks the
    // speaker once for each language; while reading aloud is off, only one made before, so that
    // a reader who never turns it on neither loads the speech module nor hears of a service
    // missing: they are asked for as it is turned on.
    void voices_find(
        const QString& language, QObject* owner, std::function<void(const Voices&)> shown);

    // Says `text` in place of whatever is being said; nothing while off.
    void say(const QString& text);
    // A text is said and has neither ended nor been given up.
    bool busy() const { return waiting_ != 0 || speaking_ != 0; }
    // Holds `timer` (ClockTimer::hold) until what is being said has ended; nothing when
    // nothing is. `owner` holds the timer: once it is gone the timer is left alone.
    void hold(ClockTimer& timer, QObject* owner);

    // A request not begun this long after it was made (or after the speaker reached its
    // service, for one made while it connected) is given up, and the first so is reported.
    static constexpr int Start_limit_ms = 2000;
    // Reaching the service may first start it, and it lists its voices: a speaker that has not
    // reached it this long after it was made is reported, and nothing waits for it.
    static constexpr int Connect_limit_ms = 10000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void speaker_ready() override;
    void speaker_started(quint64 id) override;
    void speaker_ended(quint64 id) override;
    void speaker_failed(const QString& problem) override;
    void speaker_note(const QString& note) override;
    void speaker_voices(const QString& language, const QStringList& names) override;
    void speaker_voice_missing(const QString& name) override;

    Speaker* speaker();
    void quiet(); // nothing is said or waited for from now on
    void give_up(); // the request did not begin in time
    void connect_given_up();
    void holds_release();
    void voices_ask(const QString& language);
    // Tells what is known to those waiting for voices: of `language` only, or all.
    void voices_tell(const Voices& known, const QString* language);
    // What is kept under `key` in steps from -`steps` to `steps`, read once; damaged reads as 0.
    int step_read(std::optional<int>& kept, const QString& key, int steps);
    int step_write(std::optional<int>& kept, const QString& key, int steps, int step);

    Factory make_;
    std::optional<bool> on_;
    std::optional<int> rate_;
    std::optional<int> pitch_;
    std::optional<int> volume_;
    QString language_;
    std::optional<QString> voice_;
    std::optional<bool> speaker_names_;
    std::map<QString, QStringList> voices_; // found, by language
    QStringList voices_asked_; // of the speaker alive
    struct VoicesWatch {
        QPointer<QObject> owner;
        QString language;
        std::function<void(const Voices&)> shown;
    };
    std::vector<VoicesWatch> voices_watched_;
    QStringList missing_said_; // voices reported gone
    std::unique_ptr<Speaker> speaker_;
    std::vector<std::unique_ptr<Speaker>> retired_; // failed, deleted outside their own calls
    bool unavailable_ = false; // the speaker failed; tried again when turned on again
    bool unavailable_said_ = false;
    bool ready_ = false; // the speaker has reached its service
    bool unresponsive_ = false; // gave up on a request: the next are not waited for
    bool late_said_ = false;
    bool note_said_ = false;
    quint64 last_id_ = 0;
    quint64 waiting_ = 0; // said, not yet begun
    quint64 speaking_ = 0; // begun, not yet ended
    std::unique_ptr<ClockTimer> start_limit_;
    std::unique_ptr<ClockTimer> connect_limit_;
    struct Hold {
        QPointer<QObject> owner;
        ClockTimer* timer;
    };
    std::vector<Hold> holds_;
    Speech* previous_;
    std::function<void(const QString&)> previous_shown_;
};

// The Speech alive now, or nullptr: then nothing is ever said.
Speech* Speech_current();

// What the windows call; nothing when no Speech is alive.
void Speech_say(const QString& text);
// The language of what is said from now on (Speaker::set_language): a translation's, or empty
// for the story's own. Kept for speakers made later.
void Speech_language(const QString& language);
void Speech_hold(ClockTimer& timer, QObject* owner);
// Whether a message is said with its speaker's name first (Speech::speaker_names); so when no
// Speech is alive.
bool Speech_speaker_names();
// Says what `text` returns when the mouse or the keyboard focus lands on `widget`.
void Speech_describe(QWidget* widget, std::function<QString()> text);
// The context menu's entries: reading aloud on and off (V), slower, faster.
void Speech_menu_add(QMenu* menu);

// The desktop's speech service, through the speech module beside the executable. The module's
// file is checked before it is loaded (toolkit/Library.h): one missing, damaged or not nemori's
// is a problem said once, never a crash.
std::unique_ptr<Speaker> Speech_module_speaker(SpeakerListener& listener, QString* problem);

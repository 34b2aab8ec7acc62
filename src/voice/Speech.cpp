// SPDX-License-Identifier: MIT
#include "voice/Speech.h"

#include "toolkit/App.h"
#include "toolkit/Clock.h"
#include "toolkit/Language.h"
#include "toolkit/Library.h"
#include "toolkit/Report.h"
#include "toolkit/SettingsGroup.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <map>

// Decides what is read aloud and when, standing between the windows, which call the free
// functions, and one Speaker made on demand. A text goes through say(), which numbers it, hands it
// to the speaker and starts a time limit; the speaker's callbacks then move that number from
// waiting_ to speaking_ and finally clear it. Timers held in the meantime are resumed by quiet(),
// whichever way the text ends. Settings are cached after their first read, so that a speaker made
// later can be given them. Speech objects form a chain through current_speech and previous_, so
// they must be destroyed in the reverse order of their making.
const QString Voice_group = QStringLiteral("voice");

namespace {

// The language chosen for what is said, for the speakers of every Speech.
QString& spoken_language()
{
    // Lives apart from any Speech, so a language set while none is alive still reaches a speaker
    // made later.
    static QString language;
    return language;
}

const QString Enabled_key = QStringLiteral("Enabled");
const QString Rate_key = QStringLiteral("Rate");
const QString Pitch_key = QStringLiteral("Pitch");
const QString Volume_key = QStringLiteral("Volume");
const QString Voice_key = QStringLiteral("Voice");
const QString Speaker_names_key = QStringLiteral("Read_speaker_names");

// A voice's name as the services list them: a line of printable text, never a page.
constexpr int Voice_name_limit = 200;

// The limit applies after trimming, so a name of 200 characters with spaces around it passes. A
// tab or line break inside the name refuses the whole of it. An empty name is accepted, and
// callers turn a refusal into the empty name too.
std::optional<QString> voice_name_parse(const QString& text)
{
    const QString name = text.trimmed();
    if (name.size() > Voice_name_limit)
        return std::nullopt;
    for (const QChar c : name)
        if (!c.isPrint())
            return std::nullopt;
    return name;
}

Speech* current_speech = nullptr;

const SettingsGroup voice_settings{QStringLiteral("voice")};

// Where the reader types text, V is a letter.
bool typing_into(const QWidget* widget)
{
    // A null widget, as when nothing has the focus, gives false, since qobject_cast passes null
    // through.
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

} // namespace

// The factory is only stored here; speaker() calls it at the first need. previous_ is initialised
// before the body overwrites current_speech. The QApplication must already exist, as the event
// filter is installed on it.
Speech::Speech(Clock& clock, Factory make)
    : make_(std::move(make))
    , start_limit_(std::make_unique<ClockTimer>(clock, [this] { give_up(); }))
    , connect_limit_(std::make_unique<ClockTimer>(clock, [this] { connect_given_up(); }))
    , previous_(current_speech)
{
    current_speech = this;
    qApp->installEventFilter(this);
    // Every box is read as it opens.
    previous_shown_ = Report_set_shown_listener([this](const QString& text) { say(text); });
}

Speech::~Speech()
{
    // qApp is null when the application object went first.
    if (qApp)
        qApp->removeEventFilter(this);
    // Without this, timers held for a text still being said would stay held after this object is
    // gone.
    holds_release();
    // Members are destroyed in the reverse order of their declaration, which would take the time
    // limits before the speaker. Resetting it here ends the speaker, whose listener is this
    // object, while everything its callbacks touch still exists.
    speaker_.reset();
    retired_.clear();
    current_speech = previous_;
    Report_set_shown_listener(std::move(previous_shown_));
}

bool Speech::on()
{
    if (!on_)
        on_ = voice_settings.flag(Enabled_key, false);
    return *on_;
}

// The optional tells "not read yet" from a stored 0, so the store is read once for each setting.
int Speech::step_read(std::optional<int>& kept, const QString& key, int steps)
{
    if (!kept)
        kept = voice_settings.number(key, 0, -steps, steps);
    return *kept;
}

int Speech::step_write(std::optional<int>& kept, const QString& key, int steps, int step)
{
    // A step past either end is stored as that end: with 5 steps, 6 is kept as 5 and -9 as -5.
    kept = std::clamp(step, -steps, steps);
    voice_settings.write(key, QString::number(*kept));
    return *kept;
}

int Speech::rate()
{
    return step_read(rate_, Rate_key, Speaker_rate_steps);
}

int Speech::pitch()
{
    return step_read(pitch_, Pitch_key, Speaker_pitch_steps);
}

int Speech::volume()
{
    return step_read(volume_, Volume_key, Speaker_volume_steps);
}

void Speech::set_on(bool on)
{
    // Set before say() is called below, which returns at once while on_ is false.
    on_ = on;
    voice_settings.write_flag(Enabled_key, on);
    if (!on) {
        // The speaker is stopped but kept, so turning speech on again needs no new connection.
        // quiet() then forgets the text and resumes the held timers.
        if (speaker_)
            speaker_->stop();
        quiet();
        return;
    }
    unavailable_ = false; // the reader may have installed or started the service meanwhile
    // Noted before say(), which may make the speaker.
    const bool made = speaker_ != nullptr;
    say(QStringLiteral("読み上げ オン"));
    // The voices waited for while off are asked for by the speaker made now (one that could
    // not be made has told them there are none).
    if (!made && speaker_)
        voices_tell({Voices::State::Looking, {}}, nullptr);
}

void Speech::set_rate(int step)
{
    // The clamped step comes back, so the speaker gets exactly what was stored. It gets it before
    // the sentence below, which is therefore heard at the new rate. If there is no speaker yet,
    // say() makes one while speech is on, and speaker() applies the cached step.
    step = step_write(rate_, Rate_key, Speaker_rate_steps, step);
    if (speaker_)
        speaker_->set_rate(step);
    say(QStringLiteral("この速さで読み上げます"));
}

void Speech::set_pitch(int step)
{
    step = step_write(pitch_, Pitch_key, Speaker_pitch_steps, step);
    if (speaker_)
        speaker_->set_pitch(step);
    say(QStringLiteral("この高さで読み上げます"));
}

void Speech::set_volume(int step)
{
    step = step_write(volume_, Volume_key, Speaker_volume_steps, step);
    if (speaker_)
        speaker_->set_volume(step);
    say(QStringLiteral("この大きさで読み上げます"));
}

bool Speech::speaker_names()
{
    if (!speaker_names_)
        speaker_names_ = voice_settings.flag(Speaker_names_key, true);
    return *speaker_names_;
}

void Speech::set_speaker_names(bool on)
{
    speaker_names_ = on;
    voice_settings.write_flag(Speaker_names_key, on);
}

QString Speech::voice()
{
    if (!voice_)
        voice_ = voice_settings
                     .read<QString>(Voice_key, voice_name_parse,
                         QStringLiteral("a voice's name on one line of at most %1 characters")
                             .arg(Voice_name_limit))
                     .value_or(QString());
    return *voice_;
}

void Speech::set_voice(const QString& name)
{
    // A refused name becomes the empty one, and that is also what is stored: the choice falls back
    // to the service's default voice.
    voice_ = voice_name_parse(name).value_or(QString());
    voice_settings.write(Voice_key, *voice_);
    if (speaker_)
        speaker_->set_voice(*voice_);
    say(QStringLiteral("この声で読み上げます"));
}

QString Speech::language() const
{
    return spoken_language();
}

// A cached answer ends the matter at once. Otherwise the request is put on the watch list before
// speaker() is called, because a speaker made there asks for the voices of each watched language;
// voices_ask() then finds the language already asked. The last branch serves a speaker that failed
// earlier, when speaker() returns null without telling anyone. A failure is told as an empty list
// but not stored in voices_, so a later request can still ask.
void Speech::voices_find(
    const QString& language, QObject* owner, std::function<void(const Voices&)> shown)
{
    const auto found = voices_.find(language);
    if (found != voices_.end()) {
        shown({Voices::State::Found, found->second});
        return;
    }
    voices_watched_.push_back({owner, language, shown});
    if (!speaker_ && !on()) {
        shown({Voices::State::Off, {}});
        return;
    }
    shown(
        {speaker_ && unresponsive_ && !ready_ ? Voices::State::Unanswered : Voices::State::Looking,
            {}});
    // Without a speaker there are none.
    if (speaker())
        voices_ask(language);
    else
        voices_tell({Voices::State::Found, {}}, &language);
}

// voices_asked_ belongs to the present speaker and is emptied when a new one is made, so that one
// is asked afresh.
void Speech::voices_ask(const QString& language)
{
    if (!speaker_ || voices_asked_.contains(language))
        return;
    voices_asked_ << language;
    speaker_->voices_find(language);
}

void Speech::voices_tell(const Voices& known, const QString* language)
{
    // The watches to tell are copied out first: a callback may call voices_find(), which grows
    // voices_watched_ and would invalidate the iterators. The owner is checked again before each
    // call, since an earlier callback may have destroyed it.
    std::vector<VoicesWatch> told;
    for (auto it = voices_watched_.begin(); it != voices_watched_.end();) {
        if (!it->owner) {
            it = voices_watched_.erase(it);
        } else if (language && it->language != *language) {
            ++it;
        } else {
            told.push_back(*it);
            // Waiting goes on until the voices are found.
            it = known.state == Voices::State::Found ? voices_watched_.erase(it) : it + 1;
        }
    }
    for (const VoicesWatch& w : told)
        if (w.owner)
            w.shown(known);
}

void Speech::set_language(const QString& language)
{
    if (speaker_ && language != language_)
        speaker_->set_language(language);
    language_ = language;
}

Speaker* Speech::speaker()
{
    // Failed speakers are destroyed here, on a call from this side, and not inside the callback by
    // which they reported the failure.
    retired_.clear();
    // After a failure unavailable_ keeps each new text from trying again; set_on(true) clears it.
    if (!speaker_ && !unavailable_) {
        QString problem;
        speaker_ = make_ ? make_(*this, &problem) : nullptr;
        if (!speaker_) {
            speaker_failed(problem);
            return nullptr;
        }
        ready_ = false;
        unresponsive_ = false;
        // Runs from the making of the speaker until speaker_ready() or speaker_failed() stops it.
        connect_limit_->set_interval(Connect_limit_ms);
        connect_limit_->set_enabled(true);
        // Left at 0, the service's own hold.
        if (rate() != 0)
            speaker_->set_rate(rate());
        if (pitch() != 0)
            speaker_->set_pitch(pitch());
        if (volume() != 0)
            speaker_->set_volume(volume());
        if (!voice().isEmpty())
            speaker_->set_voice(voice());
        language_ = spoken_language();
        if (!language_.isEmpty())
            speaker_->set_language(language_);
        voices_asked_.clear();
        // Copied because a speaker that answered at once would change the list through
        // voices_tell().
        const std::vector<VoicesWatch> waiting = voices_watched_;
        for (const VoicesWatch& w : waiting)
            voices_ask(w.language);
    }
    return speaker_.get();
}

void Speech::say(const QString& text)
{
    if (text.trimmed().isEmpty() || !on())
        return;
    Speaker* s = speaker();
    if (!s)
        return;
    // What was being said is cut off: whatever waited for its end goes on now.
    quiet();
    // Numbers start at 1, as 0 in waiting_ and speaking_ means no text.
    const quint64 id = ++last_id_;
    s->say(id, text);
    if (unresponsive_)
        return; // said all the same, in case the service comes back, but not waited for
    // From here busy() is true and hold() takes effect. On the early return above it stays false,
    // so nothing is held for a service that has stopped answering.
    waiting_ = id;
    start_limit_->set_interval(Start_limit_ms);
    start_limit_->set_enabled(true);
}

// Does not stop the speaker; callers do that where it is wanted. The numbers are cleared before
// the timers resume, so whatever a resumed timer sets off finds busy() false, and late callbacks
// for the old text no longer match.
void Speech::quiet()
{
    waiting_ = 0;
    speaking_ = 0;
    start_limit_->set_enabled(false);
    holds_release();
}

void Speech::hold(ClockTimer& timer, QObject* owner)
{
    if (!busy())
        return;
    // The same timer and owner are entered once, so each hold() is matched by a single resume().
    for (const Hold& h : holds_)
        if (h.timer == &timer && h.owner == owner)
            return;
    timer.hold();
    holds_.push_back({owner, &timer});
}

void Speech::holds_release()
{
    // Swapped out first, so that a resume leading back to hold() or quiet() works on a fresh list
    // and not on the one being walked.
    std::vector<Hold> held;
    held.swap(holds_);
    for (const Hold& h : held)
        if (h.owner)
            h.timer->resume();
}

void Speech::give_up()
{
    if (waiting_ == 0)
        return;
    if (!ready_) {
        // Still reaching the service: nothing waits for it longer, and it is said all the
        // same once the service is there, unless another text comes first.
        quiet();
        return;
    }
    if (speaker_)
        speaker_->stop();
    // Later texts are still handed over but not waited for, until a callback shows that the
    // service answers again.
    unresponsive_ = true;
    quiet();
    if (!late_said_) {
        // Set before Report(), because the listener installed in the constructor feeds what is
        // shown back into say(). connect_given_up() shares the flag, so a slow service is reported
        // once in all.
        late_said_ = true;
        Report(Tr("speech: the speech service did not begin to speak within %1 s; reading goes on "
                  "without waiting for it")
                   .arg(Start_limit_ms / 1000));
    }
}

void Speech::connect_given_up()
{
    if (ready_ || !speaker_)
        return;
    unresponsive_ = true;
    quiet();
    // Watches stay on the list for any state but Found, so voices that arrive late still reach
    // them.
    voices_tell({Voices::State::Unanswered, {}}, nullptr);
    // Made only to list the voices, it held up nothing.
    if (!on())
        return;
    if (!late_said_) {
        late_said_ = true;
        Report(Tr("speech: the speech service did not answer within %1 s; reading goes on without "
                  "waiting for it")
                   .arg(Connect_limit_ms / 1000));
    }
}

void Speech::speaker_ready()
{
    ready_ = true;
    unresponsive_ = false;
    connect_limit_->set_enabled(false);
    // A text said while the speaker connected has its full time from now.
    if (waiting_ != 0)
        start_limit_->set_enabled(true);
}

void Speech::speaker_started(quint64 id)
{
    // Even a callback for a text already cut off proves that the service answers. Only the number
    // is then checked: if text 8 replaced text 7, a late start of 7 finds waiting_ at 8 and
    // changes nothing more.
    unresponsive_ = false;
    if (id != waiting_)
        return;
    waiting_ = 0;
    speaking_ = id;
    start_limit_->set_enabled(false);
}

void Speech::speaker_ended(quint64 id)
{
    unresponsive_ = false;
    // A text can end without having begun, as when the engine reports an error, so waiting_ is
    // compared too.
    if (id == waiting_ || id == speaking_)
        quiet();
}

void Speech::speaker_failed(const QString& problem)
{
    // Set before Report() below leads back into say(), which then gets no speaker and does not try
    // to make another.
    unavailable_ = true;
    // Kept alive because this call may come from the speaker's own code; speaker() deletes it
    // later.
    if (speaker_)
        retired_.push_back(std::move(speaker_));
    connect_limit_->set_enabled(false);
    quiet();
    voices_tell({Voices::State::Found, {}}, nullptr);
    if (unavailable_said_)
        return;
    unavailable_said_ = true;
    Report(
        Tr("speech is not available (%1). Reading aloud needs speech-dispatcher with a voice: on "
           "Debian, the packages qt6-speech-speechd-plugin, speech-dispatcher and "
           "speech-dispatcher-espeak-ng. Reading goes on in silence.")
            .arg(problem));
}

void Speech::speaker_note(const QString& note)
{
    if (note_said_)
        return;
    note_said_ = true;
    std::fprintf(stderr, "nemori: %s\n", note.toUtf8().constData());
    std::fflush(stderr);
}

void Speech::speaker_voices(const QString& language, const QStringList& names)
{
    // Kept for later calls of voices_find(). The speaker must give back the language string just
    // as it was asked for, since both the map and the watches compare it exactly.
    voices_[language] = names;
    voices_tell({Voices::State::Found, names}, &language);
}

void Speech::speaker_voice_missing(const QString& name)
{
    if (missing_said_.contains(name))
        return;
    missing_said_ << name;
    Report(Tr("speech: the voice \"%1\" kept in [voice] Voice is none of the speech service's "
              "voices; reading with its default voice")
               .arg(name));
}

bool Speech::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift is not among the modifiers refused, so Shift+V toggles as well.
    if (key->key() != Qt::Key_V
        || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Objects that are not widgets are passed over, so the key is acted on when it reaches a
    // widget. The focus widget is tested as well as the watched one, and an open menu keeps V for
    // itself.
    if (!widget || typing_into(QApplication::focusWidget()) || typing_into(widget)
        || qobject_cast<QMenu*>(widget->window()))
        return false;
    // Taken here, in every window: V is no reading key, and a held V toggles once.
    if (!key->isAutoRepeat())
        toggle();
    // Consuming the event, repeats included, keeps it from travelling on to parent widgets, where
    // this filter would see it and toggle again.
    return true;
}

Speech* Speech_current()
{
    return current_speech;
}

void Speech_say(const QString& text)
{
    if (current_speech)
        current_speech->say(text);
}

void Speech_language(const QString& language)
{
    spoken_language() = language;
    if (current_speech)
        current_speech->set_language(language);
}

bool Speech_speaker_names()
{
    return current_speech ? current_speech->speaker_names() : true;
}

void Speech_hold(ClockTimer& timer, QObject* owner)
{
    if (current_speech)
        current_speech->hold(timer, owner);
}

namespace {

// Owned by the widget it watches, so it needs no deleting elsewhere. The text is asked for at each
// event and so reflects the widget's state at that moment. Events are only observed, never
// consumed.
class Describer final : public QObject {
public:
    Describer(QWidget* widget, std::function<QString()> text)
        : QObject(widget)
        , text_(std::move(text))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Enter || event->type() == QEvent::FocusIn)
            Speech_say(text_());
        return false;
    }

private:
    std::function<QString()> text_;
};

} // namespace

void Speech_describe(QWidget* widget, std::function<QString()> text)
{
    new Describer(widget, std::move(text));
}

void Speech_menu_add(QMenu* menu)
{
    Speech* speech = current_speech;
    if (!speech)
        return;
    // The menu may outlive the Speech, so each action checks this pointer before using it.
    QPointer<Speech> alive = speech;
    QAction* aloud = menu->addAction(Tr("Read aloud") + QStringLiteral("\tV"));
    aloud->setCheckable(true);
    aloud->setChecked(speech->on());
    QObject::connect(aloud, &QAction::triggered, menu, [alive] {
        if (alive)
            alive->toggle();
    });
    const int rate = speech->rate();
    // A negative number brings its own sign, so only a positive one is given a "+": 2 shows as +2
    // and -2 as -2. The text after the tab goes in the menu's shortcut column.
    const QString now
        = rate == 0 ? Tr("the service's rate") : Tr("now %1%2").arg(rate > 0 ? "+" : "").arg(rate);
    QAction* slower = menu->addAction(Tr("Read slower") + QLatin1Char('\t') + now);
    slower->setEnabled(speech->on() && rate > -Speaker_rate_steps);
    QObject::connect(slower, &QAction::triggered, menu, [alive] {
        // The rate is read again when the action fires, not taken from the value shown when the
        // menu was built.
        if (alive)
            alive->set_rate(alive->rate() - 1);
    });
    QAction* faster = menu->addAction(Tr("Read faster") + QLatin1Char('\t') + now);
    faster->setEnabled(speech->on() && rate < Speaker_rate_steps);
    QObject::connect(faster, &QAction::triggered, menu, [alive] {
        if (alive)
            alive->set_rate(alive->rate() + 1);
    });
}

std::unique_ptr<Speaker> Speech_module_speaker(SpeakerListener& listener, QString* problem)
{
    // A module once found stays loaded (Library_symbol): its thread may outlive a speaker that
    // it made. One that is not there or is refused is looked at again when speech is next
    // turned on, as the reader may have mended it meanwhile.
    static std::map<QString, Speaker_make_function> found; // by path: tests move the folder
    const QString path = App_folder() + QStringLiteral("/nemori-speech.so");
    // A reference into the map, so the assignment in the switch below fills the cache. A failure
    // leaves the entry null, and the next call looks at the file again.
    Speaker_make_function& make = found[path];
    if (!make) {
        const LibrarySymbol module = Library_symbol(path, Speaker_make_symbol);
        const QString shown = QDir::toNativeSeparators(path);
        QString why;
        switch (module.failure) {
        case LibraryFailure::None:
            // The cast cannot be checked by the compiler: the module's exported function must have
            // exactly this signature.
            make = reinterpret_cast<Speaker_make_function>(module.address);
            break;
        case LibraryFailure::Missing:
            why = QStringLiteral("no speech module: %1 is missing").arg(shown);
            break;
        case LibraryFailure::Damaged:
            why = QStringLiteral("the speech module is damaged: %1: %2").arg(shown, module.problem);
            break;
        case LibraryFailure::Unloadable:
            why = QStringLiteral("the speech module cannot be loaded: %1").arg(module.problem);
            break;
        case LibraryFailure::No_symbol:
            why = QStringLiteral("%1 is not nemori's speech module (%2)")
                      .arg(shown, module.problem);
            break;
        }
        if (!make) {
            if (problem)
                *problem = why;
            return nullptr;
        }
    }
    // Takes ownership of the raw pointer from the module. The module may also return null after
    // setting the problem, which speaker() treats like any other failure.
    return std::unique_ptr<Speaker>(make(&listener, problem));
}

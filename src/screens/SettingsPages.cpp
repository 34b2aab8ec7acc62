// SPDX-License-Identifier: MIT
#include "screens/SettingsPages.h"

#include "comforts/BoxLookChoice.h"
#include "comforts/Comforts.h"
#include "comforts/ReaderFlags.h"
#include "comforts/StoryLanguage.h"
#include "desktop/FullscreenView.h"
#include "desktop/Startup.h"
#include "desktop/WindowSettings.h"
#include "player/Form1.h"
#include "player/Translation.h"
#include "screens/Form4.h"
#include "toolkit/Language.h"
#include "toolkit/Scale.h"
#include "toolkit/SettingsGroup.h"
#include "voice/Speaker.h"
#include "voice/Speech.h"

#include <QApplication>
#include <QLocale>

#include <QPointer>
#include <deque>

namespace {

// [window] is read before the application exists, as the file's text (desktop/WindowSettings).
const SettingsGroup window_settings{QStringLiteral("window"), SettingsGroup::Reading::Text};
// The Voice page's choices name this group as their place in the store. Their functions read and
// write it directly only while there is no running Speech; otherwise the Speech is asked instead.
const SettingsGroup voice_settings{QStringLiteral("voice")};

// The stored form of a yes or no. The checks compare against exactly "1", so every function here
// that reports a flag goes through this one.
QString flag_text(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Finds the fullscreen view that belongs to `window`, or to the nearest parent that has one;
// nullptr when there is none, or when `window` is null.
FullscreenView* view_of(QWidget* window)
{
    // Climbs through the parents because the settings may be opened over a dialog of the game
    // window. At each step only direct children count, so a view deeper inside some other widget
    // is not taken for this window's own.
    for (QWidget* w = window; w; w = w->parentWidget())
        if (auto* view = w->findChild<FullscreenView*>(QString(), Qt::FindDirectChildrenOnly))
            return view;
    return nullptr;
}

// Every open game window's box drawn in the look now stored.
void looks_apply()
{
    // Called after a new look is stored, since apply() takes no value and works from the store.
    // With no game window open the loop finds nothing and the stored value simply stays.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* game = qobject_cast<Form1*>(top))
            if (Comforts* comforts = Comforts_of(*game))
                comforts->look.apply();
}

// Describes a check kept among the reader's settings, off by default. It has no read or write
// function, so Setting_value and Setting_set go straight to the store; a caller that needs more to
// happen adds its own `write`, as the chapters choice does.
SettingChoice reader_flag(const ReaderFlag& flag, const char* applies = nullptr)
{
    return {.label = flag.caption,
        .kind = SettingChoice::Kind::Check,
        .group = &Reader_settings,
        .key = QString::fromLatin1(flag.key),
        .fallback = QStringLiteral("0"),
        .applies = applies};
}

// A step of the voice (rate, pitch, volume): the running Speech keeps what it read, so it is
// asked and told, and keeps the store.
SettingChoice voice_steps(const char* label, const QString& key, int steps, int (Speech::*get)(),
    void (Speech::*set)(int))
{
    // The range is the same on both sides of 0, the service's own setting: with `steps` 10 it
    // would run from -10 to 10. `get` and `set` are member functions of Speech, which lets rate,
    // pitch and volume share this one description.
    return {.label = label,
        .kind = SettingChoice::Kind::Steps,
        .group = &voice_settings,
        .key = key,
        .fallback = QStringLiteral("0"),
        .low = -steps,
        .high = steps,
        .read =
            [key, steps, get] {
                // Asked for anew at each call instead of being captured, so the choice holds no
                // pointer to a Speech that may be gone, and finds one that came later.
                Speech* speech = Speech_current();
                return QString::number(
                    speech ? (speech->*get)() : voice_settings.number(key, 0, -steps, steps));
            },
        .write =
            [key, set](const QString& value) {
                // Either the Speech is told or the store is written, never both: writing behind a
                // running Speech would leave it with the old value.
                if (Speech* speech = Speech_current())
                    (speech->*set)(value.toInt());
                else
                    voice_settings.write(key, value);
            }};
}

// The voices the speech service has for the language spoken now (the translation's while one
// shows), as they come: the page never waits for the service, which may answer late or never.
void voices_later(QObject* owner, SettingChoice::Shown shown)
{
    Speech* speech = Speech_current();
    // Without a Speech the answer is given at once, before this function returns, so the caller's
    // control must already exist when it asks.
    if (!speech) {
        shown({}, Tr("Reading aloud is not available here: no voices to offer."));
        return;
    }
    // An empty language means the story's own, named as Japanese in the notes. The search further
    // down still gets the empty text, not "ja".
    const QString language = speech->language();
    const QLocale spoken = language.isEmpty() ? QLocale(QLocale::Japanese) : QLocale(language);
    // The language, not a country's form of it: the voices are those of all its forms.
    const QString spoken_name
        = spoken.language() == QLocale::C ? language : QLocale::languageToString(spoken.language());
    // Only values are captured: the answer may come long after this function has returned. `owner`
    // is handed over with the request, and the Speech is looked up again inside.
    speech->voices_find(language, owner, [shown, spoken_name](const Speech::Voices& voices) {
        SettingChoice::Items items;
        for (const QString& name : voices.names)
            items.emplace_back(name, name);
        // Only this state says that the list of names is final. In the others a missing name
        // proves nothing, so the kept voice is not marked as lacking.
        const bool found = voices.state == Speech::Voices::State::Found;
        // The voice kept stays on the list while it is looked for, and is shown as lacking once
        // the service has said it has it no more.
        Speech* now = Speech_current();
        // Read when the answer arrives, not when the question was asked: the reader may have
        // chosen another voice in between.
        const QString kept = now ? now->voice() : QString();
        // Only the caption changes when the voice is lacking; the value stays the plain name, so
        // the list can still find and select it and the reader's choice is not lost.
        if (!kept.isEmpty() && !voices.names.contains(kept))
            items.emplace_back(
                found ? Tr("%1 (not found: the default speaks)").arg(kept) : kept, kept);
        // The states without a final answer are tested first. Testing for an empty list earlier
        // would claim that the service has no voice for the language while it is still being
        // looked for.
        QString note;
        if (voices.state == Speech::Voices::State::Off)
            note = Tr("Turn reading aloud on to choose among the speech service's voices.");
        else if (voices.state == Speech::Voices::State::Looking)
            note = Tr("Looking for the speech service's voices…");
        else if (voices.state == Speech::Voices::State::Unanswered)
            note = Tr("The speech service has not answered: its voices are shown once it does.");
        else if (voices.names.isEmpty())
            note = Tr("The speech service offers no voice for %1, the language read now.")
                       .arg(spoken_name);
        else
            note
                = Tr("The speech service's voices for %1, the language read now.").arg(spoken_name);
        shown(items, note);
    });
}

// Builds every page afresh for each settings window, as the notes and some choices depend on what
// is there now: an open game window, the translations found. The descriptions hold no current
// values; these are fetched through Setting_value when a control is shown.
std::vector<SettingsPage> pages_make(QWidget* over)
{
    // The functions below run when the reader changes something, which may be after `over` is
    // gone. The QPointer turns null then, and they fall back to writing the store alone.
    QPointer<QWidget> window = over;
    std::vector<SettingsPage> pages;

    // ---- Screen ----
    SettingChoice scale{.label = Tr_mark("Scale of every window"),
        .kind = SettingChoice::Kind::List,
        .group = &window_settings,
        .key = QStringLiteral("Scale"),
        .fallback = QStringLiteral("auto"),
        .items = {{Tr_mark("Automatic"), QStringLiteral("auto")}, {"1×", QStringLiteral("1")},
            {"2×", QStringLiteral("2")}, {"3×", QStringLiteral("3")}, {"4×", QStringLiteral("4")}},
        .applies = Tr_mark("At the next start: the windows are made at their scale as nemori "
                           "starts.")};
    // Without a `read` the check shows the stored flag, so each way of changing the fullscreen
    // state has to store it as well.
    SettingChoice fullscreen{.label = Tr_mark("The game window fills the screen"),
        .kind = SettingChoice::Kind::Check,
        .group = &window_settings,
        .key = QStringLiteral("Fullscreen"),
        .fallback = QStringLiteral("0"),
        .applies
        = view_of(over) ? nullptr : Tr_mark("When a game window opens: none is open here."),
        .write = [window](const QString& value) {
            // Three cases: a view in the other state is toggled, a view already in the wanted
            // state is left alone, and without a view the choice is stored for the next game
            // window. Toggling without comparing the states first would turn fullscreen off when
            // "1" is set while it is already on.
            const bool on = value == QLatin1String("1");
            FullscreenView* view = window ? view_of(window) : nullptr;
            if (view && view->active() != on)
                view->toggle(); // which keeps the choice too
            else if (!view)
                Window_fullscreen_write(on);
        }};
    SettingChoice fill{.label = Tr_mark("How fullscreen shows the game window"),
        .kind = SettingChoice::Kind::List,
        .group = &window_settings,
        .key = QStringLiteral("Fullscreen_mode"),
        .fallback = QStringLiteral("fill"),
        .items = {{Tr_mark("Fill the screen"), QStringLiteral("fill")},
            {Tr_mark("Whole pixels only"), QStringLiteral("whole")}},
        .write = [window](const QString& value) {
            // A value that cannot be parsed counts as Fill, the same as the fallback "fill". The
            // mode is stored first and then given to an open view, so the change shows at once.
            const FillMode mode = Fill_mode_parse(value).value_or(FillMode::Fill);
            Window_fill_mode_write(mode);
            if (FullscreenView* view = window ? view_of(window) : nullptr)
                view->set_mode(mode);
        }};
    pages.push_back({Tr_mark("Screen"), {scale, fullscreen, fill}});

    // ---- Reading ----
    SettingChoice keep = reader_flag(Reader_keep_chapters);
    // Replaces the plain store write, because an open chapter select has its buttons made already:
    // after the flag is written, each one is told to bring them up to date.
    keep.write = [](const QString& value) {
        Reader_flag_write(Reader_keep_chapters, value == QLatin1String("1"));
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* select = qobject_cast<Form4*>(top))
                select->Chapter_buttons();
    };
    pages.push_back({Tr_mark("Reading"),
        {reader_flag(Reader_skip_unread), reader_flag(Reader_finish_typing), keep}});

    // ---- Voice ----
    // The running Speech keeps what it read: it is asked and told, and keeps the store.
    SettingChoice aloud{.label = Tr_mark("Read aloud what the windows show"),
        .kind = SettingChoice::Kind::Check,
        .group = &voice_settings,
        .key = QStringLiteral("Enabled"),
        .fallback = QStringLiteral("0"),
        .read =
            [] {
                // The Speech's own state goes before the store. Both branches yield "1" or "0", so
                // the check box needs no knowledge of where the value came from.
                Speech* speech = Speech_current();
                return speech ? flag_text(speech->on())
                              : flag_text(voice_settings.flag(QStringLiteral("Enabled"), false));
            },
        .write =
            [](const QString& value) {
                if (Speech* speech = Speech_current())
                    speech->set_on(value == QLatin1String("1"));
                else
                    voice_settings.write(QStringLiteral("Enabled"), value);
            }};
    // The three step choices differ only in label, key, range and the pair of Speech functions
    // they call. The range constants come from the speaker, so control, store and speech share the
    // same limits.
    SettingChoice rate = voice_steps(Tr_mark("Speech rate (0: the service's own)"),
        QStringLiteral("Rate"), Speaker_rate_steps, &Speech::rate, &Speech::set_rate);
    SettingChoice pitch = voice_steps(Tr_mark("Pitch of the voice (0: the service's own)"),
        QStringLiteral("Pitch"), Speaker_pitch_steps, &Speech::pitch, &Speech::set_pitch);
    SettingChoice volume = voice_steps(Tr_mark("Volume of the voice (0: the service's own)"),
        QStringLiteral("Volume"), Speaker_volume_steps, &Speech::volume, &Speech::set_volume);
    // The single fixed item has an empty value, which stands for the default voice. Names are
    // added by voices_later. As `read` is set, Setting_value does not check the kept name against
    // the fixed items, where a real voice would look damaged.
    SettingChoice voice{.label = Tr_mark("Voice to read with"),
        .kind = SettingChoice::Kind::List,
        .group = &voice_settings,
        .key = QStringLiteral("Voice"),
        .fallback = QString(),
        .items = {{Tr_mark("The speech service's default for the language"), QString()}},
        .read =
            [] {
                Speech* speech = Speech_current();
                return speech ? speech->voice()
                              : voice_settings.text(QStringLiteral("Voice")).value_or(QString());
            },
        .write =
            [](const QString& value) {
                if (Speech* speech = Speech_current())
                    speech->set_voice(value);
                else
                    voice_settings.write(QStringLiteral("Voice"), value);
            },
        .later = voices_later};
    // The one choice here that is on by default. The "1" of the fallback and the `true` given to
    // flag() below say the same thing and must change together.
    SettingChoice names{.label = Tr_mark("Say who speaks before each message"),
        .kind = SettingChoice::Kind::Check,
        .group = &voice_settings,
        .key = QStringLiteral("Read_speaker_names"),
        .fallback = QStringLiteral("1"),
        .read =
            [] {
                Speech* speech = Speech_current();
                return flag_text(speech
                        ? speech->speaker_names()
                        : voice_settings.flag(QStringLiteral("Read_speaker_names"), true));
            },
        .write =
            [](const QString& value) {
                if (Speech* speech = Speech_current())
                    speech->set_speaker_names(value == QLatin1String("1"));
                else
                    voice_settings.write(QStringLiteral("Read_speaker_names"), value);
            }};
    // The order in this list is the order of the controls, and of the writes when the page goes
    // back to its defaults.
    pages.push_back({Tr_mark("Voice"), {aloud, voice, rate, pitch, volume, names}});

    // ---- Look ----
    SettingChoice contrast{
        .label = Tr_mark("High contrast: a dark box, light text, a larger marker"),
        .kind = SettingChoice::Kind::Check,
        .group = &Look_settings,
        .key = QStringLiteral("Box_high_contrast"),
        .fallback = QStringLiteral("0"),
        .write = [](const QString& value) {
            // Stored first, applied second: looks_apply draws from the stored look, so the other
            // order would show the previous one.
            Look_high_contrast_write(value == QLatin1String("1"));
            looks_apply();
        }};
    // The items are filled in below from Look_opacities. Without a `read` the stored text must
    // match one of them exactly, or Setting_value reports it and shows 100.
    SettingChoice opacity{.label = Tr_mark("Opacity of the message box"),
        .kind = SettingChoice::Kind::List,
        .group = &Look_settings,
        .key = QStringLiteral("Box_opacity"),
        .fallback = QStringLiteral("100"),
        .applies = Tr_mark("The text stays opaque. High contrast keeps its box opaque: its "
                           "contrast needs a solid ground."),
        .write = [](const QString& value) {
            Look_settings.write(QStringLiteral("Box_opacity"), value);
            looks_apply();
        }};
    // The captions are the values with a percent sign, the same in every language.
    static std::deque<QByteArray> percents;
    // Filled only once. The items keep bare pointers to the captions, so the texts must outlive
    // every page; a local list would leave the pointers dangling. An opacity of 100 gives the
    // caption "100 %" and the value "100". Caption and value are paired by index below, so both
    // must follow the order of Look_opacities.
    if (percents.empty())
        for (const int each : Look_opacities)
            percents.push_back(QStringLiteral("%1 %").arg(each).toUtf8());
    for (std::size_t i = 0; i < percents.size(); ++i)
        opacity.items.emplace_back(percents[i].constData(), QString::number(Look_opacities[i]));
    // Only the fonts with every character the box can show are offered: the list fills as they
    // are worked out, the first time the window opens.
    SettingChoice font{.label = Tr_mark("Font of the messages"),
        .kind = SettingChoice::Kind::List,
        .group = &Look_settings,
        .key = QStringLiteral("Message_font"),
        .fallback = QString(),
        .items = {{Tr_mark("The designed font"), QString()}},
        .applies = Tr_mark("Only fonts with every character of the story are offered. The "
                           "original's characters keep their cells, each drawn in the middle "
                           "of its own; a translation is laid out in the font where it fits "
                           "the box's lines."),
        .read = [] { return Look_message_font(); },
        .write =
            [](const QString& value) {
                // The name is stored as given, empty for the designed font, and then the open
                // boxes are drawn with it.
                Look_message_font_write(value);
                looks_apply();
            },
        .later =
            [](QObject* owner, SettingChoice::Shown shown) {
                // The language is taken when the list is made, so the fonts offered fit the
                // translation chosen at that moment. The note is empty, which keeps the label
                // under the list hidden.
                Look_fonts_find(Translation_language(), owner,
                    [shown = std::move(shown)](const QStringList& families) {
                        SettingChoice::Items items;
                        for (const QString& family : families)
                            items.emplace_back(family, family);
                        shown(items, QString());
                    });
            }};
    SettingChoice spacing{.label = Tr_mark("Letter spacing of a translation (pixels)"),
        .kind = SettingChoice::Kind::Steps,
        .group = &Look_settings,
        .key = QStringLiteral("Letter_spacing"),
        .fallback = QStringLiteral("0"),
        .low = 0,
        .high = Look_spacing_most,
        .applies = Tr_mark("For a translation's text only: the original's characters fill the "
                           "box's cells, with no room between them. A text that would not fit "
                           "the box's lines is spaced less."),
        .write = [](const QString& value) {
            // Written as the text of the number. Setting_value reads it back with the same `low`
            // and `high` as the spin box, so both must stay in step with Look_spacing_most.
            Look_settings.write(QStringLiteral("Letter_spacing"), value);
            looks_apply();
        }};
    pages.push_back({Tr_mark("Look"), {contrast, opacity, font, spacing},
        Tr_mark("The message box lies below the picture and never hides it; its lines and "
                "columns stay the same in every look.")});

    // ---- Language ----
    SettingChoice language{.label = Tr_mark("Language of nemori's own texts"),
        .kind = SettingChoice::Kind::List,
        .group = &Reader_settings,
        .key = QStringLiteral("Program_language"),
        .fallback = QStringLiteral("auto"),
        .items = {{Tr_mark("The desktop's"), QStringLiteral("auto")},
            {"English", QStringLiteral("en")}, {"日本語", QStringLiteral("ja")}},
        .applies = Tr_mark("For menus and windows opened from now on; the story's own texts "
                           "stay as written."),
        .read = [] { return Language_choice_text(Language_choice()); },
        .write =
            [](const QString& value) {
                // A value that does not parse becomes Automatic, the same choice as the fallback
                // "auto".
                Language_choice_write(
                    Language_choice_parse(value).value_or(LanguageChoice::Automatic));
            }};
    // The story's language: the original, or a translation found in tl/ beside dat/.
    const QStringList found = Translation_languages();
    // With nothing to choose from, the story's choice is left out and a note says why, in place of
    // a list with the original alone.
    if (found.isEmpty()) {
        pages.push_back({Tr_mark("Language"), {language},
            Tr_mark("The story is shown in its own language: no translation is installed.")});
    } else {
        // The captions live as long as any page made from them; a few names at most.
        static std::deque<QByteArray> captions;
        SettingChoice story{.label = Tr_mark("Language of the story"),
            .kind = SettingChoice::Kind::List,
            .group = &Reader_settings,
            .key = Story_language_key,
            .fallback = QString(),
            .items = {{Tr_mark("Original"), QString()}},
            .read = [] { return Translation_language(); },
            .write =
                [](const QString& value) {
                    // Tells whether some open game window took the choice. The two calls after the
                    // loop are for the title and other places without a game; with one open, its
                    // own language part does the change.
                    bool shown = false;
                    for (QWidget* top : QApplication::topLevelWidgets())
                        if (auto* game = qobject_cast<Form1*>(top))
                            if (Comforts* comforts = Comforts_of(*game)) {
                                comforts->language.Language_choose(value);
                                shown = true;
                            }
                    if (!shown) {
                        Translation_choose(value);
                        Story_language_write(value);
                    }
                    // A font may have the translation's characters and not the original's.
                    looks_apply();
                }};
        for (const QString& each : found) {
            // A name Qt does not know gives the C locale, and the name is then shown as it is. A
            // known one is spelled out: "de" becomes "German (de)".
            const QLocale::Language known = QLocale(each).language();
            captions.push_back((known == QLocale::C
                    ? each
                    : QStringLiteral("%1 (%2)").arg(QLocale::languageToString(known), each))
                                   .toUtf8());
            // The pointer stays good because the captions are static and none is ever removed. The
            // value stored is the name as found, not the caption.
            story.items.emplace_back(captions.back().constData(), each);
        }
        pages.push_back({Tr_mark("Language"), {language, story}});
    }

    // ---- Keys ----
    pages.push_back({Tr_mark("Keys"), {}, nullptr, true});
    // The pages stand in the order they were added: Screen, Reading, Voice, Look, Language, Keys.
    // The window uses this index for its page list, its stack and its refresh functions alike.
    return pages;
}

} // namespace

// The one way in from outside; `over` may be null, and the choices then act on the store where
// they would otherwise need a window.
std::vector<SettingsPage> Settings_pages(QWidget* over)
{
    return pages_make(over);
}

// The value comes from the choice's own `read` if it has one, otherwise from the store in a form
// that suits the kind of control. Page_defaults compares the result with `fallback`, so both must
// be written alike: "0", not "false".
QString Setting_value(const SettingChoice& choice)
{
    if (choice.read)
        return choice.read();
    switch (choice.kind) {
    case SettingChoice::Kind::Check:
        // The fallback text is turned into the flag's default: "1" means on, anything else off.
        return flag_text(choice.group->flag(choice.key, choice.fallback == QLatin1String("1")));
    case SettingChoice::Kind::Steps:
        // The bounds of the spin box go along with the key, so the store is read under the same
        // limits the control offers.
        return QString::number(
            choice.group->number(choice.key, choice.fallback.toInt(), choice.low, choice.high));
    case SettingChoice::Kind::List:
        break;
    }
    const std::optional<QString> stored = choice.group->text(choice.key);
    if (!stored)
        return choice.fallback;
    // Gathers the values passed over, for use in the report if none matches. For the scale and a
    // stored "5" that is "auto, 1, 2, 3, 4".
    QStringList values;
    for (const auto& item : choice.items) {
        // Blanks around the stored text are forgiven, so " 2 " reads as "2"; letter case is not,
        // so "Auto" does not match "auto". The item's own text is returned, which a combo box can
        // find among its data.
        if (item.second == stored->trimmed())
            return item.second;
        values << item.second;
    }
    // The damaged text is reported but not overwritten: it stays in the store until the reader
    // sets a value.
    choice.group->report_once(
        choice.key, choice.group->damaged(choice.key, *stored, values.join(QStringLiteral(", "))));
    return choice.fallback;
}

// A choice with its own `write` is wholly responsible for both storing and applying. Without one
// the value is only stored, as for the scale, which is read at the next start.
void Setting_set(const SettingChoice& choice, const QString& value)
{
    if (choice.write)
        choice.write(value);
    else
        choice.group->write(choice.key, value);
}

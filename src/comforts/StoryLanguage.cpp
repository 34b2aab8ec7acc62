// SPDX-License-Identifier: MIT
#include "comforts/StoryLanguage.h"

#include "comforts/ReaderFlags.h"
#include "player/Form1.h"
#include "player/Translation.h"
#include "toolkit/Language.h"
#include "toolkit/Report.h"

#include <QActionGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>

// Story_language_write stores under this key and Story_language_start reads it back. An empty
// value stands for the original text.
const QString Story_language_key = QStringLiteral("Language");

// A language given here goes before the stored one, even an empty one: with "en" stored, an empty
// argument still asks for the original. With neither, the wanted name is empty too.
void Story_language_start(const std::optional<QString>& language)
{
    const std::optional<QString> chosen
        = language ? language : Reader_settings.text(Story_language_key);
    const QString wanted = chosen.value_or(QString()).trimmed();
    if (!Translation_choose(wanted))
        Report(Tr("\"%1\" is no translation's name (tl/LANG/ beside dat/); showing "
                  "the original")
                   .arg(wanted));
}

bool Story_language_write(const QString& language)
{
    return Reader_settings.write(Story_language_key, language);
}

StoryLanguage::StoryLanguage(Form1& game)
    : game_(game)
{
    game.installEventFilter(this);
    game.Menu_entries_join(
        MenuPlace::Screen, this, [this](QMenu* menu) { Menu_entries_add(menu); });
}

// Switches what is shown while the chosen translation stays chosen, and stores nothing. Without a
// translation there is nothing to switch to.
void StoryLanguage::Translation_toggle()
{
    if (Translation_language().isEmpty())
        return;
    Translation_show(!Translation_shown());
    game_.message.Message_redraw();
    // The chapter's title is set as text on its label, so it has to be set again to follow the
    // switch.
    if (!game_.lbl_Chapter->isHidden())
        game_.lbl_Chapter->setText(game_.Chapter_title());
    if (changed)
        changed();
}

// The choice is made before the redraw, so the message on show is drawn again in the new language,
// and it is stored for the next start.
void StoryLanguage::Language_choose(const QString& language)
{
    Translation_choose(language);
    Story_language_write(language);
    game_.message.Message_redraw();
    if (changed)
        changed();
}

void StoryLanguage::Menu_entries_add(QMenu* menu)
{
    QStringList languages = Translation_languages();
    const QString& chosen = Translation_language();
    // Without this the menu would have no entry ticked for the language in use.
    if (!chosen.isEmpty() && !languages.contains(chosen))
        languages << chosen; // chosen on the command line, its folder gone since
    if (languages.isEmpty())
        return; // the game's data has no translation to choose
    QMenu* sub = menu->addMenu(Tr("Language"));
    // The group lets one entry be ticked at a time; as a child of the submenu it goes away with
    // it.
    auto* group = new QActionGroup(sub);
    const auto add = [&](const QString& caption, const QString& language) {
        QAction* entry = sub->addAction(caption);
        entry->setCheckable(true);
        entry->setChecked(language == chosen);
        group->addAction(entry);
        connect(entry, &QAction::triggered, this, [this, language] { Language_choose(language); });
    };
    // The empty name matches chosen when no translation is chosen, which ticks this entry.
    add(Tr("Original"), QString());
    for (const QString& language : std::as_const(languages)) {
        // "English (en)" where the name is one Qt knows; the folder's name alone otherwise.
        const QLocale::Language known = QLocale(language).language();
        add(known == QLocale::C
                ? language
                : QStringLiteral("%1 (%2)").arg(QLocale::languageToString(known), language),
            language);
    }
    if (!chosen.isEmpty()) {
        sub->addSeparator();
        QAction* toggle = sub->addAction(Tr("Show the original") + QStringLiteral("\tT"));
        toggle->setCheckable(true);
        toggle->setChecked(!Translation_shown());
        connect(toggle, &QAction::triggered, this, &StoryLanguage::Translation_toggle);
    }
}

bool StoryLanguage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &game_ || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is masked out; with Shift, Ctrl or Alt the key passes on, as does a plain T
    // when no translation is chosen.
    if (key->key() != Qt::Key_T || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier
        || Translation_language().isEmpty())
        return false;
    // Repeats are swallowed without acting, or holding T would flip the text back and forth.
    if (!key->isAutoRepeat())
        Translation_toggle();
    return true;
}

// SPDX-License-Identifier: MIT
#include "toolkit/Language.h"

#include "toolkit/Report.h"
#include "toolkit/SettingsGroup.h"

#include <QLocale>
#include <QTranslator>

namespace {

// As the file's text: a text may be translated before the application exists (a report of
// start-up), when a stored object must not be made.
const SettingsGroup reader_settings{QStringLiteral("reader"), SettingsGroup::Reading::Text};
const QString Choice_key = QStringLiteral("Program_language");

std::optional<Language> desktop_fixed;
std::optional<Language> program;

} // namespace

std::optional<LanguageChoice> Language_choice_parse(const QString& text)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("auto"))
        return LanguageChoice::Automatic;
    if (t == QLatin1String("en"))
        return LanguageChoice::English;
    if (t == QLatin1String("ja"))
        return LanguageChoice::Japanese;
    return std::nullopt;
}

QString Language_choice_text(LanguageChoice choice)
{
    switch (choice) {
    case LanguageChoice::English:
        return QStringLiteral("en");
    case LanguageChoice::Japanese:
        return QStringLiteral("ja");
    case LanguageChoice::Automatic:
        break;
    }
    return QStringLiteral("auto");
}

LanguageChoice Language_choice()
{
    return reader_settings
        .read<LanguageChoice>(Choice_key, Language_choice_parse, QStringLiteral("auto, en or ja"))
        .value_or(LanguageChoice::Automatic);
}

bool Language_choice_write(LanguageChoice choice)
{
    program.reset();
    return reader_settings.write(Choice_key, Language_choice_text(choice));
}

Language Language_desktop()
{
    if (desktop_fixed)
        return *desktop_fixed;
    // The first language the desktop asks for decides (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
    const QStringList wanted = QLocale::system().uiLanguages();
    if (!wanted.isEmpty() && QLocale(wanted.first()).language() == QLocale::Japanese)
        return Language::Japanese;
    return Language::English;
}

void Language_desktop_set(std::optional<Language> fixed)
{
    desktop_fixed = fixed;
    program.reset();
}

void Language_reset()
{
    program.reset();
}

Language Language_program()
{
    if (!program) {
        // The report of a damaged choice asks for the language while the choice is read: it is
        // told in the desktop's.
        static bool choosing = false;
        if (choosing)
            return Language_desktop();
        choosing = true;
        const LanguageChoice choice = Language_choice();
        choosing = false;
        switch (choice) {
        case LanguageChoice::English:
            program = Language::English;
            break;
        case LanguageChoice::Japanese:
            program = Language::Japanese;
            break;
        case LanguageChoice::Automatic:
            program = Language_desktop();
            break;
        }
    }
    return *program;
}

namespace {

// Loaded at the first Japanese text only: an English reader never reads the file. The resource
// is stored uncompressed, so the translator reads it where it lies in the binary. Never freed:
// a text may still be translated as the program ends.
const QTranslator& japanese()
{
    static const QTranslator* const translator = [] {
        auto* t = new QTranslator;
        if (!t->load(QStringLiteral(":/translations/nemori_ja.qm")))
            Report(QStringLiteral("the Japanese of nemori's own texts is missing from the binary: "
                                  "they are shown in English"));
        return t;
    }();
    return *translator;
}

} // namespace

QString Translation_japanese(const char* english)
{
    return japanese().translate("nemori", english);
}

QString Tr(const char* english)
{
    if (Language_program() == Language::Japanese) {
        QString japanese = Translation_japanese(english);
        if (!japanese.isEmpty())
            return japanese;
    }
    return QString::fromUtf8(english);
}

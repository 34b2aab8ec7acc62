// SPDX-License-Identifier: MIT
#include "comforts/BoxLookChoice.h"

#include "comforts/ReaderFlags.h"
#include "player/Form1.h"
#include "player/GameData.h"
#include "player/Script.h"
#include "player/Translatable.h"
#include "player/Translation.h"
#include "state/Module1.h"
#include "toolkit/ChapterFile.h"
#include "toolkit/Fonts.h"
#include "toolkit/SettingsGroup.h"

#include <QSet>

#include <algorithm>
#include <iterator>
#include <optional>

const SettingsGroup Look_settings{QStringLiteral("look")};

namespace {
const QString High_contrast_key = QStringLiteral("Box_high_contrast");
const QString Opacity_key = QStringLiteral("Box_opacity");
const QString Font_key = QStringLiteral("Message_font");
const QString Spacing_key = QStringLiteral("Letter_spacing");

void characters_add(QSet<char32_t>& into, const QString& text)
{
    for (const char32_t c : text.toUcs4())
        if (c >= 0x20 && c != Name_placeholder && c != 0x7F)
            into.insert(c);
}

// A set of texts: the story in a language, and the hero's name, which shows in it.
QString covering_key(const QString& language)
{
    return language + QLatin1Char('\n') + Game_state.Chara_nm;
}

// The font found missing since it was stored: reported once, as a damaged value is.
QString font_fallback(const QString& family)
{
    Look_settings.report_once(Font_key,
        Look_settings.damaged(Font_key, family,
            QStringLiteral("an installed font with every character the story shows")));
    return QString();
}

} // namespace

const int Look_opacities[7] = {100, 90, 80, 70, 60, 50, 40};

bool Look_high_contrast()
{
    return Look_settings.flag(High_contrast_key, false);
}

bool Look_high_contrast_write(bool on)
{
    return Look_settings.write_flag(High_contrast_key, on);
}

int Look_opacity()
{
    const auto parse = [](const QString& text) -> std::optional<int> {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (ok
            && std::find(std::begin(Look_opacities), std::end(Look_opacities), value)
                != std::end(Look_opacities))
            return value;
        return std::nullopt;
    };
    return Look_settings
        .read<int>(Opacity_key, parse, QStringLiteral("100, 90, 80, 70, 60, 50 or 40"))
        .value_or(100);
}

int Look_letter_spacing()
{
    return Look_settings.number(Spacing_key, 0, 0, Look_spacing_most);
}

QString Look_message_font()
{
    const auto parse = [](const QString& text) -> std::optional<QString> {
        const QString family = text.trimmed();
        if (family.size() > 200)
            return std::nullopt;
        for (const QChar c : family)
            if (c.category() == QChar::Other_Control)
                return std::nullopt;
        return family;
    };
    return Look_settings.read<QString>(Font_key, parse, QStringLiteral("the name of a font family"))
        .value_or(QString());
}

bool Look_message_font_write(const QString& family)
{
    return Look_settings.write(Font_key, family);
}

std::vector<char32_t> Story_characters(const QString& language, const QString& hero)
{
    QSet<char32_t> found;
    characters_add(found, hero);
    // What the original cannot hold shows as "?".
    found.insert(U'?');
    for (int n = 0; n <= 5; ++n) {
        ChapterFile file;
        QString shown;
        QString problem;
        if (!Chapter_file_open(file, n, &shown, &problem))
            continue; // the reader hears of it when the chapter opens
        QStringList problems;
        const TranslationTable table
            = Translation_po_read(language, Translation_file(n), &problems);
        while (!file.at_end()) {
            const ScriptLine line = Line_parse(file.read_line());
            if (line.op != Op::Message && line.op != Op::Message_wait)
                continue;
            const MessageArg& m = line.message;
            const QString* text = table.size() ? table.find(Message_key(m)) : nullptr;
            const auto speaker = Speaker_key(m.name);
            const QString* name = table.size() && speaker ? table.find(*speaker) : nullptr;
            characters_add(found, name ? *name : m.name);
            if (text)
                characters_add(found, *text);
            else
                for (const QString& each : m.lines)
                    characters_add(found, each);
        }
    }
    // A byte that is not code page 932 shows as "?", never as itself.
    found.remove(0xFFFD);
    std::vector<char32_t> chars(found.cbegin(), found.cend());
    std::sort(chars.begin(), chars.end());
    return chars;
}

void Look_fonts_find(
    const QString& language, QObject* receiver, std::function<void(const QStringList&)> done)
{
    const QString hero = Game_state.Chara_nm;
    Fonts_covering_find(
        covering_key(language), [language, hero] { return Story_characters(language, hero); },
        receiver, std::move(done));
}

BoxLook Look_stored()
{
    QString font = Look_message_font();
    bool original = true;
    if (!font.isEmpty()) {
        const QString language = Translation_language();
        const std::optional<QStringList> covering = Fonts_covering_known(covering_key(language));
        if (!Font_family_installed(font) || (covering && !covering->contains(font))) {
            font = font_fallback(font);
        } else if (!language.isEmpty()) {
            const std::optional<QStringList> of_original = Fonts_covering_known(covering_key({}));
            original = !of_original || of_original->contains(font);
        }
    }
    if (!Look_high_contrast())
        return BoxLook{.opacity = Look_opacity(),
            .font = font,
            .font_original = original,
            .letter_spacing = Look_letter_spacing()};
    // High contrast keeps an opaque box: text on a ground mixed with the window's grey would
    // lose the contrast it is chosen for.
    // Near-black and near-white rather than pure: the strongest contrast that does not glare.
    return BoxLook{.paper = QColor(16, 16, 16),
        .name = QColor(255, 236, 140),
        .ink = QColor(245, 245, 245),
        .marker = QColor(255, 236, 140),
        .marker_points = 18,
        .font = font,
        .font_original = original,
        .letter_spacing = Look_letter_spacing()};
}

BoxLookChoice::BoxLookChoice(Form1& game)
    : game_(game)
{
    apply();
}

void BoxLookChoice::apply()
{
    game_.message.set_look(Look_stored());
    if (Look_message_font().isEmpty())
        return;
    // Whether a stored font still has every character is known only once worked out, in the
    // background: until then it is drawn when installed.
    const QString language = Translation_language();
    for (const QString& each : {language, QString()})
        if (!Fonts_covering_known(covering_key(each)))
            Look_fonts_find(each, this, [this](const QStringList&) { apply(); });
}

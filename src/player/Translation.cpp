// SPDX-License-Identifier: MIT
#include "player/Translation.h"

#include "toolkit/Files.h"
#include "toolkit/Report.h"
#include "toolkit/Text.h"

#include <QRegularExpression>
#include <QSet>

const QString Speaker_context = QStringLiteral("speaker");

namespace {

QString key(const QString& context, const QString& source)
{
    return context + QChar(0x04) + source;
}

struct Layer {
    QString language;
    bool shown = true;
    TranslationReader reader;
    TranslationTable program;
    int chapter = -1; // whose table `texts` holds
    TranslationTable texts;
    QSet<QString> said; // the files whose problem was reported
};

Layer& layer()
{
    static Layer the;
    return the;
}

TranslationTable table_read(const QString& file)
{
    Layer& l = layer();
    if (!l.reader)
        return {};
    QString problem;
    std::optional<TranslationTable> table = l.reader(file, &problem);
    if (table)
        return std::move(*table);
    // Said once: the original shows in its place for as long as the file stays as it is.
    const QString shown = QStringLiteral("tl/%1/%2").arg(l.language, file);
    if (!l.said.contains(shown)) {
        l.said.insert(shown);
        Report(problem.isEmpty() ? shown + QStringLiteral(": cannot be read") : problem);
    }
    return {};
}

void tables_load()
{
    Layer& l = layer();
    l.chapter = -1;
    l.texts = {};
    l.program = l.language.isEmpty() ? TranslationTable() : table_read(QStringLiteral("program.po"));
}

} // namespace

void TranslationTable::insert(const QString& context, const QString& source, const QString& text)
{
    if (text.isEmpty())
        return;
    texts_.insert(key(context, source), text);
    if (!any_.contains(source))
        any_.insert(source, text);
}

const QString* TranslationTable::find(const QString& context, const QString& source) const
{
    const auto found = texts_.constFind(key(context, source));
    return found == texts_.cend() ? nullptr : &*found;
}

const QString* TranslationTable::find_any(const QString& source) const
{
    const auto found = any_.constFind(source);
    return found == any_.cend() ? nullptr : &*found;
}

bool Translation_language_valid(const QString& language)
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9_@.-]{1,64}$"));
    return valid.match(language).hasMatch() && !language.startsWith(QLatin1Char('.'));
}

bool Translation_choose(const QString& language)
{
    Layer& l = layer();
    const bool valid = language.isEmpty() || Translation_language_valid(language);
    l.language = valid ? language : QString();
    l.shown = true;
    tables_load();
    return valid;
}

const QString& Translation_language()
{
    return layer().language;
}

bool Translation_shown()
{
    return !layer().language.isEmpty() && layer().shown;
}

void Translation_show(bool on)
{
    layer().shown = on;
}

QStringList Translation_languages()
{
    QStringList found;
    for (const QString& name : Folders_in(QStringLiteral("tl")))
        if (Translation_language_valid(name) && !Files_in(QStringLiteral("tl/") + name, QStringLiteral(".po")).isEmpty())
            found << name;
    found.sort();
    return found;
}

void Translation_set_reader(TranslationReader reader)
{
    layer().reader = std::move(reader);
    layer().said.clear();
    tables_load();
}

QString Translation_chapter_file(int chapter)
{
    return QStringLiteral("n%1.po").arg(NN(chapter));
}

std::optional<TranslatedMessage> Translation_message(int chapter, const MessageArg& message)
{
    if (!Translation_shown())
        return std::nullopt;
    Layer& l = layer();
    if (l.chapter != chapter) {
        l.chapter = chapter;
        l.texts = table_read(Translation_chapter_file(chapter));
    }
    TranslatedMessage shown;
    if (!message.name.isEmpty()) {
        const QString* name = l.texts.find(Speaker_context, message.name);
        if (!name)
            name = l.program.find(Speaker_context, message.name);
        if (name)
            shown.name = *name;
    }
    if (const QString* text = l.texts.find(message.name, message.lines.join(QLatin1Char('\n'))))
        shown.text = *text;
    if (!shown.name && !shown.text)
        return std::nullopt;
    return shown;
}

QString Program_text(const QString& source)
{
    if (!Translation_shown())
        return source;
    const QString* text = layer().program.find_any(source);
    return text ? *text : source;
}

// SPDX-License-Identifier: MIT
#include "toolkit/IniText.h"

#include <QStringList>

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

int octal_digit(char c)
{
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

struct Line {
    QByteArrayView text;
    qsizetype equals = -1; // the first "=" outside quotes, in `text`; -1 when there is none
};

// The next line of `data` from `at`, as Qt splits the file: blanks before it are skipped; it
// ends at a line break or a ";" outside quotes (a quote goes on over line breaks); a backslash
// keeps the character after it in the line, a line break too (with the other half of a CR LF
// or LF CR); a ";" that begins a line makes the rest of it a comment, skipped with the blanks
// after it. Nullopt at the end.
std::optional<Line> next_line(QByteArrayView data, qsizetype& at)
{
    const qsizetype size = data.size();
    qsizetype start = at;
    while (start < size && is_blank(data[start]))
        ++start;
    Line line;
    bool quoted = false;
    qsizetype i = start;
    while (i < size) {
        const char c = data[i];
        if (c == '=') {
            if (!quoted && line.equals < 0)
                line.equals = i - start;
        } else if (c == '\n' || c == '\r') {
            if (!quoted)
                break;
        } else if (c == '\\') {
            if (i + 1 < size) {
                const char kept = data[++i];
                if (i + 1 < size) {
                    const char after = data[i + 1];
                    if ((kept == '\n' && after == '\r') || (kept == '\r' && after == '\n'))
                        ++i;
                }
            }
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';') {
            if (i == start) {
                while (i < size && data[i] != '\n' && data[i] != '\r')
                    ++i;
                while (i < size && is_blank(data[i]))
                    ++i;
                start = i;
                continue;
            }
            if (!quoted)
                break;
        }
        ++i;
    }
    at = i;
    if (i == start)
        return std::nullopt;
    line.text = data.sliced(start, i - start);
    return line;
}

// A section's name or a key as Qt writes it: "\" for "/", "%XX" and "%UXXXX" for the other
// characters outside letters, digits and "_-.".
QString key_text(QByteArrayView raw)
{
    const QString text = QString::fromUtf8(raw);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == u'\\') {
            out += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i == text.size() - 1) {
            out += c;
            ++i;
            continue;
        }
        const bool wide = text[i + 1] == u'U';
        const qsizetype first = i + 1 + (wide ? 1 : 0);
        const qsizetype digits = wide ? 4 : 2;
        bool ok = false;
        const ushort code
            = first + digits <= text.size() ? text.mid(first, digits).toUShort(&ok, 16) : 0;
        if (!ok) {
            out += u'%';
            ++i;
            continue;
        }
        out += QChar(code);
        i = first + digits;
    }
    return out;
}

// Drops the spaces and tabs that end `text`, not those before `keep`.
void chop_blanks(QString& text, qsizetype keep)
{
    qsizetype end = text.size();
    while (end > keep && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    text.truncate(end);
}

// A value as Qt writes it: parts in quotes keep their blanks and commas; outside quotes, blanks
// around it go and commas part a list; the C escapes ("\n", "\x41", "\101", "\"") stand for
// their characters, a backslash before a line break joins the lines, and one before any other
// character drops it.
QString value_text(QByteArrayView raw)
{
    const qsizetype size = raw.size();
    QStringList items;
    bool list = false;
    QString current;
    bool quoted = false; // inside quotes now
    bool was_quoted = false; // this item had quotes: its blanks stay
    bool chop_at_end = true;
    qsizetype i = 0;
    const auto skip_blanks = [&] {
        while (i < size && (raw[i] == ' ' || raw[i] == '\t'))
            ++i;
    };
    skip_blanks();
    qsizetype keep = 0; // blanks before here are the value's own
    while (i < size) {
        const char c = raw[i];
        if (c == '\\') {
            ++i;
            if (i >= size) {
                chop_at_end = false;
                break;
            }
            const char e = raw[i++];
            static const char simple[][2]
                = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
                    {'v', '\v'}, {'"', '"'}, {'?', '?'}, {'\'', '\''}, {'\\', '\\'}};
            bool done = false;
            for (const auto& [letter, meant] : simple)
                if (e == letter) {
                    current += QLatin1Char(meant);
                    done = true;
                    break;
                }
            if (!done && e == 'x') {
                if (i >= size) {
                    chop_at_end = false;
                    break;
                }
                if (hex_digit(raw[i]) >= 0) {
                    char16_t code = 0;
                    while (i < size && hex_digit(raw[i]) >= 0)
                        code = char16_t((code << 4) + hex_digit(raw[i++]));
                    current += QChar(code);
                    if (i >= size) {
                        chop_at_end = false;
                        break;
                    }
                }
            } else if (!done && octal_digit(e) >= 0) {
                char16_t code = char16_t(octal_digit(e));
                while (i < size && octal_digit(raw[i]) >= 0)
                    code = char16_t((code << 3) + octal_digit(raw[i++]));
                current += QChar(code);
                if (i >= size) {
                    chop_at_end = false;
                    break;
                }
            } else if (!done && (e == '\n' || e == '\r')) {
                if (i < size && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e)
                    ++i;
            }
            keep = current.size();
        } else if (c == '"') {
            ++i;
            was_quoted = true;
            quoted = !quoted;
            if (!quoted) {
                skip_blanks();
                keep = current.size();
            }
        } else if (c == ',' && !quoted) {
            if (!was_quoted)
                chop_blanks(current, keep);
            list = true;
            items << current;
            current.clear();
            was_quoted = false;
            ++i;
            skip_blanks();
            keep = 0;
        } else {
            qsizetype end = i + 1;
            while (end < size && raw[end] != '\\' && raw[end] != '"' && raw[end] != ',')
                ++end;
            current += QString::fromUtf8(raw.sliced(i, end - i));
            i = end;
        }
    }
    if (chop_at_end && !was_quoted)
        chop_blanks(current, keep);
    if (!list)
        return current;
    items << current;
    return items.join(QLatin1Char(','));
}

} // namespace

IniValue Ini_value(QByteArrayView file, const QString& section, const QString& key)
{
    IniValue found;
    if (file.startsWith("\xef\xbb\xbf"))
        file = file.sliced(3);
    QString current; // the section the lines are in; "" before the first, and for [General]
    qsizetype at = 0;
    while (const std::optional<Line> line = next_line(file, at)) {
        if (line->text.startsWith('[')) {
            qsizetype end = line->text.indexOf(']');
            if (end < 0) {
                found.well_formed = false;
                end = line->text.size();
            }
            const QByteArrayView name = line->text.sliced(1, end - 1).trimmed();
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                current.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                current = QString::fromLatin1(name.sliced(1));
            else
                current = key_text(name);
            continue;
        }
        // A line without "=" is no setting; Qt skips it too.
        if (current != section || line->equals < 0)
            continue;
        if (key_text(line->text.first(line->equals).trimmed()) == key) {
            found.text = value_text(line->text.sliced(line->equals + 1));
            // Qt writes a text that begins with "@" with one more, to tell it from an object.
            if (found.text->startsWith(QLatin1String("@@")))
                found.text->remove(0, 1);
        }
    }
    return found;
}

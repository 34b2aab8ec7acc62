// SPDX-License-Identifier: MIT
#include "checker/PoImport.h"

#include "checker/Checker.h"
#include "checker/PoExport.h"
#include "player/GameData.h"
#include "player/Script.h"
#include "player/Translatable.h"
#include "state/Module1.h"
#include "toolkit/ChapterFile.h"
#include "toolkit/Files.h"
#include "toolkit/Po.h"
#include "toolkit/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

// The bytes of each line of a chapter, cut as ChapterFile cuts them (CR LF or a lone CR), so that
// every line not translated is copied exactly.
std::vector<QByteArray> raw_lines(const QByteArray& bytes)
{
    std::vector<QByteArray> lines;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        qsizetype end = bytes.indexOf('\r', pos);
        // A last line without a CR is still a line, while a CR at the very end adds no empty one:
        // "a\r\nb\rc" gives a, b and c. Po_import pairs these with ChapterFile's lines by number,
        // so both must cut alike.
        if (end < 0) {
            lines.push_back(bytes.mid(pos));
            break;
        }
        lines.push_back(bytes.mid(pos, end - pos));
        pos = end + 1;
        if (pos < bytes.size() && bytes[pos] == '\n')
            ++pos;
    }
    return lines;
}

// Context and id joined by U+0004, as gettext joins them in its compiled catalogues. Po_import
// builds the keys of its table the same way; a change here has to be made there too.
QString key_of(const TranslationKey& k)
{
    return k.has_context ? k.context + QChar(4) + k.id : k.id;
}

// The characters of `text` without a code page 932 form: "\"é\" (U+00E9) has no code page 932
// form".
QString without_cp932(const QString& text)
{
    QStringList seen;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype length = 1;
        char32_t c = text[i].unicode();
        // A surrogate pair is reported as one character with its real code point.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            length = 2;
        }
        // A pair goes straight to the report, since code page 932 has no character beyond U+FFFF.
        if (length == 1 && Cp932_representable(text[i]))
            continue;
        const QString shown
            = QStringLiteral("\"%1\" (U+%2)")
                  .arg(text.mid(i, length),
                      QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        if (!seen.contains(shown))
            seen << shown;
        // Steps over the second half of a pair; the loop adds the other one.
        i += length - 1;
    }
    return seen.join(QStringLiteral(", ")) + QLatin1String(seen.size() == 1 ? " has" : " have")
        + QStringLiteral(" no code page 932 form");
}

} // namespace

// Fills lines word by word, a newline in the text starting a new one. An empty paragraph gives an
// empty line, and spaces at either end of a line are dropped; the full-width space is no break
// here and counts as a character.
QStringList Cells_wrap(const QString& text, int cells, int hero)
{
    // The placeholder is as wide as the name that will replace it; any other character takes one
    // cell, Latin letters as well as kana.
    const auto width = [&](QChar c) { return c == QChar(Name_placeholder) ? hero : 1; };
    QStringList out;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        int used = 0;
        const auto flush = [&] {
            while (line.endsWith(QLatin1Char(' '))) {
                line.chop(1);
                --used;
            }
            out << line;
            line.clear();
            used = 0;
        };
        const QStringList words = paragraph.split(QLatin1Char(' '));
        for (qsizetype w = 0; w < words.size(); ++w) {
            const QString& word = words[w];
            int word_width = 0;
            for (const QChar c : word)
                word_width += width(c);
            const int space = line.isEmpty() ? 0 : 1;
            // With 10 cells and 4 used, a word of 5 fits (4 + 1 + 5) and a word of 6 goes to the
            // next line.
            if (used + space + word_width <= cells) {
                if (space)
                    line += QLatin1Char(' ');
                line += word;
                used += space + word_width;
                continue;
            }
            if (!line.isEmpty())
                flush();
            // A word wider than a line goes on cell by cell.
            for (const QChar c : word) {
                // Text without spaces is one long word and is cut here: 12 characters in 5 cells
                // give 5, 5 and 2, and the next word may join the last 2. The test for an empty
                // line lets a placeholder wider than the line stand alone instead of leaving an
                // empty line before it.
                if (used + width(c) > cells && !line.isEmpty())
                    flush();
                line += c;
                used += width(c);
            }
        }
        flush();
    }
    return out;
}

ImportResult Po_import(const QString& folder, const QString& lang, const QString& out)
{
    ImportResult result;
    // Used before the first chapter is written, so status 2 means that no chapter file was made.
    const auto refuse = [&](const QString& why) {
        result.status = 2;
        result.problems << why;
        return result;
    };
    if (!Po_language_valid(lang))
        return refuse(
            QStringLiteral("\"%1\" is not a language code such as en, de or pt_BR").arg(lang));
    const QString problem = Folder_problem(folder, QStringLiteral("dat"));
    if (!problem.isEmpty())
        return refuse(folder + QStringLiteral(": ") + problem);
    const QString tl = QDir(folder).filePath(QStringLiteral("tl/") + lang);
    if (File_kind(tl) != FileKind::Folder)
        return refuse(QStringLiteral("%1: no tl/%2 folder; nemori --export-po %2 writes one")
                          .arg(folder, lang));

    const AppFolderGuard app_folder(folder);
    // The game's dat, found as the player finds it, whatever its case.
    for (int n = 0; n <= Epilogue; ++n) {
        const Lookup chapter = File_lookup(QStringLiteral("dat"), QStringLiteral("n") + NN(n));
        if (!chapter.found())
            continue;
        // The canonical path resolves links and "..", so another spelling of the same folder is
        // recognised. One chapter is enough to learn where dat is, hence the break below.
        const QString dat = QFileInfo(QString::fromLocal8Bit(chapter.path)).canonicalPath();
        // A folder that does not exist has no canonical path and cannot be dat.
        if (QFileInfo(out).exists() && QFileInfo(out).canonicalFilePath() == dat)
            return refuse(QStringLiteral("%1: the game's own dat; the original is never "
                                         "written over, so name another folder")
                              .arg(out));
        break;
    }
    // Made after the refusals above, so a refused run leaves no new folder behind.
    if (File_kind(out) != FileKind::Folder && !QDir().mkpath(out))
        return refuse(QStringLiteral("%1: cannot make the folder").arg(out));

    // The hero's name as the original player's name entry offers it, for measuring "＠".
    const int hero = int(Default_name.size());
    for (int n = 0; n <= Epilogue; ++n) {
        const QString po_shown = QStringLiteral("tl/%1/%2").arg(lang, Translation_file(n));
        const PoFile po
            = Po_read(File_native(tl + QLatin1Char('/') + Translation_file(n)), po_shown);
        // With no entries at all the chapter is still written, in its original text, and the
        // status is left alone.
        if (po.problem_count > 0) {
            // A missing file translates nothing; a damaged one loses its damaged entries.
            result.problems += po.problems;
            if (!po.entries.empty())
                result.status = 1;
        }
        QHash<QString, QString> translated;
        for (const PoEntry& e : po.entries)
            if (e.translated() && !e.is_header())
                translated.insert(e.has_context ? e.context + QChar(4) + e.id : e.id, e.str);

        QString shown, why;
        QByteArray bytes;
        ChapterFile file;
        if (!Chapter_file_open(file, n, &shown, &why)) {
            result.problems << why;
            result.status = 1;
            continue;
        }
        {
            const Lookup lookup = File_lookup(QStringLiteral("dat"), QStringLiteral("n") + NN(n));
            const auto read = File_read(lookup.path, &why);
            bytes = read.value_or(QByteArray());
        }
        const std::vector<QByteArray> raw = raw_lines(bytes);
        QByteArray written;
        int messages = 0, kept = 0, overflowing = 0;
        while (!file.at_end()) {
            const QString text = file.read_line();
            // Line numbers count from 1 and read_line has already moved on, so the line just read
            // is one lower in `raw`.
            const qsizetype index = file.line_number() - 1;
            QByteArray line = index < qsizetype(raw.size()) ? raw[size_t(index)] : QByteArray();
            const ScriptLine parsed = Line_parse(text);
            // A line with undecodable bytes could not be rebuilt from its text, where they are
            // already replaced, so its raw bytes are copied instead.
            if ((parsed.op == Op::Message || parsed.op == Op::Message_wait)
                && !file.line_invalid()) {
                const MessageArg& m = parsed.message;
                const auto body = translated.constFind(key_of(Message_key(m)));
                QString name = m.name;
                if (const auto speaker = Speaker_key(m.name)) {
                    const auto it = translated.constFind(key_of(*speaker));
                    if (it != translated.constEnd())
                        name = QString(*it).replace(QLatin1Char(','), QChar(0xFF0C));
                }
                QStringList lines = m.lines;
                if (body != translated.constEnd())
                    lines = Cells_wrap(
                        QString(*body).replace(QLatin1Char(','), QChar(0xFF0C)), Box_cells, hero);
                // With neither name nor text translated the raw bytes go out unchanged. With just
                // the name translated, the message's own lines are kept as they were cut.
                if (body != translated.constEnd() || name != m.name) {
                    const QString place
                        = QStringLiteral("%1:%2").arg(shown).arg(file.line_number());
                    // The first four characters, the command itself, are taken over as they stand;
                    // name "N" with lines "a" and "b" puts "N,a,b" after them.
                    const QString rebuilt
                        = text.left(4) + name + QLatin1Char(',') + lines.join(QLatin1Char(','));
                    const auto encoded = Cp932_encode(rebuilt);
                    // `line` still holds the raw bytes, so one character that cannot be encoded
                    // keeps the whole line original, the name included.
                    if (!encoded) {
                        ++kept;
                        result.output << QStringLiteral("%1: keeps its original text: %2")
                                             .arg(place, without_cp932(rebuilt));
                    } else {
                        ++messages;
                        line = *encoded;
                        qsizetype shown_lines = lines.size();
                        // Empty lines at the end do not show: "a", "b", "" needs 2 lines, while
                        // "a", "", "b" needs 3.
                        while (shown_lines > 0 && lines[shown_lines - 1].isEmpty())
                            --shown_lines;
                        if (shown_lines > Box_lines) {
                            // The line is written all the same and also counts as translated; this
                            // is a report to the translator.
                            ++overflowing;
                            result.output << QStringLiteral("%1: needs %2 lines, the box shows %3")
                                                 .arg(place)
                                                 .arg(shown_lines)
                                                 .arg(Box_lines);
                        }
                    }
                }
            }
            // Line ends come out as CR LF throughout, also where the original had a lone CR or
            // none after its last line.
            written += line + "\r\n";
        }
        const QString target = QDir(out).filePath(QStringLiteral("n") + NN(n));
        if (!File_write_atomic(target, written, &why)) {
            result.problems << QStringLiteral("%1: %2").arg(target, why);
            result.status = 1;
            continue;
        }
        result.output << QStringLiteral("%1: %2 messages translated, %3 kept in the original, %4 "
                                        "overflowing")
                             .arg(target)
                             .arg(messages)
                             .arg(kept)
                             .arg(overflowing);
    }
    return result;
}

// SPDX-License-Identifier: MIT
#include "checker/TranslationCheck.h"

#include "checker/PoExport.h"
#include "player/Form1.h"
#include "player/Form2.h"
#include "player/Form3.h"
#include "player/TextLayout.h"
#include "player/Translatable.h"
#include "screens/Form4.h"
#include "screens/Form5.h"
#include "state/Module1.h"
#include "toolkit/App.h"
#include "toolkit/Files.h"
#include "toolkit/Parallel.h"
#include "toolkit/Po.h"
#include "toolkit/Text.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QSet>

#include <array>
#include <future>
#include <memory>
#include <optional>

namespace {

QString counted(qint64 n, const char* what)
{
    return QStringLiteral("%1 %2%3")
        .arg(n)
        .arg(QLatin1String(what))
        .arg(QLatin1String(n == 1 ? "" : "s"));
}

// One file's findings, kept up to the cap as the chapter check keeps its own.
class Findings {
public:
    explicit Findings(QString shown)
        : shown_(std::move(shown))
    {
    }
    void add(bool error, int line, const QString& what)
    {
        ++(error ? errors : warnings);
        auto& to = error ? errors_ : warnings_;
        if (to.size() < std::size_t(Check_findings_per_file))
            to.push_back({error, shown_, line, Controls_shown(what)});
    }
    std::vector<CheckFinding> listed() const
    {
        std::vector<CheckFinding> out(errors_.begin(), errors_.end());
        for (const CheckFinding& w : warnings_) {
            if (out.size() >= std::size_t(Check_findings_per_file))
                break;
            out.push_back(w);
        }
        const qint64 left = errors + warnings - qint64(out.size());
        if (left > 0)
            out.push_back({errors > qint64(errors_.size()), shown_, 0,
                QStringLiteral("%1: … and %2").arg(shown_, counted(left, "more finding"))});
        return out;
    }
    qint64 errors = 0;
    qint64 warnings = 0;

private:
    QString shown_;
    std::vector<CheckFinding> errors_;
    std::vector<CheckFinding> warnings_;
};

// Whether a font, or any installed family the desktop falls back on, draws each character: asked
// for every character of every translated text, so the answers are kept, in pages of 256 for the
// first plane. The checks ask of one font; the answers are kept for the last one asked of.
class Coverage {
public:
    explicit Coverage(const QFont& font)
        : font_(font)
        , metrics_(font)
    {
    }
    const QFont& font() const { return font_; }

    bool draws(char32_t c)
    {
        if (c > 0xffff) {
            const auto it = astral_.constFind(c);
            if (it != astral_.constEnd())
                return *it;
            const bool drawn = ask(c);
            astral_.insert(c, drawn);
            return drawn;
        }
        auto& page = pages_[c >> 8];
        if (!page)
            page = std::make_unique<std::array<quint8, 256>>(); // 0: not asked yet
        quint8& known = (*page)[c & 0xff];
        if (known == 0)
            known = ask(c) ? 1 : 2;
        return known == 1;
    }

    // The same from the answers kept, asking nothing: nullopt where the answer is not kept.
    std::optional<bool> draws_known(char32_t c) const
    {
        if (c > 0xffff) {
            const auto it = astral_.constFind(c);
            return it == astral_.constEnd() ? std::nullopt : std::optional<bool>(*it);
        }
        const auto& page = pages_[c >> 8];
        const quint8 known = page ? (*page)[c & 0xff] : 0;
        return known == 0 ? std::nullopt : std::optional<bool>(known == 1);
    }

private:
    bool ask(char32_t c) const
    {
        // The families' metrics are made once per run.
        static std::vector<std::unique_ptr<QFontMetricsF>> others;
        if (others.empty())
            for (const QString& family : QFontDatabase::families())
                others.push_back(std::make_unique<QFontMetricsF>(QFont(family)));
        bool drawn = metrics_.inFontUcs4(c);
        for (auto o = others.begin(); !drawn && o != others.end(); ++o)
            drawn = (*o)->inFontUcs4(c);
        return drawn;
    }

    QFont font_;
    QFontMetricsF metrics_;
    std::array<std::unique_ptr<std::array<quint8, 256>>, 256> pages_;
    QHash<char32_t, bool> astral_;
};

std::unique_ptr<Coverage>& coverage_last()
{
    static std::unique_ptr<Coverage> last;
    return last;
}

Coverage& coverage_of(const QFont& font)
{
    std::unique_ptr<Coverage>& last = coverage_last();
    if (!last || !(last->font() == font))
        last = std::make_unique<Coverage>(font);
    return *last;
}

// The characters of `text` that no installed font draws, as "\"X\" (U+XXXX)", by `draws(c)`;
// nullopt when it does not know of one.
template <typename Draws>
std::optional<QString> undrawable_by(const QString& text, const Draws& draws)
{
    QStringList seen;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        qsizetype length = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            length = 2;
        }
        const qsizetype start = i;
        i += length - 1;
        // Line breaks and spaces are laid out, not drawn.
        if (c == U'\n' || QChar::isSpace(c))
            continue;
        const std::optional<bool> drawn = draws(c);
        if (!drawn)
            return std::nullopt;
        if (*drawn)
            continue;
        const QString shown
            = QStringLiteral("\"%1\" (U+%2)")
                  .arg(text.mid(start, length),
                      QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        if (!seen.contains(shown))
            seen << shown;
    }
    if (seen.isEmpty())
        return QString();
    return QStringLiteral("no installed font draws ") + seen.join(QStringLiteral(", "));
}

QString undrawable(const QString& text, const QFont& font)
{
    Coverage& coverage = coverage_of(font);
    return *undrawable_by(text, [&](char32_t c) { return std::optional<bool>(coverage.draws(c)); });
}

// The same from the answers kept for `font`, asking nothing, so that threads may ask at once.
std::optional<QString> undrawable_known(const QString& text, const QFont& font)
{
    const Coverage* const coverage = coverage_last().get();
    if (!coverage || !(coverage->font() == font))
        return std::nullopt;
    return undrawable_by(text, [&](char32_t c) { return coverage->draws_known(c); });
}

// Past this many entries, a file's entries are checked on threads at once.
constexpr size_t Worked_from = 8000;

// Frees a large file's entries on threads at once: their strings were made on as many threads,
// and freed one after the other they took as long as a third of the check.
void free_at_once(PoFile file)
{
    std::vector<PoEntry>& entries = file.entries;
    if (entries.size() < Worked_from)
        return;
    const size_t threads = size_t(Po_threads());
    Parallel_run(threads, [&](size_t k) {
        for (size_t i = entries.size() * k / threads; i < entries.size() * (k + 1) / threads; ++i)
            entries[i] = PoEntry();
    });
}

struct Counts {
    qint64 messages = 0, translated = 0, fuzzy = 0, untranslated = 0, obsolete = 0;
};

// Checks one translation file against the entries an export would write now.
// Where the windows draw the program's texts, by context and original.
using Places = QHash<PoKeyRef, std::vector<const TextPlace*>>;

// The keys a translation file is checked against: a chapter's, or the program texts' entries.
struct Wanted {
    ChapterKeys source;
    std::vector<size_t> first; // the first key the same as each

    explicit Wanted(ChapterKeys keys)
        : source(std::move(keys))
        , first(source.keys.size())
    {
        for (size_t i = 0; i < first.size(); ++i)
            first[i] = i;
    }

    // Views of `entries`' strings, which outlive it; none of them has a reference.
    explicit Wanted(const std::vector<PoEntry>& entries)
    {
        source.at.reserve(qsizetype(entries.size()));
        for (const PoEntry& e : entries) {
            if (e.is_header())
                continue;
            const PoKeyRef key(e);
            const auto known = source.at.constFind(key);
            first.push_back(
                known == source.at.constEnd() ? *source.at.insert(key, first.size()) : *known);
            source.keys.push_back(key);
            source.lines.push_back(0);
        }
    }
};

void check_file(const QString& shown, const PoFile& po, const QString& lang, const Wanted& sources,
    bool messages, const QString& hero, const Places& places, Findings& findings, Counts& counts)
{
    const ChapterKeys& source = sources.source;
    const QHash<PoKeyRef, size_t>& wanted = source.at;
    const std::vector<size_t>& first = sources.first;
    for (const QString& problem : po.problems) {
        // "tl/en/n02.po:12: what" or "tl/en/n02.po: what": the line is in the text already.
        const QString rest = problem.mid(shown.size() + 1);
        findings.add(true, rest.section(QLatin1Char(':'), 0, 0).toInt(), problem);
    }
    for (qint64 i = po.problems.size(); i < po.problem_count; ++i)
        findings.add(true, 0,
            QStringLiteral("%1: a problem past the first %2").arg(shown).arg(Po_problems_kept));
    const QString language = Po_header_field(po.header, QStringLiteral("Language"));
    if (!po.header.isEmpty() && language != lang)
        findings.add(false, 1,
            QStringLiteral("%1:1: the header names the language \"%2\", the folder \"%3\"")
                .arg(shown, language, lang));

    std::vector<bool> seen(source.keys.size()); // by the source entries' places
    const QString at = QStringLiteral("%1:%2: %3");
    const QFont& font = Box_text_font();
    const auto is_speaker
        = [](const PoEntry& e) { return e.has_context && e.context == QLatin1String("speaker"); };
    const auto box_text = [&](const PoEntry& e) {
        return e.str.contains(QChar(Name_placeholder))
            ? QString(e.str).replace(QChar(Name_placeholder), hero)
            : e.str;
    };

    // A large file's entries are looked up, laid out and looked over for characters no font
    // draws on threads at once, from the widths and answers the first ones measured; what needs
    // a width or an answer not kept yet is left to the listing below, which measures it.
    struct Worked {
        qint64 source = -2; // the source entry's index, -1 for none, -2 not looked up
        bool names_differ = false; // the counts of "＠" in the original and the translation
        std::optional<TextFit> fit;
        std::optional<QString> missing;
    };
    const auto placeholders = [](const QString& s) { return s.count(QChar(Name_placeholder)); };
    std::vector<Worked> worked;
    constexpr size_t Worked_alone = 500;
    if (messages && po.entries.size() >= Worked_from) {
        worked.resize(po.entries.size());
        const auto work = [&](size_t i, bool known) {
            const PoEntry& e = po.entries[i];
            if (e.is_header() || e.obsolete)
                return;
            Worked& w = worked[i];
            const auto found = wanted.constFind(PoKeyRef(e));
            w.source = found == wanted.constEnd() ? -1 : qint64(*found);
            if (w.source < 0 || !e.translated())
                return;
            if (!is_speaker(e)) {
                w.names_differ = placeholders(e.id) != placeholders(e.str);
                w.fit = known ? Box_fit_known(box_text(e)) : Box_fit(box_text(e));
            }
            w.missing = known ? undrawable_known(e.str, font) : undrawable(e.str, font);
        };
        for (size_t i = 0; i < Worked_alone; ++i)
            work(i, false);
        const size_t Threads = size_t(Po_threads());
        const size_t rest = po.entries.size() - Worked_alone;
        Parallel_run(Threads, [&](size_t k) {
            for (size_t i = Worked_alone + rest * k / Threads;
                 i < Worked_alone + rest * (k + 1) / Threads; ++i)
                work(i, true);
        });
    }

    for (size_t i = 0; i < po.entries.size(); ++i) {
        const PoEntry& e = po.entries[i];
        Worked* const w = worked.empty() ? nullptr : &worked[i];
        if (e.is_header())
            continue;
        if (e.obsolete) {
            ++counts.obsolete;
            continue;
        }
        const PoKeyRef key(e);
        qint64 source_entry = w ? w->source : -2;
        if (source_entry == -2) {
            const auto found = wanted.constFind(key);
            source_entry = found == wanted.constEnd() ? -1 : qint64(*found);
        }
        if (source_entry < 0) {
            findings.add(false, e.line,
                at.arg(shown).arg(e.line).arg(
                    QStringLiteral("nothing shows this text any more; export again to mark "
                                   "it obsolete")));
            continue;
        }
        seen[size_t(source_entry)] = true;
        ++counts.messages;
        if (e.fuzzy)
            ++counts.fuzzy;
        else if (e.str.isEmpty())
            ++counts.untranslated;
        else
            ++counts.translated;
        if (!e.translated())
            continue; // the player shows the original
        if (messages && !is_speaker(e)) {
            if (w ? w->names_differ : placeholders(e.id) != placeholders(e.str))
                findings.add(false, e.str_line,
                    at.arg(shown)
                        .arg(e.str_line)
                        .arg(QStringLiteral("the original has %1 \"＠\" (the hero's name), the "
                                            "translation %2")
                                 .arg(placeholders(e.id))
                                 .arg(placeholders(e.str))));
            const TextFit fit = w && w->fit ? *w->fit : Box_fit(box_text(e));
            if (!fit.fits)
                findings.add(false, e.str_line,
                    at.arg(shown)
                        .arg(e.str_line)
                        .arg(QStringLiteral("needs %1 lines, the box shows %2")
                                 .arg(fit.needed)
                                 .arg(fit.limit)));
        }
        if (const auto drawn = places.constFind(key); drawn != places.constEnd())
            for (const TextPlace* place : *drawn) {
                const TextFit fit = Text_place_fit(*place, e.str);
                if (!fit.fits)
                    findings.add(false, e.str_line,
                        at.arg(shown)
                            .arg(e.str_line)
                            .arg(QStringLiteral("needs %1 lines, %2 shows %3")
                                     .arg(fit.needed)
                                     .arg(place->where)
                                     .arg(fit.limit)));
            }
        const QString missing = w && w->missing ? *w->missing : undrawable(e.str, font);
        if (!missing.isEmpty())
            findings.add(false, e.str_line, at.arg(shown).arg(e.str_line).arg(missing));
    }
    for (size_t i = 0; i < source.keys.size(); ++i) {
        if (seen[first[i]])
            continue;
        const QString place = source.lines[i] == 0
            ? shown
            : source.shown + QLatin1Char(':') + QString::number(source.lines[i]);
        findings.add(false, 0,
            QStringLiteral("%1: \"%2\" has no entry in %3; export again")
                .arg(place,
                    Line_shown(
                        source.keys[i].id.toString().replace(QLatin1Char('\n'), QLatin1Char(' '))),
                    shown));
    }
}

} // namespace

bool Font_draws(const QFont& font, char32_t c)
{
    return coverage_of(font).draws(c);
}

void Check_translation(const QString& lang, bool quiet, CheckResult& result,
    const std::function<void(std::vector<CheckFinding>)>& list,
    const std::function<void(const QString&)>& out)
{
    const QString relative = QStringLiteral("tl/") + lang;
    const QString folder = QDir(App_folder()).filePath(relative);
    // A translation file is read on a thread of its own while the chapter it translates is read
    // for its messages: the two take about as long. Invalid (no future) when there is no file.
    const auto read_ahead = [&](const QString& name) {
        const QString path = folder + QLatin1Char('/') + name;
        if (File_kind(path) == FileKind::None)
            return std::future<PoFile>();
        return std::async(std::launch::async | std::launch::deferred,
            [native = File_native(path), shown = relative + QLatin1Char('/') + name] {
                return Po_read(native, shown, PoKeep::Strings);
            });
    };
    // The program's texts where the windows draw them, in the windows' fonts and room.
    std::vector<TextPlace> drawn;
    for (auto* of : {&Form1::Text_places, &Form2::Text_places, &Form3::Text_places,
             &Form4::Text_places, &Form5::Text_places})
        for (TextPlace& place : of())
            drawn.push_back(std::move(place));
    Places places;
    for (const TextPlace& place : drawn)
        places[PoKeyRef(place.context, true, place.id)].push_back(&place);
    const Places no_places;

    const auto check = [&](const QString& name, std::future<PoFile> po, const Wanted& wanted,
                           bool messages, const QString& hero) {
        const QString shown = relative + QLatin1Char('/') + name;
        Findings findings(shown);
        Counts counts;
        if (!po.valid())
            findings.add(false, 0,
                QStringLiteral("%1: no such file; nemori --export-po %2 writes it")
                    .arg(shown, lang));
        else {
            PoFile file = po.get();
            check_file(shown, file, lang, wanted, messages, hero, messages ? no_places : places,
                findings, counts);
            free_at_once(std::move(file));
        }
        ++result.translation_files;
        result.errors += findings.errors;
        result.warnings += findings.warnings;
        list(findings.listed());
        if (!quiet)
            out(QStringLiteral("%1: %2 %3: %4 translated, %5 fuzzy, %6 untranslated; %7 obsolete")
                    .arg(shown)
                    .arg(counts.messages)
                    .arg(QLatin1String(counts.messages == 1 ? "entry" : "entries"))
                    .arg(counts.translated)
                    .arg(counts.fuzzy)
                    .arg(counts.untranslated)
                    .arg(counts.obsolete));
    };

    // The hero's name as the translation's name entry offers it: what "＠" becomes on screen.
    QString hero = Default_name;
    const QString program_path = folder + QLatin1Char('/') + Program_translation_file;
    if (File_kind(program_path) == FileKind::Regular) {
        const PoFile program = Po_read(File_native(program_path), Program_translation_file);
        if (const PoEntry* e = program.find(QStringLiteral("name entry"), true, Default_name);
            e && e->translated())
            hero = e->str;
    }
    for (int n = 0; n <= Epilogue; ++n) {
        std::future<PoFile> po = read_ahead(Translation_file(n));
        QString shown, problem;
        std::optional<ChapterKeys> keys = Po_chapter_keys(n, &shown, &problem);
        if (!keys)
            continue; // the chapter check reports the chapter
        check(Translation_file(n), std::move(po), Wanted(std::move(*keys)), true, hero);
    }
    const std::vector<PoEntry> program_entries = Po_program_entries(lang);
    check(Program_translation_file, read_ahead(Program_translation_file), Wanted(program_entries),
        false, hero);
}

// SPDX-License-Identifier: MIT
#include "checker/Checker.h"

#include "checker/Help.h"
#include "checker/PoExport.h"
#include "checker/PoImport.h"
#include "checker/TranslationCheck.h"

#include "player/GameData.h"
#include "player/Script.h"
#include "state/Module1.h"
#include "toolkit/App.h"
#include "toolkit/ChapterFile.h"
#include "toolkit/Files.h"
#include "toolkit/Language.h"
#include "toolkit/Picture.h"
#include "toolkit/Scale.h"
#include "toolkit/Sound.h"
#include "toolkit/Text.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

namespace {

// Checks a game folder without playing it. Check_main turns the command line into options, and
// Check_folder opens the chapters from 0 to Epilogue one after another and hands their lines, in
// file order, to a ChapterCheck made for that file. That object parses a line, asks the Loader
// shared by the whole run whether the pictures and sounds it names load, and keeps capped findings
// beside full counts. Files are looked up through the process-wide app folder, so AppFolderGuard
// has to be in place before the first load. The exit status is 0 with no errors, 1 with errors and
// 2 when the run could not be done.
QString counted(qint64 n, const char* what)
{
    return QStringLiteral("%1 %2%3")
        .arg(n)
        .arg(QLatin1String(what))
        .arg(QLatin1String(n == 1 ? "" : "s"));
}

// Sounds are checked by really loading them in the player's mixer; SDL's silent driver keeps
// the run quiet and off the sound device.
class SilentAudio {
public:
    // The members take the old value in the initializer list, before the body overwrites the
    // variable.
    SilentAudio()
        : was_set_(qEnvironmentVariableIsSet("SDL_AUDIODRIVER"))
        , previous_(qgetenv("SDL_AUDIODRIVER"))
    {
        qputenv("SDL_AUDIODRIVER", "dummy");
    }
    ~SilentAudio()
    {
        if (was_set_)
            qputenv("SDL_AUDIODRIVER", previous_);
        else
            qunsetenv("SDL_AUDIODRIVER");
    }
    // A copy would put the old driver back a second time, perhaps while another instance still
    // counts on the silent one.
    SilentAudio(const SilentAudio&) = delete;
    SilentAudio& operator=(const SilentAudio&) = delete;

private:
    // qgetenv() gives an empty array both for an unset variable and for one set to nothing; this
    // flag tells them apart, so that the destructor restores exactly what was there.
    bool was_set_;
    QByteArray previous_;
};

// Loads each picture and sound the way the player does, once however many lines name it.
class Loader {
public:
    // Empty when the file loads; else what the player would report, "img/back05: file not found".
    QString picture_problem(const QString& name)
    {
        // An empty answer is a cached success, so a hit is told by the iterator and not by the
        // text.
        const auto it = pictures_.find(name);
        if (it != pictures_.end())
            return it->second;
        // This has to come before the new answer is stored, or a full map would drop the answer
        // just found. The iterator above is not used again, so clearing the map is harmless to it.
        forget_if_full(pictures_);
        QString problem;
        Picture_load(name, &problem);
        return pictures_[name] = problem;
    }

    QString sound_problem(const QString& name)
    {
        const auto it = sounds_.find(name);
        if (it != sounds_.end())
            return it->second;
        forget_if_full(sounds_);
        QString problem;
        // Playing is the test: a sound that starts is stopped at once, and one that fails leaves
        // its reason in `problem`.
        if (Sound_play_file(sound_, name, &problem))
            sound_.stop();
        return sounds_[name] = problem;
    }

private:
    // Names are as many as lines at worst: past a few thousand, the answers start afresh.
    static void forget_if_full(std::map<QString, QString>& answers)
    {
        // Each map is bounded on its own. Clearing one costs only loading some files again;
        // answers already returned are copies.
        if (answers.size() >= 4096)
            answers.clear();
    }

    std::map<QString, QString> pictures_;
    std::map<QString, QString> sounds_;
    MixerSound sound_;
};

// The characters of `text` that the original's code page cannot hold, as "€" (U+20AC); empty
// when there are none. U+FFFD stands for bad bytes when `invalid`, which are reported already.
QString without_cp932(const QString& text, bool invalid)
{
    // Holds each character once, in order of first appearance, so a line that repeats one does not
    // repeat it in the warning.
    QStringList seen;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (Cp932_representable(c) || (invalid && c == QChar::ReplacementCharacter))
            continue;
        char32_t code = c.unicode();
        qsizetype length = 1;
        // A pair is shown as one character: D83D DE00 becomes U+1F600 with length 2, and the step
        // at the loop's end passes over the second half. A lone surrogate keeps length 1 and is
        // shown by its own unit value.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text[i + 1]);
            length = 2;
        }
        // The hex is padded to at least four digits: 0xE9 gives "U+00E9", while 0x1F600 keeps its
        // five.
        const QString shown = QStringLiteral("\"%1\" (U+%2)")
                                  .arg(text.mid(i, length),
                                      QString::number(uint(code), 16)
                                          .toUpper()
                                          .rightJustified(4, QLatin1Char('0')));
        if (!seen.contains(shown))
            seen << shown;
        i += length - 1;
    }
    if (seen.isEmpty())
        return {};
    return seen.join(QStringLiteral(", "))
        + (seen.size() == 1 ? QStringLiteral(" has") : QStringLiteral(" have"))
        + QStringLiteral(" no code page 932 form");
}

// Gathers the findings of one chapter file. Lines must come in file order, because a character is
// judged against the latest list seen before it, and listed() is meant for after the last line. A
// new file needs a new object, or the old list would carry over.
class ChapterCheck {
public:
    // `lf_only`: the file's lines end in LF alone (ChapterFile::lf_only).
    ChapterCheck(QString shown, Loader& loader, bool lf_only)
        : shown_(std::move(shown))
        , loader_(loader)
        , lf_only_(lf_only)
    {
    }

    void line(int number, const QString& text, bool invalid)
    {
        // add() quotes these two members in its findings, so they are set before anything can be
        // reported.
        number_ = number;
        text_ = text;
        // Told once, on the first line, as a finding about the whole file with line number 0. It
        // skips add(), which would attach the current line number, so it raises the count itself
        // to keep the sums in listed() right.
        if (!lf_said_ && lf_only_) {
            lf_said_ = true;
            ++error_count;
            errors.push_back({true, shown_, 0, Controls_shown(Lf_only_problem(shown_, text))});
        }
        if (invalid)
            error(Invalid_bytes_problem);
        const ScriptLine line = Line_parse(text);
        switch (line.op) {
        case Op::Skip:
            if (!text.isEmpty())
                warning(QStringLiteral("not a command, so the player skips the line"));
            break;
        case Op::Bad:
            error(line.problem);
            break;
        case Op::Sound_sync:
        case Op::Sound_async:
            // An empty answer from the loader means no problem, and add() drops empty texts, so
            // results go straight in without a test here.
            error(loader_.sound_problem(line.text));
            warning(without_cp932(line.text, invalid));
            break;
        case Op::Back:
            // -1 and 0 name no picture file, so nothing is loaded for them.
            if (line.number != -1 && line.number != 0)
                error(loader_.picture_problem(Back_file(line.number)));
            break;
        case Op::Event:
            // The sign plays no part in the file name: -12 and 12 load the same picture. 0 names
            // none.
            if (line.number != 0)
                error(loader_.picture_problem(Event_file(std::abs(line.number))));
            break;
        case Op::Chara:
            chara_used(std::abs(line.number));
            break;
        case Op::Message_wait:
        case Op::Message:
            message(line.message, invalid);
            break;
        case Op::Chara_list:
            // The player reports a list it has to cut; here that is an error like the others.
            if (!line.problem.isEmpty())
                error(line.problem);
            // The search stops at `id` itself, so it finds an equal element only when one came
            // earlier. In 3, 5, 3 the last 3 is found at the front and skipped.
            for (auto id = line.ids.begin(); id != line.ids.end(); ++id)
                if (std::find(line.ids.begin(), id, *id) == id) // each picture once
                    error(loader_.picture_problem(Chara_file(*id)));
            // A new list replaces the old one whole, even when it was reported as cut. Line
            // numbers start at 1, so a nonzero list_line_ also records that a list has been seen.
            list_ = line.ids;
            list_line_ = number;
            break;
        case Op::Wait:
        case Op::Clear:
        case Op::Name_entry:
        case Op::Title_show:
        case Op::Title_hide:
            break;
        }
    }

    // The findings kept, each kind up to the file's cap, and all of them counted.
    std::vector<CheckFinding> errors;
    std::vector<CheckFinding> warnings;
    // The counts go on past the cap, and the difference from the vectors' sizes is what listed()
    // reports as left out.
    qint64 error_count = 0;
    qint64 warning_count = 0;

    // The file's findings as listed: errors first, then warnings, then the count of the rest.
    std::vector<CheckFinding> listed() const
    {
        // add() stops at the cap, so the errors alone fit, and warnings take only the room they
        // leave.
        std::vector<CheckFinding> out(errors.begin(), errors.end());
        for (const CheckFinding& w : warnings) {
            if (out.size() >= std::size_t(Check_findings_per_file))
                break;
            out.push_back(w);
        }
        const qint64 errors_left = error_count - qint64(errors.size());
        // The warnings shown are out.size() - errors.size(). With a cap of 10, 4 errors and 20
        // warnings, out holds 10 entries, 6 of them warnings, and 20 - 10 + 4 = 14 are left.
        const qint64 warnings_left = warning_count - qint64(out.size()) + qint64(errors.size());
        if (errors_left + warnings_left > 0)
            out.push_back({errors_left > 0, shown_, 0,
                QStringLiteral("%1: … and %2 (%3, %4)")
                    .arg(shown_, counted(errors_left + warnings_left, "more finding"),
                        counted(errors_left, "error"), counted(warnings_left, "warning"))});
        return out;
    }

private:
    void add(std::vector<CheckFinding>& to, bool is_error, const QString& what)
    {
        if (what.isEmpty())
            return;
        // Counted before the cap is looked at, so totals and exit status stay exact for a file
        // with more findings than are kept.
        ++(is_error ? error_count : warning_count);
        if (to.size() >= std::size_t(Check_findings_per_file))
            return;
        // All four values go into a single arg() call: chained calls would take a "%1" inside the
        // script's own text for a marker and fill it in.
        to.push_back({is_error, shown_, number_,
            Controls_shown(QStringLiteral("%1:%2: %3: \"%4\"")
                               .arg(shown_, QString::number(number_), what, Line_shown(text_)))});
    }
    void error(const QString& what) { add(errors, true, what); }
    void warning(const QString& what) { add(warnings, false, what); }

    void chara_used(int id)
    {
        if (id == 0)
            return; // an empty column
        // Takes the id without its sign, as the caller passes it, to compare with the ids of the
        // list.
        if (std::find(list_.begin(), list_.end(), id) != list_.end())
            return;
        // The column then shows whatever holder comes after the list: often nothing.
        if (list_line_ == 0)
            warning(QStringLiteral("character %1 comes before any character list in this file")
                        .arg(id));
        else
            warning(QStringLiteral("character %1 is not in the character list of line %2")
                        .arg(id)
                        .arg(list_line_));
    }

    void message(const MessageArg& m, bool invalid)
    {
        // Only the tail is trimmed: "a", "", "b", "", "" counts as 3 lines, since the empty one in
        // the middle still takes up a row.
        qsizetype shown_lines = m.lines.size();
        while (shown_lines > 0 && m.lines[shown_lines - 1].isEmpty())
            --shown_lines; // trailing empty lines draw nothing
        if (shown_lines > Box_lines)
            warning(QStringLiteral("the message has %1 text lines; the box shows %2")
                        .arg(shown_lines)
                        .arg(Box_lines));
        // Lines past the box are not measured; the warning above already covers them.
        for (qsizetype i = 0; i < std::min<qsizetype>(m.lines.size(), Box_lines); ++i) {
            // Most readers keep the name the name entry offers.
            const qsizetype width
                = QString(m.lines[i]).replace(QChar(Name_placeholder), Default_name).size();
            if (width > Box_cells)
                warning(QStringLiteral("text line %1 is %2 characters long; the box shows %3")
                            .arg(i + 1)
                            .arg(width)
                            .arg(Box_cells));
        }
        // Name and lines are joined so that a character used in several of them is named in one
        // warning.
        warning(without_cp932(m.name + m.lines.join(QString()), invalid));
    }

    QString shown_;
    Loader& loader_;
    bool lf_only_;
    int number_ = 0;
    QString text_;
    // The latest character list and its line, kept from one line to the next until another list
    // replaces them.
    std::vector<std::int16_t> list_;
    int list_line_ = 0;
    bool lf_said_ = false;
};

} // namespace

// The old folder is saved by the initializer before the body changes it.
AppFolderGuard::AppFolderGuard(const QString& folder)
    : previous_(App_folder())
{
    App_folder_set(folder);
}

AppFolderGuard::~AppFolderGuard()
{
    // Runs on every way out of the scope, early returns included.
    App_folder_set(previous_);
}

void Check_print(std::FILE* to, const QString& text)
{
    // The newline is added after Controls_shown(), so that it ends the line and is not itself
    // treated as a control character of the text.
    std::fputs((Controls_shown(text) + QLatin1Char('\n')).toUtf8().constData(), to);
}

CheckResult Check_folder(const QString& folder, const CheckOptions& options)
{
    CheckResult result;
    // Without a usable dat folder nothing is checked: the result has status 2 and a problem, but
    // no summary or output.
    const QString problem = Folder_problem(folder, QStringLiteral("dat"));
    if (!problem.isEmpty()) {
        result.problem = folder + QStringLiteral(": ") + problem;
        result.status = 2;
        return result;
    }

    const auto out = [&](const QString& line) {
        if (options.print)
            options.print(line);
        else
            result.output << line;
    };
    // Takes the findings by value so that they can be moved into the result; the text is passed on
    // before that move. Quiet hides the text only, and a caller without a print callback still
    // gets the findings. With a callback they are not kept.
    const auto list = [&](std::vector<CheckFinding> findings) {
        for (CheckFinding& f : findings) {
            if (!options.quiet)
                out(f.text);
            if (!options.print)
                result.findings.push_back(std::move(f));
        }
    };

    // The order of these three matters. The folder and the silent driver are set before the loader
    // exists, and, as locals are destroyed in reverse, the loader's mixer is gone before either is
    // restored.
    const AppFolderGuard app_folder(folder);
    const SilentAudio silent;
    Loader loader;
    for (int n = 0; n <= Epilogue; ++n) {
        QString shown;
        QString problem;
        ChapterFile file;
        // A chapter that does not open is one error and is left out of the file count; the run
        // goes on with the next.
        if (!Chapter_file_open(file, n, &shown, &problem)) {
            ++result.errors;
            list({{true, shown, 0, Controls_shown(problem)}});
            continue;
        }
        ++result.files;
        ChapterCheck check(shown, loader, file.lf_only());
        while (!file.at_end()) {
            // Read first: line_number() and line_invalid() describe the line just read.
            const QString text = file.read_line();
            check.line(file.line_number(), text, file.line_invalid());
        }
        // After the last line its number is also the count of lines, and it is 0 for a file that
        // gave none.
        result.lines += file.line_number();
        result.errors += check.error_count;
        result.warnings += check.warning_count;
        list(check.listed());
    }

    if (!options.lang.isEmpty()) {
        const QString tl = QStringLiteral("tl/") + options.lang;
        // The code is tested first, so a refused one is never used to look up a folder.
        if (!Po_language_valid(options.lang)
            || File_kind(QDir(folder).filePath(tl)) != FileKind::Folder) {
            result.problem = Po_language_valid(options.lang)
                ? QStringLiteral("%1: no %2 folder; nemori --export-po %3 writes one")
                      .arg(folder, tl, options.lang)
                : QStringLiteral("\"%1\" is not a language code such as en, de or pt_BR")
                      .arg(options.lang);
            // The chapters were checked by now and their findings handed out, but the run still
            // ends with status 2 and without a summary.
            result.status = 2;
            return result;
        }
        // Adds to the same result, so it has to run before the status and summary are worked out.
        Check_translation(options.lang, options.quiet, result, list, out);
    }

    result.status = result.errors > 0 ? 1 : 0;
    // The translation part appears only when a language was given. Quiet does not hold this line
    // back.
    result.summary = QStringLiteral("%1, %2%3: %4, %5")
                         .arg(counted(result.files, "file"), counted(result.lines, "line"),
                             options.lang.isEmpty() ? QString()
                                                    : QStringLiteral(", ")
                                     + counted(result.translation_files, "translation file"),
                             counted(result.errors, "error"), counted(result.warnings, "warning"));
    out(result.summary);
    return result;
}

bool Check_lays_out_text(const QStringList& arguments)
{
    // Looks for the bare flag without parsing, so "--lang" counts even when its language is
    // missing.
    return arguments.contains(QLatin1String("--lang"));
}

int Check_main(const QStringList& arguments)
{
    bool check = false;
    std::optional<QString> export_lang;
    std::optional<QString> import_lang;
    QString import_out;
    bool help = false;
    bool version = false;
    CheckOptions options;
    std::optional<QString> folder;
    const auto refuse = [](const QString& why) {
        Check_print(stderr, QStringLiteral("nemori: %1; %2").arg(why, Help_usage()));
        return 2;
    };
    // Starts past the program name. A folder is accepted only once a mode has been named: "--check
    // dir" works, "dir --check" is refused, and so is a second folder.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--check"))
            check = true;
        else if (a == QLatin1String("--export-po")) {
            // A following option is not taken as the value, so "--export-po --quiet" is refused
            // instead of exporting a language called "--quiet".
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1Char('-')))
                return refuse(Tr("--export-po needs a language, such as en"));
            export_lang = arguments[++i];
        } else if (a == QLatin1String("--import-po")) {
            if (i + 2 >= arguments.size() || arguments[i + 1].startsWith(QLatin1Char('-'))
                || arguments[i + 2].startsWith(QLatin1Char('-')))
                return refuse(Tr("--import-po needs a language and a folder to write "
                                 "to, such as en /tmp/en-dat"));
            // The two increments follow the order of the arguments, language and then folder, and
            // leave the loop on the last one used.
            import_lang = arguments[++i];
            import_out = arguments[++i];
        } else if (a == QLatin1String("--lang")) {
            if (i + 1 >= arguments.size() || arguments[i + 1].startsWith(QLatin1Char('-')))
                return refuse(Tr("--lang needs a language, such as en"));
            options.lang = arguments[++i];
        } else if (a == QLatin1String("--quiet"))
            options.quiet = true;
        else if (a == QLatin1String("--help"))
            help = true;
        else if (a == QLatin1String("--version"))
            version = true;
        else if (a == QLatin1String("--fullscreen"))
            return refuse(Tr("--fullscreen goes alone or with --scale, for playing"));
        else if (a == QLatin1String("--scale")) {
            // Alone it plays (main() sees to that); here it came with something else.
            if (i + 1 >= arguments.size() || !Scale_parse(arguments[i + 1]))
                return refuse(Tr("--scale takes auto, 1, 2, 3 or 4, not \"%1\"")
                                  .arg(i + 1 < arguments.size() ? arguments[i + 1] : QString()));
            return refuse(Tr("--scale goes alone or with --fullscreen, for playing"));
        } else if (a.startsWith(QLatin1Char('-')))
            return refuse(Tr("unknown option \"%1\"").arg(a));
        else if ((!check && !export_lang && !import_lang) || folder)
            return refuse(Tr("unexpected argument \"%1\"").arg(a));
        else
            folder = a;
    }
    // Comes before the tests of how options combine, so "--help --lang en" prints the help. A
    // malformed option has already been refused inside the loop.
    if (help) {
        for (const QString& line : Help_lines())
            Check_print(stdout, line);
        return 0;
    }
    if (version) {
        Check_print(
            stdout, QStringLiteral("nemori %1").arg(QCoreApplication::applicationVersion()));
        return 0;
    }
    if (!options.lang.isEmpty() && !check)
        return refuse(Tr("--lang goes alone, for playing, or with --check"));
    if (int(check) + int(bool(export_lang)) + int(bool(import_lang)) > 1)
        return refuse(Tr("--check, --export-po and --import-po go one at a time"));
    if (import_lang) {
        const ImportResult result
            = Po_import(folder.value_or(App_folder()), *import_lang, import_out);
        for (const QString& line : result.output)
            Check_print(stdout, line);
        for (const QString& problem : result.problems)
            Check_print(stderr, QStringLiteral("nemori: ") + problem);
        return result.status;
    }
    if (export_lang) {
        const ExportResult result = Po_export(folder.value_or(App_folder()), *export_lang);
        for (const QString& line : result.output)
            Check_print(stdout, line);
        for (const QString& problem : result.problems)
            Check_print(stderr, QStringLiteral("nemori: ") + problem);
        return result.status;
    }
    // What gets this far without a mode is either --quiet alone or no arguments at all; the other
    // cases have returned above.
    if (!check)
        return refuse(arguments.size() > 1 ? QStringLiteral("--quiet goes with --check")
                                           : QStringLiteral("nothing to do"));

    // Findings are printed as they come and flushed line by line, so progress shows even when
    // stdout is a pipe. With this set, Check_folder collects neither output nor findings.
    options.print = [](const QString& line) {
        Check_print(stdout, line);
        std::fflush(stdout);
    };
    const CheckResult result = Check_folder(folder.value_or(App_folder()), options);
    // Only a run that could not be done has a problem to tell on stderr; errors in the files are
    // already on stdout.
    if (result.status == 2) {
        Check_print(stderr, QStringLiteral("nemori: ") + result.problem);
        return 2;
    }
    return result.status;
}

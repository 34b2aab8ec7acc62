// SPDX-License-Identifier: MIT
// nemori --check: reads a game folder's chapters as the player would and lists what would go
// wrong or look wrong, for people who edit or translate the scripts.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>
#include <functional>
#include <vector>

struct CheckOptions {
    bool quiet = false; // the output holds only the summary line
    // When set, every output line goes here as soon as its file is checked, instead of into
    // CheckResult::output.
    std::function<void(const QString& line)> print;
    QString lang = {}; // when set, the translation in tl/LANG/ is checked too (TranslationCheck.h)
};

// A file's findings kept to be listed, errors first; past it the rest are counted in one
// line, "dat/n02: … and 4 more findings (1 error, 3 warnings)", so that memory stays flat
// whatever the chapter's size.
constexpr int Check_findings_per_file = 1000;

struct CheckFinding {
    bool error = true; // else a warning: the line plays, but likely not as meant
    QString file; // "dat/n02"
    int line = 0; // from 1; 0 when it concerns the whole file
    QString text; // as printed: dat/n02:14: what: "the line"
};

struct CheckResult {
    int status = 0; // 0 no errors (warnings allowed), 1 errors, 2 the folder cannot be read
    QString problem; // status 2: why, "/games/x: no dat folder"
    int files = 0; // chapter files read
    int translation_files = 0; // with CheckOptions::lang: the translation's files looked at
    int lines = 0;
    qint64 errors = 0; // every one, also those past Check_findings_per_file
    qint64 warnings = 0;
    // File by file from dat/n00, each file's errors before its warnings, both in line order,
    // at most Check_findings_per_file and the line that counts the rest for each file.
    std::vector<CheckFinding> findings;
    QString summary; // "6 files, 412 lines: 2 errors, 3 warnings"
    QStringList output; // what --check prints on stdout: the findings unless quiet, the summary
};

// Checks dat/n00 to dat/n05 of `folder` with the player's own reader, parser, file lookup and
// loaders: every line the player would report is an error, and so is a missing chapter, a
// picture or sound that would not load, and bytes that are not code page 932. Warnings: message
// text the box clips (counting "＠" as the name the name entry offers), a character not in the
// file's last character list, a non-empty line that is no command, and text with no code page
// 932 form. Sounds are decoded on SDL's silent driver, so nothing is heard; nothing is shown.
CheckResult Check_folder(const QString& folder, const CheckOptions& options = {});

// Whether the run of `arguments` lays text out (a translation's check), and so needs a
// QGuiApplication and the fonts rather than a QCoreApplication.
bool Check_lays_out_text(const QStringList& arguments);

// The command line of a non-interactive run (`arguments` as QCoreApplication::arguments(),
// program name first): --check [FOLDER] (default: the executable's folder) with --quiet, --help,
// --version. Prints to stdout and stderr and returns the exit status: that of the check, 0 for
// help and version, 2 for an argument it does not know. Needs a QCoreApplication, no window.
int Check_main(const QStringList& arguments);

// The checker is told where the game is, as the player is told by its own location; the
// lookups read it from there, so it is set for the run and put back afterwards.
class AppFolderGuard {
public:
    explicit AppFolderGuard(const QString& folder);
    ~AppFolderGuard();
    AppFolderGuard(const AppFolderGuard&) = delete;
    AppFolderGuard& operator=(const AppFolderGuard&) = delete;

private:
    QString previous_;
};

// One line of output, control characters shown visibly.
void Check_print(std::FILE* to, const QString& text);

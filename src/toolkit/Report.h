// SPDX-License-Identifier: MIT
// Problems with the data or the store, told to the reader: every one on stderr
// ("nemori: dat/n01:12: ..."), and in a warning box at most once per kind of problem.
#pragma once

#include <QString>

#include <functional>

class QWidget;

// Reports `problem` (control characters shown visibly: "\0", "\x1b"). `kind` says which
// problems are alike for the box: in a scope, a kind is boxed once per chapter (see below);
// empty, the text itself is the kind.
void Report(const QString& problem, const QString& kind = QString());

// While a scope lives, its window parents the boxes, and each kind of problem is boxed once
// until chapter_start(). A box counts the problems that went to stderr alone before it since
// then ("3 more problems in this chapter are on stderr"). A close request for the window while
// a box is up closes the box and the window. Outside any scope, each text is boxed once per
// process.
class ReportScope {
public:
    explicit ReportScope(QWidget* parent);
    ~ReportScope();
    ReportScope(const ReportScope&) = delete;
    ReportScope& operator=(const ReportScope&) = delete;

    void chapter_start();

    struct State;

private:
    State* state_;
    void* previous_;
};

// Every report, as stderr gets it: for tests. Pass nullptr to restore.
void Report_set_listener(std::function<void(const QString& text)> listener);
// Every text a box shows (a report's box and Message_box alike), as it opens: reading aloud
// listens here. Returns the listener it replaces, for the new one to restore.
std::function<void(const QString& text)> Report_set_shown_listener(
    std::function<void(const QString& text)> listener);
// Replaces the warning box, for tests and for runs without a display. Pass nullptr to restore.
void Report_set_box(std::function<void(const QString& text)> box);

// A modal box with a text, a title and an OK button; `warning` adds the warning sign. The text
// is shown as plain text.
void Message_box(QWidget* parent, const QString& text, const QString& title, bool warning = false);

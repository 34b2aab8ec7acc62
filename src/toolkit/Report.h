// SPDX-License-Identifier: MIT
// Problems with the data or the store, told to the reader: every one on stderr
// ("nemori: dat/n01:12: ..."), and each distinct one in a warning box once per game window.
#pragma once

#include <QString>

#include <functional>

class QWidget;

// Control characters in `problem` are shown visibly ("\0", "\x1b").
void Report(const QString& problem);

// While a scope lives, its window parents the boxes and each text is boxed once.
class ReportScope {
public:
    explicit ReportScope(QWidget* parent);
    ~ReportScope();
    ReportScope(const ReportScope&) = delete;
    ReportScope& operator=(const ReportScope&) = delete;

private:
    QWidget* previous_parent_;
    void* previous_seen_;
};

// Replaces the warning box, for tests and for runs without a display. Pass nullptr to restore.
void Report_set_box(std::function<void(const QString& text)> box);

// A modal box with a text, a title and an OK button; `warning` adds the warning sign.
void Message_box(QWidget* parent, const QString& text, const QString& title, bool warning = false);

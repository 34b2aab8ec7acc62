// SPDX-License-Identifier: MIT
#include "toolkit/Report.h"

#include "toolkit/Text.h"

#include <QMessageBox>
#include <QPointer>
#include <QSet>

#include <cstdio>

namespace {

struct ScopeState {
    QPointer<QWidget> parent;
    QSet<QString>* seen = nullptr;
    QSet<QString> process_seen; // outside any game window: once per process
    std::function<void(const QString&)> box;
};

ScopeState& state()
{
    static ScopeState s;
    return s;
}

} // namespace

void Report(const QString& problem)
{
    const QString text = Controls_shown(problem);
    std::fprintf(stderr, "nemori: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
    ScopeState& s = state();
    QSet<QString>& seen = s.seen ? *s.seen : s.process_seen;
    if (seen.contains(text))
        return;
    seen.insert(text);
    if (s.box)
        s.box(text);
    else
        Message_box(s.parent, text, QStringLiteral("nemori"), true);
}

ReportScope::ReportScope(QWidget* parent)
    : previous_parent_(state().parent)
    , previous_seen_(state().seen)
{
    state().parent = parent;
    state().seen = new QSet<QString>;
}

ReportScope::~ReportScope()
{
    delete state().seen;
    state().parent = previous_parent_;
    state().seen = static_cast<QSet<QString>*>(previous_seen_);
}

void Report_set_box(std::function<void(const QString&)> box)
{
    state().box = std::move(box);
}

void Message_box(QWidget* parent, const QString& text, const QString& title, bool warning)
{
    QMessageBox box(
        warning ? QMessageBox::Warning : QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText); // a report quotes the data, which may hold markup
    box.exec();
}

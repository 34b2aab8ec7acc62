// SPDX-License-Identifier: MIT
#include "toolkit/Report.h"

#include "toolkit/Text.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QSet>

#include <cstdio>
#include <memory>

struct ReportScope::State {
    QPointer<QWidget> parent;
    QSet<QString> kinds_boxed;
    int unboxed = 0; // reported since the chapter started and not boxed
};

namespace {

struct Reporting {
    ReportScope::State* scope = nullptr;
    QSet<QString> process_seen; // outside any game window: once per process
    std::function<void(const QString&)> listener;
    std::function<void(const QString&)> shown;
    std::function<void(const QString&)> box;
};

Reporting& reporting()
{
    static Reporting r;
    return r;
}

void told_shown(const QString& text)
{
    if (const auto& shown = reporting().shown)
        shown(text);
}

QMessageBox* make_box(QWidget* parent, const QString& text, const QString& title, bool warning)
{
    auto* box = new QMessageBox(
        warning ? QMessageBox::Warning : QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText); // a report quotes the data, which may hold markup
    return box;
}

// While a report box is up, the other windows take no input, as under a modal box, but a
// request to close the box's window still reaches it: it closes the box, then the window.
// A modal box would leave the window blocked, and the window system's close request dropped.
class ReportModality final : public QObject {
public:
    ReportModality(QMessageBox* box, QWidget* window)
        : box_(box)
        , window_(window)
    {
        qApp->installEventFilter(this);
    }
    ~ReportModality() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !box_ || widget->window() == box_)
            return false;
        switch (event->type()) {
        case QEvent::Close:
            if (widget == window_ && widget->isWindow())
                box_->done(0);
            return widget != window_;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
        }
    }

private:
    QPointer<QMessageBox> box_;
    QPointer<QWidget> window_;
};

void report_box(QWidget* parent, const QString& text)
{
    // A modal dialog open now (the options over the game window) would block a box of any other
    // window, so the box goes over the dialog; closing still follows `parent`'s window.
    QWidget* modal = QApplication::activeModalWidget();
    QPointer<QMessageBox> box
        = make_box(modal ? modal : parent, text, QStringLiteral("nemori"), true);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal); // ReportModality stands in for it
    const ReportModality modality(box, parent ? parent->window() : nullptr);
    QEventLoop loop;
    QObject::connect(box, &QDialog::finished, &loop, &QEventLoop::quit);
    QObject::connect(box, &QObject::destroyed, &loop, &QEventLoop::quit);
    box->show();
    if (box)
        loop.exec();
}

} // namespace

void Report(const QString& problem, const QString& kind)
{
    const QString text = Controls_shown(problem);
    std::fprintf(stderr, "nemori: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
    Reporting& r = reporting();
    if (r.listener)
        r.listener(text);

    QString boxed = text;
    QWidget* parent = nullptr;
    if (ReportScope::State* scope = r.scope) {
        const QString& alike = kind.isEmpty() ? text : kind;
        if (scope->kinds_boxed.contains(alike)) {
            ++scope->unboxed;
            return;
        }
        scope->kinds_boxed.insert(alike);
        if (scope->unboxed > 0)
            boxed += (scope->unboxed == 1
                    ? QStringLiteral("\n\n1 more problem in this chapter is on stderr.")
                    : QStringLiteral("\n\n%1 more problems in this chapter are on stderr.")
                          .arg(scope->unboxed));
        scope->unboxed = 0;
        parent = scope->parent;
    } else {
        if (r.process_seen.contains(text))
            return;
        r.process_seen.insert(text);
    }
    told_shown(boxed);
    if (r.box)
        r.box(boxed);
    else
        report_box(parent, boxed);
}

ReportScope::ReportScope(QWidget* parent)
    : state_(new State{parent, {}, 0})
    , previous_(reporting().scope)
{
    reporting().scope = state_;
}

ReportScope::~ReportScope()
{
    reporting().scope = static_cast<State*>(previous_);
    delete state_;
}

void ReportScope::chapter_start()
{
    state_->kinds_boxed.clear();
    state_->unboxed = 0;
}

void Report_set_listener(std::function<void(const QString&)> listener)
{
    reporting().listener = std::move(listener);
}

std::function<void(const QString&)> Report_set_shown_listener(
    std::function<void(const QString&)> listener)
{
    return std::exchange(reporting().shown, std::move(listener));
}

void Report_set_box(std::function<void(const QString&)> box)
{
    reporting().box = std::move(box);
}

void Message_box(QWidget* parent, const QString& text, const QString& title, bool warning)
{
    const std::unique_ptr<QMessageBox> box(make_box(parent, text, title, warning));
    told_shown(text);
    box->exec();
}

// SPDX-License-Identifier: MIT
#include "desktop/Signals.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int Ending_signals[] = {SIGTERM, SIGHUP, SIGINT};

// The handler only writes the signal's number here; the event loop reads it and closes.
int wake[2] = {-1, -1};
volatile std::sig_atomic_t received = 0;
int ended_by = 0;

extern "C" void on_signal(int number)
{
    if (received != 0) {
        // Already closing, and asked again: whatever holds the close up, the sender wants
        // nemori gone now.
        ::signal(number, SIG_DFL);
        ::raise(number);
        return;
    }
    received = number;
    const int saved = errno;
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(wake[1], &byte, 1);
    errno = saved;
}

// At the very end, once main() has returned and its windows are gone.
extern "C" void end_by_signal()
{
    std::fflush(nullptr);
    ::signal(ended_by, SIG_DFL);
    ::raise(ended_by);
}

int depth(const QWidget* window)
{
    int n = 0;
    for (const QWidget* w = window->parentWidget(); w; w = w->parentWidget())
        ++n;
    return n;
}

void close_all(int number)
{
    ended_by = number;
    std::atexit(end_by_signal);
    // Every event loop ends, the innermost too, and one opened from here on returns at once: a
    // box that a window opens as it closes waits for no one at a logout (stderr has its text).
    QCoreApplication::exit(128 + number);
    // Then each window as its close box would close it, those opened over another first. Some
    // ignore their close box (the title, a dialog that must be answered): they go with the
    // application all the same.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            windows << w;
    std::stable_sort(windows.begin(), windows.end(),
        [](const QPointer<QWidget>& a, const QPointer<QWidget>& b) { return depth(a) > depth(b); });
    for (const QPointer<QWidget>& w : windows)
        if (w && w->isVisible())
            w->close();
}

} // namespace

void Signals_close_on_end()
{
    if (wake[0] >= 0 || ::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(wake[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier] {
        char byte = 0;
        if (::read(wake[0], &byte, 1) != 1)
            return;
        notifier->setEnabled(false);
        close_all(byte);
    });
    struct sigaction action = {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : Ending_signals) {
        struct sigaction before = {};
        if (::sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        ::sigaction(number, &action, nullptr);
    }
}

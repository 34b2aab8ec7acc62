// SPDX-License-Identifier: MIT
// Keeps a key held from one window from acting on the next: a reader holding Enter through the
// messages must not confirm the name entry that opens under it, nor replay a chapter when the
// game window closes over the chapter select.
#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QtGlobal>

class QWidget;

// Installed on the application: a window takes a key's auto-repeats and its release only when
// that key was pressed in it since it last showed or became active. Everything else passes.
class KeyGate final : public QObject {
public:
    explicit KeyGate(QObject* parent = nullptr);
    ~KeyGate() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<const QWidget*, QSet<int>> pressed_; // by window, the keys pressed in it
    QHash<int, quint64> released_at_; // by key, the time of its last release
};

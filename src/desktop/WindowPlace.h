// SPDX-License-Identifier: MIT
// Where a window opens: where the reader last left it, when that is still on a screen, else in
// the middle of the screen as the original's forms open.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class QWidget;

// Made once the window has its size: centres it (Window_center), then puts it at the place
// stored for `name` in [window] when a good part of its top edge would lie on a screen now.
// When the window hides after the reader moved it, its place is stored, in device pixels; a
// window never moved stores nothing, so it keeps opening in the middle of whatever screen.
// When a screen goes or changes while the window shows, a window left off every screen comes
// back to the middle of one.
class WindowPlace final : public QObject {
public:
    WindowPlace(QWidget* window, const QString& name);

    // Centres the window when it shows and none of it can be reached on a screen.
    void keep_visible();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QString name_;
    QPoint placed_; // where it was put, in its logical pixels
};

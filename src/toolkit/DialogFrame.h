// SPDX-License-Identifier: MIT
// The thin raised frame of a fixed dialog without caption, drawn by the window itself: the
// windows that have it are frameless to the window system, which would otherwise add a title.
#pragma once

#include <QWidget>

class QPainter;

// Lies over the whole of its window, on top of its children, and paints only the 3 px frame
// along the edges: a raised edge and a line of the face color, inside the window's size. It
// takes no mouse input, so every click goes to what lies under it.
class DialogFrame final : public QWidget {
public:
    explicit DialogFrame(QWidget* window);

    static constexpr int Width = 3;
    // Paints the frame along the edges of `r`; a window that draws all of itself calls it last.
    static void paint(QPainter& p, const QRect& r);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

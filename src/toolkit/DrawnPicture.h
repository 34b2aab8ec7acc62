// SPDX-License-Identifier: MIT
// A picture box that its window draws itself, with no widget of its own.
#pragma once

#include <QPixmap>
#include <QRect>

class QPainter;
class QWidget;

// A picture at a fixed place of its window, shown or hidden. The window paints it (paint()) and
// hit-tests it for the mouse; showing or hiding it repaints its place. A window made of a few of
// these maps faster than one with a child widget for each: Qt maps a window only after every
// child widget has been shown.
class DrawnPicture {
public:
    DrawnPicture(QWidget* window, const QRect& place, const QPixmap& picture);

    QRect geometry() const { return place_; }
    const QPixmap& pixmap() const { return picture_; }

    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    void show() { setHidden(false); }
    void hide() { setHidden(true); }

    // Whether the mouse at `point` (the window's) is on it while it shows.
    bool contains(const QPoint& point) const { return !hidden_ && place_.contains(point); }
    // Draws it at its place when it shows, each of its pixels a whole block at any scale.
    void paint(QPainter& painter) const;

private:
    QWidget* window_;
    QRect place_;
    QPixmap picture_;
    bool hidden_ = false;
};

// SPDX-License-Identifier: MIT
// A frame around the control that has the keyboard focus, plain enough to be seen at once at
// every scale: the style's own focus lines are faint on the menus' pictures.
#pragma once

#include <QPointer>
#include <QWidget>

// Lies over its window around the window's focused control. It shows once a key was pressed in
// the window, as desktops show focus only to a reader who uses the keyboard, so a window only
// used with the mouse looks as it always did. It takes no mouse input.
class FocusMark final : public QWidget {
public:
    explicit FocusMark(QWidget* window);

    static constexpr int Margin = 3; // how far the frame lies outside the control
    static inline const QColor Color{255, 208, 0};
    static inline const QColor Edge{0, 0, 0}; // its outer line, for light backgrounds

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow(QWidget* focus);
    void place();

    QPointer<QWidget> target_;
    bool keys_used_ = false;
};

// SPDX-License-Identifier: MIT
// A label that takes its clicks, as the original's labels over a picture box did.
#pragma once

#include <QLabel>

// A label that takes its own clicks (so a click on it never reaches the control below) and
// reports them.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

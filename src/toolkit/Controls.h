// SPDX-License-Identifier: MIT
// Small helpers for the fixed layouts of the windows: labels placed in pixels with the
// original's fonts and colors.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

// A label that takes its own clicks (so a click on it never reaches the control below) and
// reports them.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

// A graphical command button: its picture centred (and cut to the button), a thin raised edge
// that sinks while pressed, and the caption over the middle.
class Picture_button final : public QPushButton {
    Q_OBJECT
public:
    Picture_button(const QString& caption, const QPixmap& picture, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

struct Label_look {
    QFont font;
    QColor text = Qt::black;
    QColor back = Qt::transparent;  // transparent: the parent shows through
    bool border = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
};

// Styles `label` and puts it at `rect`; an empty size means "sized to its text".
void Label_place(QLabel* label, const QRect& rect, const Label_look& look);

// Condenses the label's font so its text fits `width` pixels. The substitute fonts' Latin
// letters run wider than the original's, and a fixed box would otherwise cut the text.
void Label_fit(QLabel* label, int width);

// A 24-bit Windows color, 0x00BBGGRR, as a QColor.
QColor Colorref(unsigned value);

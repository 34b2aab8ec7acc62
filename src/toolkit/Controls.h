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
    // A label sized to its text is condensed to at most this width (0: no limit). The
    // substitute fonts' Latin letters run wider than the original's, and a fixed box would
    // otherwise cut the text.
    int fit = 0;
};

// Styles `label` and puts it at `rect`. An empty size means "sized to its text", which happens
// when the label first shows: measuring text loads the fonts, and a window being made should
// not wait for fonts that only its hidden labels use.
void Label_place(QLabel* label, const QRect& rect, const Label_look& look);

// Puts a window of fixed size in the middle of the screen its parent is on (the primary screen
// for a window without parent), as the original's forms open centred.
void Window_center(QWidget* window);

// A 24-bit Windows color, 0x00BBGGRR, as a QColor.
QColor Colorref(unsigned value);

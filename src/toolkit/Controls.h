// SPDX-License-Identifier: MIT
// Small helpers for the fixed layouts of the windows: labels placed in pixels with the
// original's fonts and colors.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

struct LabelLook {
    QFont font;
    QColor text = Qt::black;
    QColor back = Qt::transparent; // transparent: the parent shows through
    bool border = false;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    // A label sized to its text is condensed to at most this width (0: no limit). The
    // substitute fonts' Latin letters run wider than the original's, and a fixed box would
    // otherwise cut the text.
    int fit = 0;
};

// Styles `label` as plain text and puts it at `rect`. An empty size means "sized to its text",
// which happens when the label first shows: measuring text loads the fonts, and a window being made
// should not wait for fonts that only its hidden labels use.
void Label_place(QLabel* label, const QRect& rect, const LabelLook& look);

// Puts a window of fixed size in the middle of the screen its parent is on (the primary screen
// for a window without parent), as the original's forms open centred. A window larger than the
// screen keeps its top left corner on it, so that its title bar can still be taken.
void Window_center(QWidget* window);

// The face of windows and controls, the desktop's 3D face color the original was drawn on.
inline const QColor Face_color(212, 208, 200);

// A 24-bit Windows color, 0x00BBGGRR, as a QColor.
QColor Colorref(unsigned value);

// SPDX-License-Identifier: MIT
// How many device pixels one logical pixel of the windows becomes: the reader's choice, the
// automatic one, and the desktop's own ratio rounded so that pictures keep whole pixels.
#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// A scale as the reader chooses it: 0 automatic, 1 to 4 that many device pixels per pixel of
// the desktop.
inline constexpr int Scale_automatic = 0;
inline constexpr int Scale_largest = 4;

// "auto", "1" to "4"; nullopt for anything else.
std::optional<int> Scale_parse(const QString& text);
// "auto", "1" to "4".
QString Scale_text(int scale);

// The desktop's device pixel ratio as a whole number, halves rounded up (1.25 gives 1, 1.5
// and 1.75 give 2), never below 1: a picture pixel is then always a whole block.
int Scale_ratio_round(double ratio);

// What the game window needs around it that the window system draws: its frame. Before the
// window exists its frame is not known; this is what a common desktop's title bar and borders
// take, in the desktop's pixels.
inline constexpr QMargins Scale_frame_guess(4, 30, 4, 4);

// Whether `window` (logical pixels) at `scale` with `frame` (desktop pixels) fits in
// `available` (desktop pixels).
bool Scale_fits(QSize window, int scale, QSize available, QMargins frame);

// The largest scale, up to Scale_largest, at which `window` with its `frame` fits in the
// `available` area; 1 when none does.
int Scale_auto(QSize window, QSize available, QMargins frame);

// The scale the windows get for `choice` (Scale_automatic or 1 to 4) on a screen whose
// available area is `available` device pixels at the desktop's `ratio`: the choice itself, or
// the automatic one, measured in the desktop's whole pixels (Scale_ratio_round) as the window
// system draws `frame` in them.
int Scale_resolve(int choice, QSize window, QSize available, double ratio, QMargins frame);

// What the reader is told when `window` (logical pixels) at `scale` with `frame` does not fit
// `room`, the screen's available area in the desktop's pixels, named as it is; empty when it
// fits.
QString Scale_misfit(QSize window, int scale, QSize room, QMargins frame);

// The scale a stored `choice` (1 to 4) gets in `room`, the screen's available area in the
// desktop's pixels: the choice when `window` with its `frame` fits, else the largest that fits
// (1 when none does). The choice itself is kept for a larger screen.
int Scale_fitting(int choice, QSize window, QSize room, QMargins frame);
// What the reader is told on screen when a stored `choice` gave way to `scale`.
QString Scale_fallback_note(int choice, int scale);

// Where screens may end, in device pixels: the far edges of the whole desktop and the near
// edges of the other screens.
struct ScreenEdges {
    QList<int> x;
    QList<int> y;
};

// A screen's rectangle in device pixels. Qt keeps a screen's top left in device pixels but
// rounds its size to whole logical pixels (2560 at 3 is 853, which is 2559 again): `logical`
// is that rectangle at `ratio` device pixels per logical pixel. Each far edge is the one of
// `edges` that the rounded size points to, within half a logical pixel; without one (an edge
// that touches no other screen nor the desktop's end), the size multiplied back.
QRect Scale_screen_device(QRect logical, double ratio, const ScreenEdges& edges);

// The available area of a screen in device pixels: its `device` rectangle, less the parts that
// `available` (logical) leaves out of `logical`, at `ratio`. Where nothing takes a part of the
// screen, as without a window manager, that is the whole screen to its last pixel.
QRect Scale_available_device(QRect device, QRect logical, QRect available, double ratio);

// The play options of a command line (program name first): `--scale auto|1|2|3|4`, in `scale`,
// and `--fullscreen`. False when it holds anything else, or a scale that is not one of those:
// the checker's command line then says what is wrong.
bool Scale_options_parse(const QStringList& arguments, std::optional<int>* scale, bool* fullscreen);

// How fullscreen shows a window's content: filling the screen, brought to the largest size that
// fits with its proportions kept; or at whole pixels only, the largest whole scale that fits.
enum class FillMode { Fill, Whole };

// "fill", "whole"; nullopt for anything else.
std::optional<FillMode> Fill_mode_parse(const QString& text);
QString Fill_mode_text(FillMode mode);

// Where a window's content goes on a whole screen, in device pixels: drawn at `scale` device
// pixels per logical pixel (the whole number at or above the shown size, never below 1), then,
// when `size` is smaller than that, brought down smoothly to `size`; its top left corner at
// `offset`, centred.
struct ScreenFill {
    int scale = 1;
    QPoint offset;
    QSize size; // the content as shown
    QSize content; // the content's logical size

    // Whether the content is shown at its whole scale, pixel for pixel as drawn.
    bool whole() const { return size == content * scale; }
};
ScreenFill Scale_fill(QSize content, QSize screen, FillMode mode = FillMode::Whole);

// The content point under `point` of a window filling the screen, `point` in the window's
// logical pixels of `ratio` device pixels each.
QPointF Scale_fill_to_content(QPointF point, int ratio, const ScreenFill& fill);
// The window point, in its logical pixels of `ratio` device pixels each, that shows the content
// point `point`.
QPointF Scale_fill_to_window(QPointF point, int ratio, const ScreenFill& fill);

// Device pixels per logical pixel: `scale` times the desktop's rounded ratio.
int Scale_device_ratio(int scale, double ratio);

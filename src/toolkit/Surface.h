// SPDX-License-Identifier: MIT
// Picture boxes with persistent drawing: an off-screen image that drawing goes into, a
// background color, clear, and refresh to show the image. Hidden buffers are plain Buffers;
// a Surface is a Buffer on screen.
#pragma once

#include "toolkit/PictureEnlarge.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

struct Buffer {
    Buffer() = default;
    // `ratio` device pixels per pixel: the image holds size x ratio pixels and is drawn into in
    // logical pixels, as a window of that ratio is.
    Buffer(QSize size, QColor back, int ratio = 1);
    // A buffer of that size whose image, filled with `back`, is made when first asked for
    // (made()): a fresh image costs its pages, and a buffer that gets a picture first never
    // needs one of its own.
    static Buffer Later(QSize size, QColor back);

    QImage image; // the client area, Format_RGB32; null while left for later
    QColor back;

    // The image, made now if it was left for later.
    QImage& made();
    // Its size in pixels, made or not.
    QSize size() const { return image.isNull() ? later_ : image.size(); }
    // Fills the image with the background color.
    void clear();

private:
    QSize later_;
};

// How a surface's image holds its pixels: one per logical pixel, as pictures are copied and
// keyed pixel by pixel, enlarged whole on a screen of more device pixels; or one per device
// pixel of its window, so that text drawn into it is as sharp as the window's own.
enum class SurfacePixels { Logical, Device };

class Surface : public QWidget {
    Q_OBJECT
public:
    // `size` is the outer size; `border` pixels of a sunken frame surround the client area.
    Surface(QWidget* parent, QSize size, QColor back, int border = 0,
        SurfacePixels pixels = SurfacePixels::Logical);

    // The image is made when first drawn in or painted (image()).
    Buffer& buffer() { return buffer_; }
    // For drawing into. A Device surface whose window has changed its ratio (moved to another
    // screen, or filling it) gets an image at the new ratio first: `redraw` draws into it what
    // it held, or else what it held is resampled into it.
    QImage& image();
    std::function<void(QImage& fresh)> redraw;
    void set_back_color(QColor color) { buffer_.back = color; }
    QColor back_color() const { return buffer_.back; }
    void clear()
    {
        image();
        buffer_.clear();
    }
    // Shows the off-screen image on screen at the next paint.
    void refresh() { update(); }
    int border() const { return border_; }
    SurfacePixels pixels() const { return pixels_; }
    // Where children are placed: client coordinates start inside the border.
    QPoint client_origin() const { return {border_, border_}; }

    // A widget drawn through a scale of its own (the game window filling the screen) says so:
    // Device surfaces inside it then hold `ratio` device pixels per pixel; nullopt ends it.
    static void Ratio_set(QWidget* widget, std::optional<int> ratio);

Q_SIGNALS:
    // A press and release on the surface itself, not on a control lying on it.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int device_ratio() const;
    void picture_draw(QPainter& p);

    Buffer buffer_;
    int border_;
    SurfacePixels pixels_;
    // Its image enlarged by a whole factor (the window's at 2 or 3 for a picture of logical
    // pixels), kept between paints: its tables depend on the sizes only.
    PictureEnlarge enlarge_;
    bool pressed_ = false;
};

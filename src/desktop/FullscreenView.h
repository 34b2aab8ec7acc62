// SPDX-License-Identifier: MIT
// Fullscreen for a window of fixed size: its content filling the screen with its proportions
// kept, or at the largest whole scale that fits, centred on black, with the mouse mapped back to
// the content.
#pragma once

#include "toolkit/PictureEnlarge.h"
#include "toolkit/Scale.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QVector>

class QPainter;
class QWidget;

// `content` is the one child of `window` that holds everything, at the window's fixed size.
// While fullscreen the content is hidden and the window draws it through a scale: the content
// keeps its logical layout, every click lands on the control drawn under it, and a surface of
// device pixels in it (toolkit/Surface.h) takes the scale of the screen.
class FullscreenView final : public QObject {
    Q_OBJECT
public:
    FullscreenView(QWidget* window, QWidget* content);
    ~FullscreenView() override;

    // The reader's toggle, which the store keeps for the next game window.
    void toggle();
    void set_active(bool on);
    bool active() const { return active_; }
    // Filling the screen (the default) or at whole pixels only, as the store had it when the
    // window was made ([window] Fullscreen_mode); the menu stores the reader's choice.
    void set_mode(FillMode mode);
    FillMode mode() const { return mode_; }
    // Where the content was drawn last.
    const ScreenFill& fill() const { return fill_; }

    // Draws the content as it shows filling a target of `size` logical pixels of `ratio` device
    // pixels each: black, and the content centred. Brought to a size between whole scales, its
    // pictures are enlarged sharply from their own pixels (PictureEnlarge): every picture pixel
    // stays one even block, blended with its neighbour only along its edge. What holds text is
    // drawn at the next whole scale, its text at that resolution, and averaged down to the
    // screen's, as the pictures' blocks would be. Painting into an image of 32-bit pixels (the
    // window's backing store) through a whole scale, only what the paint may reach is drawn, and
    // straight into its pixels.
    void draw(QPainter& p, QSize size, int ratio);
    // Whether the hidden content differs from what was drawn last; it is then drawn anew. The
    // next draw() takes the content as this look found it, so that it is not drawn twice
    // (anything changed since is found by the next look, as the event loop waits again).
    bool content_changed();
    // The part of the window, in its logical pixels, that the next draw() changes after the
    // changes looked for so far: painting only that spares copying and sending the rest.
    QRect changed_in_window() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Sizes the window to the whole of its screen.
    void fill_screen();
    void place();
    QRect changed_in_window(const QVector<QRect>& texts_now) const;

    bool mouse(QEvent* event);
    // Before the event loop waits: repaints when the hidden content has changed.
    void check_changed();

    QWidget* window_;
    QWidget* content_;
    bool active_ = false;
    FillMode mode_ = FillMode::Fill;
    bool forwarding_ = false; // a mouse event sent on comes back up to the window: not again
    QPoint normal_position_;
    ScreenFill fill_;
    QImage last_; // the content as last drawn, in logical pixels
    QImage spare_; // the one before, drawn over for the next look
    bool looked_ = false; // since the last draw
    // Filling the screen between whole scales: the pictures enlarged, the parts that hold text
    // drawn at the whole scale and brought down, kept, so that a change is drawn again in its
    // part alone (a typed character is a few pixels of the screen).
    PictureEnlarge enlarge_;
    QImage drawn_; // at the whole scale, kept up to date inside texts_ only
    // The content as filled, where the paint's own pixels cannot be written (a pixmap, a
    // transformed painter); else empty, the enlargement going straight into the paint's image.
    QImage shown_;
    bool painted_ = false; // at shown_fill_, with texts_, so a change needs its part alone
    ScreenFill shown_fill_;
    int shown_ratio_ = 1;
    QSize shown_size_;
    QVector<QRect> texts_; // of the content, where shown_ was made
    // The widgets of the content that may hold text (any but picture surfaces, bare
    // containers and labels without text), in content pixels.
    QVector<QRect> texts() const;
    QRect changed_; // of the content since shown_ was made, in logical pixels
    QPointer<QWidget> pressed_; // takes the mouse from a press to its release
    QMetaObject::Connection blocking_;
};

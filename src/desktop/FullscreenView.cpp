// SPDX-License-Identifier: MIT
#include "desktop/FullscreenView.h"

#include "desktop/WindowSettings.h"
#include "toolkit/PictureReduce.h"
#include "toolkit/ScreenPixels.h"
#include "toolkit/Surface.h"
#include "toolkit/WindowBackdrop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cmath>

FullscreenView::FullscreenView(QWidget* window, QWidget* content)
    : QObject(window)
    , window_(window)
    , content_(content)
{
    window_->installEventFilter(this);
    mode_ = Window_fill_mode_read();
}

void FullscreenView::set_mode(FillMode mode)
{
    if (mode == mode_)
        return;
    mode_ = mode;
    shown_ = QImage();
    if (active_)
        place();
}

FullscreenView::~FullscreenView()
{
    QObject::disconnect(blocking_);
}

void FullscreenView::toggle()
{
    set_active(!active_);
    Window_fullscreen_write(active_);
}

void FullscreenView::set_active(bool on)
{
    if (on == active_)
        return;
    active_ = on;
    const QSize size = content_->size();
    if (on) {
        normal_position_ = window_->pos();
        window_->setMinimumSize(0, 0);
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        content_->hide();
        window_->showFullScreen();
        // Black first: the server fills what a resize adds with the window's fill as it grows.
        Window_backdrop_black(window_);
        fill_screen();
        place();
        // The content is hidden, so its changes paint nothing: they are looked for each time
        // the event loop is about to wait, which costs nothing while the reader reads.
        blocking_ = connect(QAbstractEventDispatcher::instance(),
            &QAbstractEventDispatcher::aboutToBlock, this, &FullscreenView::check_changed);
    } else {
        QObject::disconnect(blocking_);
        Surface::Ratio_set(content_, std::nullopt);
        window_->showNormal();
        window_->setFixedSize(size);
        window_->move(normal_position_);
        content_->show();
        last_ = QImage();
        shown_ = QImage();
        drawn_ = QImage();
        window_->unsetCursor();
    }
}

void FullscreenView::fill_screen()
{
    // Without a window manager nobody else sizes it; and Qt's logical size of the screen is
    // rounded (2560 at 3 is 853, 2559 pixels), so the window gets the screen's device pixels.
    if (const QScreen* screen = window_->screen()) {
        window_->setGeometry(screen->geometry());
        Window_device_geometry(window_, Screen_device_rect(screen));
    }
}

void FullscreenView::place()
{
    fill_ = Scale_fill(content_->size(), window_->size() * window_->devicePixelRatio(), mode_);
    Surface::Ratio_set(content_, fill_.scale);
    last_ = QImage();
    shown_ = QImage();
    window_->update();
}

void FullscreenView::check_changed()
{
    if (active_ && content_changed())
        window_->update();
}

namespace {

// The bounding rectangle of the pixels where `a` and `b` (one size, RGB32) differ.
QRect difference(const QImage& a, const QImage& b)
{
    int top = -1, bottom = -1, left = a.width(), right = -1;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        int x = 0;
        while (x < a.width() && p[x] == q[x])
            ++x;
        if (x == a.width())
            continue;
        int end = a.width() - 1;
        while (p[end] == q[end])
            --end;
        if (top < 0)
            top = y;
        bottom = y;
        left = std::min(left, x);
        right = std::max(right, end);
    }
    if (top < 0)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

bool same_fill(const ScreenFill& a, const ScreenFill& b)
{
    return a.scale == b.scale && a.size == b.size && a.content == b.content;
}

} // namespace

bool FullscreenView::content_changed()
{
    QImage now(content_->size(), QImage::Format_RGB32);
    content_->render(
        &now, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    if (now == last_)
        return false;
    changed_ |= last_.size() == now.size() ? difference(last_, now) : now.rect();
    last_ = now;
    return true;
}

void FullscreenView::draw(QPainter& p, QSize size, int ratio)
{
    fill_ = Scale_fill(content_->size(), size * ratio, mode_);
    Surface::Ratio_set(content_, fill_.scale);
    p.fillRect(QRect(QPoint(), size), Qt::black);
    if (fill_.whole()) {
        p.save();
        p.translate(QPointF(fill_.offset) / ratio);
        p.scale(double(fill_.scale) / ratio, double(fill_.scale) / ratio);
        content_->render(
            &p, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        p.restore();
        return;
    }
    const auto render = [this](QRect part) {
        QPainter at_whole(&drawn_);
        at_whole.scale(fill_.scale, fill_.scale);
        content_->render(&at_whole, part.topLeft(), QRegion(part),
            QWidget::DrawWindowBackground | QWidget::DrawChildren);
    };
    // A paint that no look for changes came before (a test's, the window system's) still shows
    // what the content is now.
    content_changed();
    if (shown_.isNull() || !same_fill(fill_, shown_fill_)) {
        drawn_ = QImage(fill_.content * fill_.scale, QImage::Format_RGB32);
        render(content_->rect());
        // Averaging over the area each screen pixel covers: a block of one colour stays that
        // colour inside, so no picture pixel is blurred beyond its edge.
        shown_ = Picture_reduce(drawn_, fill_.size);
        shown_fill_ = fill_;
    } else if (!changed_.isEmpty()) {
        // One pixel more all round: a glyph's edge may reach a neighbour's at the whole scale.
        const QRect part = changed_.adjusted(-1, -1, 1, 1).intersected(content_->rect());
        render(part);
        const QRect at_whole(part.topLeft() * fill_.scale, part.size() * fill_.scale);
        Picture_reduce_part(
            drawn_, shown_, Picture_reduce_covering(drawn_.size(), shown_.size(), at_whole));
    }
    changed_ = QRect();
    shown_.setDevicePixelRatio(ratio);
    p.drawImage(QPointF(fill_.offset) / ratio, shown_);
}

bool FullscreenView::mouse(QEvent* event)
{
    if (forwarding_)
        return true;
    auto* e = static_cast<QMouseEvent*>(event);
    const QPointF at = Scale_fill_to_content(
        e->position(), int(std::lround(window_->devicePixelRatio())), fill_);
    QWidget* target = pressed_;
    if (!target) {
        target = content_->childAt(at.toPoint());
        if (!target)
            target = content_->rect().contains(at.toPoint()) ? content_ : nullptr;
    }
    if (event->type() == QEvent::MouseButtonPress)
        pressed_ = target;
    else if (event->type() == QEvent::MouseButtonRelease && e->buttons() == Qt::NoButton)
        pressed_ = nullptr;
    if (event->type() == QEvent::MouseMove && !e->buttons())
        window_->setCursor(target ? target->cursor() : QCursor());
    if (!target)
        return true;
    QMouseEvent mapped(e->type(), target->mapFrom(content_, at), e->scenePosition(),
        e->globalPosition(), e->button(), e->buttons(), e->modifiers(), e->pointingDevice());
    forwarding_ = true;
    QCoreApplication::sendEvent(target, &mapped);
    forwarding_ = false;
    return true;
}

bool FullscreenView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_ || !active_)
        return false;
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter p(window_);
        draw(p, window_->size(), int(std::lround(window_->devicePixelRatio())));
        return true;
    }
    case QEvent::ScreenChangeInternal:
        // Moved to another screen: it fills the one it is on now (once; the window manager may
        // have its say in the size, which the next case takes as it comes).
        fill_screen();
        place();
        return false;
    case QEvent::Resize:
        place();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return mouse(event);
    default:
        return false;
    }
}

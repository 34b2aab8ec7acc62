// SPDX-License-Identifier: MIT
#include "desktop/FullscreenView.h"

#include "desktop/WindowSettings.h"
#include "toolkit/PaintPixels.h"
#include "toolkit/PictureReduce.h"
#include "toolkit/ScreenPixels.h"
#include "toolkit/Surface.h"
#include "toolkit/WindowBackdrop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <cstring>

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
    painted_ = false;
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
        looked_ = false;
        spare_ = QImage();
        shown_ = QImage();
        painted_ = false;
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
    looked_ = false;
    shown_ = QImage();
    painted_ = false;
    window_->update();
}

void FullscreenView::check_changed()
{
    if (active_ && content_changed())
        window_->update(changed_in_window());
}

namespace {

// The bounding rectangle of the pixels where `a` and `b` (one size, RGB32) differ.
QRect difference(const QImage& a, const QImage& b)
{
    const int width = a.width();
    const std::size_t bytes = std::size_t(width) * 4;
    int top = -1, bottom = -1, left = width, right = -1;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        // Most rows are the same: compared whole first, as fast as the memory goes.
        if (std::memcmp(p, q, bytes) == 0)
            continue;
        int x = 0;
        while (p[x] == q[x])
            ++x;
        int end = width - 1;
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

// The content pixels that the new pixels `part` of an enlargement from `from` to `to` are
// made of.
QRect enlarged_from(QSize from, QSize to, QRect part)
{
    const auto first = [](int i, int f, int t) { return int(std::int64_t(i) * f / t); };
    const auto last
        = [](int i, int f, int t) { return int((std::int64_t(i + 1) * f + t - 1) / t) - 1; };
    return QRect(QPoint(first(part.left(), from.width(), to.width()),
                     first(part.top(), from.height(), to.height())),
        QPoint(last(part.right(), from.width(), to.width()),
            last(part.bottom(), from.height(), to.height())));
}

bool same_fill(const ScreenFill& a, const ScreenFill& b)
{
    return a.scale == b.scale && a.size == b.size && a.content == b.content;
}

} // namespace

bool FullscreenView::content_changed()
{
    // Drawn over the one before last: a fresh image would cost its pages every time.
    if (spare_.size() != content_->size())
        spare_ = QImage(content_->size(), QImage::Format_RGB32);
    content_->render(
        &spare_, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    const QRect changed = last_.size() == spare_.size() ? difference(last_, spare_) : spare_.rect();
    looked_ = true;
    if (changed.isEmpty())
        return false;
    changed_ |= changed;
    std::swap(last_, spare_);
    return true;
}

QRect FullscreenView::changed_in_window() const
{
    return changed_in_window(texts());
}

QRect FullscreenView::changed_in_window(const QVector<QRect>& texts_now) const
{
    // The size the last drawing filled: the window's, but for a drawing elsewhere.
    const QRect all(QPoint(), shown_size_.isEmpty() ? window_->size() : shown_size_);
    if (!painted_ || fill_.whole() || !same_fill(fill_, shown_fill_) || texts_now != texts_)
        return all;
    if (changed_.isEmpty())
        return {};
    // As draw() takes it: one pixel more all round; the text it draws again lies inside.
    const QRect part = changed_.adjusted(-1, -1, 1, 1).intersected(content_->rect());
    const QRect device
        = Picture_reduce_covering(fill_.content, fill_.size, part).translated(fill_.offset);
    const int r = shown_ratio_;
    const QRect logical(QPoint(device.left() / r, device.top() / r),
        QPoint((device.right() + r) / r - 1, (device.bottom() + r) / r - 1));
    return logical.intersected(all);
}

QVector<QRect> FullscreenView::texts() const
{
    QVector<QRect> found;
    for (QWidget* w : content_->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(content_) || w->isWindow())
            continue;
        if (const auto* surface = qobject_cast<const Surface*>(w);
            surface && surface->pixels() == SurfacePixels::Logical)
            continue;
        if (w->metaObject() == &QWidget::staticMetaObject)
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(w); label && label->text().isEmpty())
            continue;
        const QRect at
            = QRect(w->mapTo(content_, QPoint()), w->size()).intersected(content_->rect());
        if (!at.isEmpty())
            found << at;
    }
    return found;
}

void FullscreenView::draw(QPainter& p, QSize size, int ratio)
{
    fill_ = Scale_fill(content_->size(), size * ratio, mode_);
    Surface::Ratio_set(content_, fill_.scale);
    shown_size_ = size;
    if (fill_.whole()) {
        looked_ = false;
        p.fillRect(QRect(QPoint(), size), Qt::black);
        p.save();
        p.translate(QPointF(fill_.offset) / ratio);
        p.scale(double(fill_.scale) / ratio, double(fill_.scale) / ratio);
        content_->render(
            &p, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        p.restore();
        return;
    }
    const QRect content = content_->rect();
    const auto render = [this](QRect part) {
        QPainter at_whole(&drawn_);
        at_whole.scale(fill_.scale, fill_.scale);
        content_->render(&at_whole, part.topLeft(), QRegion(part),
            QWidget::DrawWindowBackground | QWidget::DrawChildren);
    };
    // The text in `text` again, inside the screen pixels `within` of `into`: drawn at the whole
    // scale, one pixel further all round where the pixels along its edge are averaged from,
    // inside `drawn`, and brought down.
    const auto text_again = [&](QImage& into, QRect text, QRect drawn, QRect within) {
        render(text.adjusted(-1, -1, 1, 1).intersected(drawn).intersected(content));
        const QRect at_whole(text.topLeft() * fill_.scale, text.size() * fill_.scale);
        Picture_reduce_part(drawn_, into,
            Picture_reduce_covering(drawn_.size(), into.size(), at_whole).intersected(within));
    };
    // A paint that no look for changes came before (a test's, the window system's) still shows
    // what the content is now.
    if (!looked_ || last_.size() != content.size())
        content_changed();
    const QVector<QRect> texts_now = texts();
    if (enlarge_.from() != fill_.content || enlarge_.to() != fill_.size)
        enlarge_ = PictureEnlarge(fill_.content, fill_.size);
    const QSize at_whole = fill_.content * fill_.scale;
    if (texts_now.isEmpty())
        drawn_ = QImage();
    else if (drawn_.size() != at_whole)
        drawn_ = QImage(at_whole, QImage::Format_RGB32);
    shown_ratio_ = ratio;
    // Black over the logical pixels that hold none of the content; the content's pixels go over
    // the rest.
    const auto black_around = [&] {
        const QRect placed(fill_.offset, fill_.size);
        const QRect inner(
            QPoint((placed.left() + ratio - 1) / ratio, (placed.top() + ratio - 1) / ratio),
            QPoint((placed.right() + 1) / ratio - 1, (placed.bottom() + 1) / ratio - 1));
        for (const QRect& around : QRegion(QRect(QPoint(), size)).subtracted(inner))
            p.fillRect(around, Qt::black);
    };
    const PaintPixels device = Paint_pixels(p);
    const QPoint at = device.origin + fill_.offset;
    if (QImage view = device.scale == ratio ? device.view(at, fill_.size) : QImage();
        !view.isNull()) {
        // What the paint may not reach of what changed is asked for again.
        const QRect wanted = changed_in_window(texts_now);
        black_around();
        // Every pixel is made from the content alone, so each part is drawn as the whole would
        // draw it.
        for (QRect part : device.region.translated(-at)) {
            part = part.intersected(view.rect());
            if (part.isEmpty())
                continue;
            enlarge_.part(last_, view, part);
            const QRect from = enlarged_from(fill_.content, fill_.size, part)
                                   .adjusted(-1, -1, 1, 1)
                                   .intersected(content);
            for (const QRect& text : texts_now)
                if (text.adjusted(-1, -1, 1, 1).intersects(from))
                    text_again(view, text, from.adjusted(-1, -1, 1, 1), part);
        }
        // The view's own picture is behind now; the next paint it serves is made anew.
        shown_ = QImage();
        shown_fill_ = fill_;
        texts_ = texts_now;
        painted_ = true;
        changed_ = QRect();
        looked_ = false;
        const QRect wanted_device(wanted.topLeft() * ratio + device.origin, wanted.size() * ratio);
        if (!wanted.isEmpty() && !device.region.contains(wanted_device))
            window_->update(wanted);
        return;
    }
    if (shown_.isNull() || !same_fill(fill_, shown_fill_) || texts_now != texts_) {
        shown_ = QImage(fill_.size, QImage::Format_RGB32);
        enlarge_.part(last_, shown_, shown_.rect());
        for (const QRect& text : texts_now)
            text_again(shown_, text, content, shown_.rect());
        shown_fill_ = fill_;
        texts_ = texts_now;
    } else if (!changed_.isEmpty()) {
        // One pixel more all round: a glyph's edge may reach a neighbour's at the whole scale.
        const QRect part = changed_.adjusted(-1, -1, 1, 1).intersected(content);
        const QRect screen_part = Picture_reduce_covering(fill_.content, fill_.size, part);
        enlarge_.part(last_, shown_, screen_part);
        for (const QRect& text : texts_)
            if (text.adjusted(-1, -1, 1, 1).intersects(part))
                text_again(shown_, text, part.adjusted(-1, -1, 1, 1), screen_part);
    }
    painted_ = true;
    changed_ = QRect();
    looked_ = false;
    black_around();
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

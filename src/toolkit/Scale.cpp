// SPDX-License-Identifier: MIT
#include "toolkit/Scale.h"

#include <algorithm>
#include <cmath>

// Turns a scale choice from text into whole-number window scales, and works out where a picture
// lies on a screen. Choices are parsed, then resolved against the room the screen offers; one fit
// test, Scale_fits, serves the automatic choice, the fallback and the misfit message. Further
// down, logical screen rectangles become device pixels, and Scale_fill places the content for the
// two point conversions to use. The functions keep no state, so the caller must pass sizes in
// matching units.
std::optional<int> Scale_parse(const QString& text)
{
    if (text == QLatin1String("auto"))
        return Scale_automatic;
    if (text.size() == 1 && text[0] >= u'1' && text[0] <= QChar(u'0' + Scale_largest))
        return text[0].unicode() - u'0';
    return std::nullopt;
}

QString Scale_text(int scale)
{
    return scale == Scale_automatic ? QStringLiteral("auto") : QString::number(scale);
}

// Halves round up and anything unusable counts as 1: 1.25 gives 1, 1.5 gives 2, and NaN or
// infinity gives 1. The cap of 64 is applied before the conversion to int, which a huge double
// would overflow.
int Scale_ratio_round(double ratio)
{
    if (!std::isfinite(ratio) || ratio < 1.5)
        return 1;
    return int(std::min(std::floor(ratio + 0.5), 64.0));
}

// The frame is added once, unscaled, and an exact fit counts. The sums are 64-bit so that a large
// window times its scale can't overflow.
bool Scale_fits(QSize window, int scale, QSize available, QMargins frame)
{
    const qint64 w = qint64(window.width()) * scale + frame.left() + frame.right();
    const qint64 h = qint64(window.height()) * scale + frame.top() + frame.bottom();
    return w <= available.width() && h <= available.height();
}

// Tries the largest scale first, so the first fit is the best. 1 is returned untested: it may not
// fit either.
int Scale_auto(QSize window, QSize available, QMargins frame)
{
    for (int scale = Scale_largest; scale > 1; --scale)
        if (Scale_fits(window, scale, available, frame))
            return scale;
    return 1;
}

int Scale_resolve(int choice, QSize window, QSize available, double ratio, QMargins frame)
{
    if (choice >= 1 && choice <= Scale_largest)
        return choice;
    // The room is divided by the rounded ratio because Scale_device_ratio multiplies it back in:
    // 3840 x 2160 at ratio 2 is judged as 1920 x 1080. The frame is not divided, so it must
    // already be in the divided units.
    const int desktop = Scale_ratio_round(ratio);
    return Scale_auto(window, available / desktop, frame);
}

QString Scale_misfit(QSize window, int scale, QSize room, QMargins frame)
{
    if (Scale_fits(window, scale, room, frame))
        return {};
    return QStringLiteral(
        "at scale %1 the game window (%2 x %3) does not fit the screen's %4 x %5; "
        "shown as asked")
        .arg(scale)
        .arg(window.width() * scale)
        .arg(window.height() * scale)
        .arg(room.width())
        .arg(room.height());
}

int Scale_fitting(int choice, QSize window, QSize room, QMargins frame)
{
    // An automatic or out-of-range choice passes through unchanged; it is not resolved here.
    if (choice < 1 || choice > Scale_largest || Scale_fits(window, choice, room, frame))
        return choice;
    return std::min(choice, Scale_auto(window, room, frame));
}

QString Scale_fallback_note(int choice, int scale)
{
    return QStringLiteral(
        "Scale %1× does not fit this screen: shown at %2× (kept for a larger one)")
        .arg(choice)
        .arg(scale);
}

namespace {

// The far edge `start` + `size` logical pixels reaches, in device pixels.
int far_edge(int start, int size, double ratio, const QList<int>& edges)
{
    // `start` is already in device pixels; just the size is scaled.
    const double approximate = start + size * ratio;
    int best = int(std::lround(approximate));
    // A known edge within half a logical pixel replaces the rounded guess, since a logical size
    // may itself be rounded: 1707 at ratio 1.5 gives 2560.5, and an edge at 2560 wins over the
    // rounded 2561.
    double nearest = ratio / 2;
    for (const int edge : edges) {
        const double off = std::abs(edge - approximate);
        if (edge > start && off <= nearest) {
            nearest = off;
            best = edge;
        }
    }
    return best;
}

} // namespace

QRect Scale_screen_device(QRect logical, double ratio, const ScreenEdges& edges)
{
    if (!std::isfinite(ratio) || ratio <= 0)
        ratio = 1;
    const int right = far_edge(logical.x(), logical.width(), ratio, edges.x);
    const int bottom = far_edge(logical.y(), logical.height(), ratio, edges.y);
    return {logical.x(), logical.y(), right - logical.x(), bottom - logical.y()};
}

QRect Scale_available_device(QRect device, QRect logical, QRect available, double ratio)
{
    if (!std::isfinite(ratio) || ratio <= 0)
        ratio = 1;
    const auto device_pixels = [ratio](int n) { return int(std::lround(n * ratio)); };
    const int left = std::max(0, available.left() - logical.left());
    const int top = std::max(0, available.top() - logical.top());
    // Uses x + width because QRect::right() is one less than the true edge. Each inset is clamped
    // at 0, so the result never grows beyond `device`.
    const int right
        = std::max(0, logical.x() + logical.width() - available.x() - available.width());
    const int bottom
        = std::max(0, logical.y() + logical.height() - available.y() - available.height());
    return device.adjusted(
        device_pixels(left), device_pixels(top), -device_pixels(right), -device_pixels(bottom));
}

bool Scale_options_parse(const QStringList& arguments, std::optional<int>* scale, bool* fullscreen)
{
    std::optional<int> found;
    bool full = false;
    // Starts at 1 to skip the program's name. A repeated --scale overrides the earlier one, and
    // the outputs are written after the whole list has parsed, so a failure leaves them untouched.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--fullscreen")) {
            full = true;
            continue;
        }
        if (arguments[i] != QLatin1String("--scale") || i + 1 >= arguments.size())
            return false;
        found = Scale_parse(arguments[++i]);
        if (!found)
            return false;
    }
    *scale = found;
    *fullscreen = full;
    return true;
}

int Scale_device_ratio(int scale, double ratio)
{
    return scale * Scale_ratio_round(ratio);
}

std::optional<FillMode> Fill_mode_parse(const QString& text)
{
    if (text == QLatin1String("fill"))
        return FillMode::Fill;
    if (text == QLatin1String("whole"))
        return FillMode::Whole;
    return std::nullopt;
}

QString Fill_mode_text(FillMode mode)
{
    return mode == FillMode::Fill ? QStringLiteral("fill") : QStringLiteral("whole");
}

ScreenFill Scale_fill(QSize content, QSize screen, FillMode mode)
{
    if (content.isEmpty())
        return {};
    ScreenFill fill;
    fill.content = content;
    if (mode == FillMode::Whole || screen.isEmpty()) {
        // Division rounds down to whole multiples: 640 x 480 on 1920 x 1080 gives min(3, 2) = 2.
        // The floor of 1 lets content larger than the screen overhang it, which makes the offset
        // negative.
        fill.scale = std::max(
            1, std::min(screen.width() / content.width(), screen.height() / content.height()));
        fill.size = content * fill.scale;
    } else {
        // The side that reaches the screen's edge first is the screen's; the other keeps the
        // proportions, to the nearest pixel.
        const qint64 w = content.width(), h = content.height();
        if (qint64(screen.width()) * h <= qint64(screen.height()) * w)
            fill.size = QSize(screen.width(), int((screen.width() * h + w / 2) / w));
        else
            fill.size = QSize(int((screen.height() * w + h / 2) / h), screen.height());
        // Rounded up, so content times scale is never smaller than the size shown: 640 x 480
        // filling 1920 x 1080 is shown at 1440 x 1080, with scale 3.
        const int across = (fill.size.width() + content.width() - 1) / content.width();
        const int down = (fill.size.height() + content.height() - 1) / content.height();
        fill.scale = std::max({1, across, down});
    }
    fill.offset = QPoint(
        (screen.width() - fill.size.width()) / 2, (screen.height() - fill.size.height()) / 2);
    return fill;
}

// Window point to device pixels, less the offset, then shrunk to content units. Points in the
// margins aren't clamped: they come out negative or past the content's size.
QPointF Scale_fill_to_content(QPointF point, int ratio, const ScreenFill& fill)
{
    if (fill.content.isEmpty() || fill.size.isEmpty())
        return point * ratio;
    const QPointF shown = point * ratio - QPointF(fill.offset);
    return {shown.x() * fill.content.width() / fill.size.width(),
        shown.y() * fill.content.height() / fill.size.height()};
}

// The inverse of Scale_fill_to_content, with its steps in reverse order; `ratio` must not be 0.
QPointF Scale_fill_to_window(QPointF point, int ratio, const ScreenFill& fill)
{
    if (fill.content.isEmpty())
        return point / ratio;
    const QPointF shown(point.x() * fill.size.width() / fill.content.width(),
        point.y() * fill.size.height() / fill.content.height());
    return (shown + QPointF(fill.offset)) / ratio;
}

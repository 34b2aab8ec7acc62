// SPDX-License-Identifier: MIT
// Draws the bundled story's pictures into data/img: backgrounds, event pictures and characters,
// in each of the formats the player reads (BMP, GIF, JPEG, ICO), named without extension.
// Run only when the pictures change; the output is committed. To re-render, from the repository:
//   cmake -S . -B build-tools -G Ninja -DNEMORI_TOOLS=ON
//   cmake --build build-tools --target imggen_run
// (or run build-tools/tools/imggen/imggen data/img with QT_QPA_PLATFORM=offscreen).
// Every file is read back by content afterwards; a character's surroundings must come back as the
// key exactly.

#include "Gif.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>

namespace {

// The color that stands for "nothing here" around a keyed picture. keyed() paints it,
// Palette_reduce gives it an entry of its own and check() looks for it in the finished file.
const QRgb Key = qRgb(255, 0, 128);

// A new QImage holds uninitialized memory, so the fill is needed. Opaque scenes start from black;
// figures start transparent, and their alpha later tells figure from surroundings.
QImage canvas(int w, int h, QColor fill = Qt::transparent)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

// y0 and y1 are in the painter's coordinates, not relative to the shape being filled, while the
// stops run from 0 to 1 between them. Beyond either end the nearest stop's color continues.
QLinearGradient vertical(
    double y0, double y1, std::initializer_list<std::pair<double, QColor>> stops)
{
    QLinearGradient g(0, y0, 0, y1);
    for (const auto& [at, color] : stops)
        g.setColorAt(at, color);
    return g;
}

// The figure drawn on a transparent canvas becomes opaque where it covers at least half a pixel
// and the key exactly everywhere else: no edge pixel mixes the figure with the key.
QImage keyed(const QImage& figure)
{
    // Not premultiplied, so that a half-covered edge pixel has the figure's full color rather than
    // a darkened one once its alpha is raised to 255.
    const QImage src = figure.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_RGB32);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            const QRgb p = src.pixel(x, y);
            // An alpha of 128 keeps the pixel and 127 turns it into the key.
            QRgb c = qAlpha(p) >= 128 ? (p | 0xFF000000u) : Key;
            if (c != Key && (c & 0xFFFFFFu) == (Key & 0xFFFFFFu))
                c = qRgb(255, 0, 127); // a figure pixel that happens to be the key stays visible
            out.setPixel(x, y, c);
        }
    return out;
}

// ---- backgrounds ---------------------------------------------------------------------------

// A room at dusk: a window onto a peach sky over rooftops, a desk with a lit lamp.
QImage room_at_dusk()
{
    // Painted from the back to the front: wall, window view, frame, curtain, floor, then the desk
    // and lamp. Moving a block changes what covers what.
    QImage image = canvas(600, 400, Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    // The wall reaches down to 310 although the floor starts at 300; the floor is painted over the
    // last ten rows, so no gap can open between them.
    p.fillRect(QRect(0, 0, 600, 310),
        vertical(0, 310, {{0, QColor(92, 70, 92)}, {1, QColor(122, 88, 96)}}));
    // The window: sky, sun, rooftops, then the frame.
    const QRect window(330, 46, 220, 210);
    p.fillRect(window,
        vertical(window.top(), window.bottom(),
            {{0, QColor(70, 66, 140)}, {0.45, QColor(196, 120, 150)}, {0.8, QColor(250, 168, 120)},
                {1, QColor(255, 206, 140)}}));
    QRadialGradient glow(QPointF(470, 226), 90);
    glow.setColorAt(0, QColor(255, 236, 180, 230));
    glow.setColorAt(0.25, QColor(255, 214, 150, 160));
    glow.setColorAt(1, QColor(255, 190, 140, 0));
    p.setBrush(glow);
    // The glow's radius of 90 reaches below the window (226 + 90 = 316), so it is painted through
    // the window's rectangle, which cuts it off at the edges.
    p.drawRect(window);
    p.setBrush(QColor(255, 238, 196));
    p.drawEllipse(QPointF(470, 232), 20, 20);
    // Painted after the sun, whose disc spans 212 to 252, so that the rooftops hide its lower
    // part.
    p.setBrush(QColor(64, 44, 74));
    QPainterPath roofs;
    roofs.moveTo(330, 256);
    // Points from left to right across the window's width. Two points with the same x make an
    // upright wall, as at 412 and 420 on either side of the chimney.
    const int skyline[][2]
        = {{330, 214}, {356, 196}, {382, 214}, {382, 206}, {412, 206}, {412, 190}, {420, 190},
            {420, 206}, {440, 206}, {466, 230}, {486, 214}, {514, 186}, {542, 214}, {550, 214}};
    for (const auto& pt : skyline)
        roofs.lineTo(pt[0], pt[1]);
    roofs.lineTo(550, 256);
    roofs.closeSubpath();
    p.drawPath(roofs);
    p.setBrush(QColor(255, 214, 130));
    for (const QRectF& lit :
        {QRectF(362, 222, 6, 8), QRectF(394, 218, 6, 8), QRectF(520, 222, 6, 8)})
        p.drawRect(lit);

    const QColor frame(230, 212, 186), frame_shade(176, 150, 132);
    p.setBrush(frame);
    // The four bars lie just outside the window's rectangle and the two crossbars inside it;
    // coming after the view, they cover it where they cross.
    p.drawRect(QRect(320, 36, 240, 10));
    p.drawRect(QRect(320, 256, 240, 10));
    p.drawRect(QRect(320, 36, 10, 230));
    p.drawRect(QRect(550, 36, 10, 230));
    p.drawRect(QRect(436, 46, 8, 210));
    p.drawRect(QRect(330, 146, 220, 7));
    p.setBrush(frame_shade);
    p.drawRect(QRect(310, 266, 260, 9));

    // A curtain gathered at the left of the window.
    QPainterPath curtain;
    // The curtain comes after the frame so that it hangs in front of it, and the folds gradient
    // spans the same 270 to 336 as the cloth.
    curtain.moveTo(292, 24);
    curtain.cubicTo(330, 90, 300, 190, 336, 300);
    curtain.lineTo(280, 300);
    curtain.cubicTo(270, 200, 286, 100, 270, 24);
    curtain.closeSubpath();
    QLinearGradient folds(270, 0, 336, 0);
    folds.setColorAt(0, QColor(150, 78, 96));
    folds.setColorAt(0.5, QColor(190, 112, 124));
    folds.setColorAt(1, QColor(140, 72, 90));
    p.setBrush(folds);
    p.drawPath(curtain);
    p.setBrush(QColor(120, 64, 80));
    // The rod covers rows 18 to 26 and so hides the curtain's top edge at 24.
    p.drawRect(QRect(262, 18, 310, 8));

    // Floor boards and the light the window throws on them.
    p.fillRect(QRect(0, 300, 600, 100),
        vertical(300, 400, {{0, QColor(120, 84, 62)}, {1, QColor(84, 58, 46)}}));
    p.setBrush(QColor(70, 48, 40));
    // The skirting board covers rows 296 to 302 and hides the seam between wall and floor at 300.
    p.drawRect(QRect(0, 296, 600, 6));
    p.setPen(QPen(QColor(96, 66, 50), 1.5));
    // The gaps widen towards the viewer, 22, 26 and then 30 rows, which gives the floor its depth.
    for (int y : {322, 348, 378})
        p.drawLine(0, y, 600, y);
    p.setPen(Qt::NoPen);
    // Translucent, so that the boards drawn before it show through. The shape starts below the
    // window and slants to the left.
    p.setBrush(QColor(255, 196, 140, 46));
    p.drawPolygon(
        QPolygonF({QPointF(330, 302), QPointF(560, 302), QPointF(520, 400), QPointF(230, 400)}));

    // A framed picture, then the desk and its lamp, glowing on the wall.
    p.setBrush(QColor(200, 176, 150));
    p.drawRect(QRect(110, 70, 90, 66));
    // Inset by 7 on each side, which leaves the lighter rectangle visible as the picture's frame.
    p.fillRect(QRect(117, 77, 76, 52),
        vertical(77, 129, {{0, QColor(150, 180, 200)}, {1, QColor(120, 160, 120)}}));
    // The glow fades to alpha 0 exactly at the radius of the circle it fills, so it has no visible
    // rim. It goes before the desk and the lamp, which would otherwise be tinted by it.
    QRadialGradient lamp(QPointF(92, 196), 150);
    lamp.setColorAt(0, QColor(255, 226, 160, 150));
    lamp.setColorAt(1, QColor(255, 210, 150, 0));
    p.setBrush(lamp);
    p.drawEllipse(QPointF(92, 196), 150, 150);
    p.setBrush(QColor(96, 62, 48));
    p.drawRect(QRect(30, 244, 230, 12));
    p.drawRect(QRect(40, 256, 12, 86));
    p.drawRect(QRect(238, 256, 12, 86));
    p.setBrush(QColor(80, 52, 42));
    p.drawRect(QRect(52, 256, 186, 36));
    p.setBrush(QColor(60, 48, 44));
    p.drawRect(QRect(86, 200, 10, 44));
    p.drawEllipse(QRectF(72, 236, 38, 10));
    p.setBrush(QColor(248, 220, 160));
    // The shade comes after the stem and covers its top, which starts at 200, four rows above the
    // shade's lower edge.
    p.drawPolygon(
        QPolygonF({QPointF(70, 204), QPointF(112, 204), QPointF(102, 170), QPointF(80, 170)}));
    p.setBrush(QColor(172, 120, 96));
    // Stands on the desk: 230 + 14 = 244, where the desk top begins. The next block ends at 230
    // and so rests on this one.
    p.drawRect(QRect(150, 230, 56, 14));
    p.setBrush(QColor(110, 130, 160));
    p.drawRect(QRect(156, 220, 48, 10));
    // The scene covers its canvas and needs no alpha, so the result is a plain opaque image.
    return image.convertToFormat(QImage::Format_RGB32);
}

// A hill with a lone tree under a soft afternoon sky.
QImage hill_with_tree()
{
    QImage image = canvas(600, 400, Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The gradient ends at 300, so any sky below that would keep its last color; the hills cover
    // those rows.
    p.fillRect(image.rect(),
        vertical(0, 300,
            {{0, QColor(132, 178, 226)}, {0.7, QColor(206, 222, 232)},
                {1, QColor(244, 232, 206)}}));

    p.setBrush(QColor(255, 255, 255, 210));
    // Each triple is a center and a radius, stretched 1.6 times sideways: a radius of 26 gives an
    // ellipse 83.2 wide and 52 high. Where the translucent ellipses overlap, the cloud gets
    // denser.
    for (const auto& c : {std::array<double, 3>{110, 70, 26}, {140, 62, 32}, {172, 72, 24},
             {130, 82, 26}, {420, 48, 20}, {446, 40, 26}, {474, 50, 18}})
        p.drawEllipse(QPointF(c[0], c[1]), c[2] * 1.6, c[2]);

    // The three ridges go from far to near, each filled down to the bottom edge, so that a nearer
    // one covers the foot of the one behind it.
    QPainterPath far;
    far.moveTo(0, 260);
    far.cubicTo(120, 210, 200, 240, 300, 226);
    far.cubicTo(400, 212, 500, 236, 600, 220);
    far.lineTo(600, 400);
    far.lineTo(0, 400);
    p.setBrush(QColor(150, 176, 196));
    p.drawPath(far);
    QPainterPath middle;
    middle.moveTo(0, 290);
    middle.cubicTo(150, 250, 260, 290, 380, 270);
    middle.cubicTo(470, 256, 540, 270, 600, 262);
    middle.lineTo(600, 400);
    middle.lineTo(0, 400);
    p.setBrush(QColor(132, 176, 132));
    p.drawPath(middle);
    QPainterPath hill;
    hill.moveTo(0, 400);
    hill.cubicTo(80, 320, 260, 200, 400, 196);
    hill.cubicTo(500, 194, 560, 240, 600, 262);
    hill.lineTo(600, 400);
    hill.closeSubpath();
    p.setBrush(vertical(196, 400, {{0, QColor(128, 188, 96)}, {1, QColor(78, 140, 70)}}));
    p.drawPath(hill);

    // A path up the hill.
    QPainterPath track;
    // The path narrows from 50 pixels at the bottom edge to 8 at the top, which makes it recede,
    // and it ends beside the foot of the tree.
    track.moveTo(150, 400);
    track.cubicTo(220, 330, 330, 290, 392, 206);
    track.lineTo(400, 206);
    track.cubicTo(350, 290, 260, 340, 200, 400);
    track.closeSubpath();
    p.setBrush(QColor(214, 200, 160));
    p.drawPath(track);

    // The tree: a trunk with two branches and layered foliage.
    p.setBrush(QColor(96, 66, 46));
    QPainterPath trunk;
    // The trunk comes before the foliage, which then hides the blunt ends of its two branches.
    trunk.moveTo(416, 204);
    trunk.cubicTo(420, 160, 414, 140, 404, 110);
    trunk.lineTo(418, 108);
    trunk.cubicTo(428, 130, 432, 120, 450, 98);
    trunk.lineTo(456, 104);
    trunk.cubicTo(438, 130, 434, 160, 438, 204);
    trunk.closeSubpath();
    p.drawPath(trunk);
    // Ordered from dark to light: later ellipses lie on top, so the bright ones read as the lit
    // side of the crown.
    const struct {
        double x, y, r;
        QColor c;
    } leaves[] = {{400, 96, 46, QColor(62, 118, 66)}, {456, 86, 50, QColor(62, 118, 66)},
        {428, 62, 52, QColor(74, 136, 72)}, {380, 112, 30, QColor(74, 136, 72)},
        {480, 112, 32, QColor(74, 136, 72)}, {414, 52, 30, QColor(102, 160, 86)},
        {452, 60, 28, QColor(102, 160, 86)}, {436, 40, 20, QColor(130, 182, 100)}};
    for (const auto& l : leaves) {
        p.setBrush(l.c);
        p.drawEllipse(QPointF(l.x, l.y), l.r, l.r * 0.86);
    }
    // A translucent shadow over the foot of the trunk and the grass, which ties the tree to the
    // ground.
    p.setBrush(QColor(60, 100, 56, 90));
    p.drawEllipse(QPointF(428, 206), 58, 8);

    // Flowers in the grass.
    QRandomGenerator random(7);
    // The generator's fixed seed puts the flowers in the same places on every run. Each flower
    // takes two numbers, x and then y, so an extra draw in this loop would move all the flowers
    // after it. Every third one is yellow.
    for (int i = 0; i < 90; ++i) {
        const double x = random.bounded(600.0), y = 300 + random.bounded(96.0);
        p.setBrush(i % 3 ? QColor(255, 250, 236) : QColor(250, 214, 96));
        p.drawEllipse(QPointF(x, y), 2.2, 2.2);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

// Evening by the sea: the last light on the horizon, the first stars, a lighthouse.
QImage evening_sea()
{
    QImage image = canvas(600, 400, Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.fillRect(QRect(0, 0, 600, 260),
        vertical(0, 260,
            {{0, QColor(26, 30, 70)}, {0.5, QColor(90, 70, 130)}, {0.85, QColor(220, 130, 120)},
                {1, QColor(252, 190, 130)}}));
    // A fixed seed again, with three draws for each star: x, y and an alpha between 120 and 249.
    // The stars stay above row 130, in the darker half of the sky.
    QRandomGenerator random(11);
    for (int i = 0; i < 70; ++i) {
        const double x = random.bounded(600.0), y = random.bounded(130.0);
        p.setBrush(QColor(255, 250, 230, 120 + int(random.bounded(130))));
        p.drawEllipse(QPointF(x, y), 1.1, 1.1);
    }
    p.setBrush(QColor(250, 244, 220));
    p.drawEllipse(QPointF(120, 70), 16, 16);
    // At row 64 the sky gradient is at 64 / 260 = 0.246, about halfway to its stop at 0.5, so the
    // color lies midway between (26, 30, 70) and (90, 70, 130). If the moon or the sky changes,
    // this color has to be worked out again.
    p.setBrush(QColor(57, 50, 99)); // the sky's own color there: what is left is a crescent
    p.drawEllipse(QPointF(128, 64), 14, 14);

    p.fillRect(QRect(0, 260, 600, 140),
        vertical(260, 400,
            {{0, QColor(120, 96, 140)}, {0.3, QColor(60, 62, 110)}, {1, QColor(24, 28, 60)}}));
    // The sun's reflection: 24 strips from row 266 to 392.5 that shrink from a half width of 70 to
    // 14.8 and fade from alpha 120 to 28. The shift of 0, 6 or 12 breaks up the edge. More strips
    // would soon bring the alpha below zero.
    for (int i = 0; i < 24; ++i) {
        const double y = 266 + i * 5.5, half = 70 - i * 2.4;
        p.setBrush(QColor(255, 200, 140, 120 - i * 4));
        p.drawRect(QRectF(380 - half + (i % 3) * 6, y, 2 * half, 1.6));
    }
    // A headland and its lighthouse.
    QPainterPath land;
    // The headland closes along row 262, just under the horizon at 260, so that no strip of sky
    // shows beneath it.
    land.moveTo(0, 262);
    land.cubicTo(60, 230, 130, 236, 190, 262);
    land.closeSubpath();
    p.setBrush(QColor(36, 30, 58));
    p.drawPath(land);
    p.drawRect(QRectF(96, 206, 12, 34));
    p.drawPolygon(
        QPolygonF({QPointF(92, 240), QPointF(112, 240), QPointF(108, 206), QPointF(96, 206)}));
    p.setBrush(QColor(255, 230, 160));
    p.drawRect(QRectF(97, 198, 10, 8));
    // Painted over the lamp and fading to nothing at the circle's edge, so the light seems to
    // spread from it.
    QRadialGradient beam(QPointF(102, 202), 40);
    beam.setColorAt(0, QColor(255, 230, 160, 160));
    beam.setColorAt(1, QColor(255, 230, 160, 0));
    p.setBrush(beam);
    p.drawEllipse(QPointF(102, 202), 40, 40);
    return image.convertToFormat(QImage::Format_RGB32);
}

// ---- event pictures ------------------------------------------------------------------------

// Shown opaque: a window at night with the full moon, its light on the floor.
QImage moonlit_window()
{
    QImage image = canvas(600, 400, Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.fillRect(image.rect(), vertical(0, 400, {{0, QColor(24, 28, 56)}, {1, QColor(14, 16, 34)}}));
    QPainterPath arch;
    arch.addRect(QRectF(200, 120, 200, 200));
    arch.addEllipse(QRectF(200, 20, 200, 200));
    // The circle's lower half lies inside the rectangle. The default odd-even rule would leave
    // that overlap as a hole; the winding rule joins the two shapes.
    arch.setFillRule(Qt::WindingFill);
    p.setBrush(vertical(20, 320, {{0, QColor(36, 52, 110)}, {1, QColor(70, 92, 150)}}));
    p.drawPath(arch.simplified());
    QRadialGradient halo(QPointF(300, 130), 110);
    halo.setColorAt(0, QColor(230, 236, 255, 170));
    halo.setColorAt(1, QColor(200, 210, 255, 0));
    p.setBrush(halo);
    // The halo is painted through the arch's own shape, so that no light falls on the wall around
    // it.
    p.drawPath(arch.simplified());
    p.setBrush(QColor(246, 244, 226));
    p.drawEllipse(QPointF(300, 130), 42, 42);
    p.setBrush(QColor(226, 222, 204));
    p.drawEllipse(QPointF(288, 120), 9, 7);
    p.drawEllipse(QPointF(314, 144), 6, 5);
    QRandomGenerator random(5);
    p.setBrush(QColor(255, 255, 240, 200));
    for (int i = 0; i < 18; ++i)
        p.drawEllipse(QPointF(210 + random.bounded(180.0), 60 + random.bounded(240.0)), 1.0, 1.0);
    // Mullions, and the sill.
    p.setBrush(QColor(10, 12, 26));
    // Centered on the arch, 296 + 4 = 300, and as tall as the arch itself. The bars come after the
    // moon and so cross in front of it.
    p.drawRect(QRectF(296, 20, 8, 300));
    p.drawRect(QRectF(200, 200, 200, 7));
    QPen frame(QColor(10, 12, 26), 10);
    p.setPen(frame);
    p.setBrush(Qt::NoBrush);
    // The pen straddles the outline, five pixels inside and five outside, and covers the ends of
    // the bars. simplified() matters here: without it the pen would also trace the edges where
    // circle and rectangle overlap.
    p.drawPath(arch.simplified());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 64));
    // The sill stands out 20 pixels past the opening on both sides, and the patch of moonlight
    // starts at its lower edge, 332.
    p.drawRect(QRectF(180, 320, 240, 12));
    // Moonlight falling into the room.
    p.setBrush(QColor(160, 176, 230, 50));
    p.drawPolygon(
        QPolygonF({QPointF(200, 332), QPointF(400, 332), QPointF(500, 400), QPointF(120, 400)}));
    return image.convertToFormat(QImage::Format_RGB32);
}

// Drawn over the background: cherry petals falling, the key all around them.
QImage falling_petals()
{
    // Left transparent, because keyed() turns whatever stays uncovered into the key at the end.
    // The petals are drawn with smooth edges, and keyed() hardens them.
    QImage figure = canvas(600, 400);
    QPainter p(&figure);
    p.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator random(3);
    const QColor shades[] = {QColor(252, 196, 214), QColor(246, 176, 200), QColor(255, 222, 230)};
    for (int i = 0; i < 80; ++i) {
        // Each petal takes four numbers in a fixed order, x, y, size and angle, so that a seed
        // always gives the same picture. Separate declarations keep that order certain.
        const double x = random.bounded(600.0), y = random.bounded(400.0);
        const double size = 5 + random.bounded(9.0);
        // save() and restore() confine the move and the turn to one petal; otherwise the
        // transforms would pile up from petal to petal.
        p.save();
        // Moving first and turning second makes the petal turn about its own center, since its
        // path is drawn around the origin.
        p.translate(x, y);
        p.rotate(random.bounded(180.0));
        QPainterPath petal;
        petal.moveTo(0, -size);
        petal.cubicTo(size * 0.9, -size * 0.6, size * 0.7, size * 0.7, 0, size);
        petal.cubicTo(-size * 0.7, size * 0.7, -size * 0.9, -size * 0.6, 0, -size);
        p.setPen(QPen(QColor(220, 140, 170), 1));
        p.setBrush(shades[i % 3]);
        p.drawPath(petal);
        p.restore();
    }
    return keyed(figure);
}

// ---- characters ----------------------------------------------------------------------------

struct Look {
    // main() fills this struct by position, so a field added or moved here shifts the values of
    // each Look written there. The accent colors small parts such as the collar, hair bands,
    // shawl, book and flower.
    QColor hair, top, bottom, accent;
    // Short adds no shape of its own; the other three draw something behind the head, and the cap
    // of hair in front is common to all.
    enum { Long, Short, Twin, Bun } hair_style;
    // With a skirt the legs are bare and `bottom` colors the skirt; without one `bottom` colors
    // the legs and hips as trousers.
    bool skirt;
    enum { Nothing, Book, Flower, Cane } holds;
    bool glasses;
    // Lengthens the skirt only if `skirt` is set as well, while the shawl and the face do not
    // depend on it. Being last with a default, it can be left out.
    bool aged = false; // a long skirt, a shawl, eyes smiling shut and lines at their corners
};

// A standing figure, 200 x 400, feet just above the bottom rows that the stage's border hides.
QImage person(const Look& look)
{
    // Painted from the back to the front: hair behind the head, legs, clothes, arms, body, head,
    // face, then what the hand holds. Body and clothes are symmetric about x = 100, so a point at
    // 64 has its twin at 136; a change on one side needs the same on the other.
    QImage figure = canvas(200, 400);
    QPainter p(&figure);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor skin(250, 226, 208), line(70, 50, 60);
    // This pen outlines every shape until the face, which switches it off and on for its details.
    p.setPen(QPen(line, 2));

    if (look.hair_style == Look::Long) {
        QPainterPath back;
        // A single sheet of hair down to 232. Body and head cover its middle later, so that only
        // the sides remain visible.
        back.moveTo(64, 70);
        back.cubicTo(50, 140, 56, 190, 52, 232);
        back.lineTo(148, 232);
        back.cubicTo(144, 190, 150, 140, 136, 70);
        back.closeSubpath();
        p.setBrush(look.hair);
        p.drawPath(back);
    }
    if (look.hair_style == Look::Twin) {
        p.setBrush(look.hair);
        p.drawEllipse(QRectF(34, 76, 30, 130));
        p.drawEllipse(QRectF(136, 76, 30, 130));
        p.setBrush(look.accent);
        p.drawEllipse(QRectF(42, 64, 22, 18));
        p.drawEllipse(QRectF(136, 64, 22, 18));
    }
    if (look.hair_style == Look::Bun) {
        p.setBrush(look.hair);
        // The cap of hair drawn later covers the bun's lower edge.
        p.drawEllipse(QRectF(80, 14, 40, 30));
    }

    // Legs and shoes, then the clothes over them.
    p.setBrush(look.skirt ? skin : look.bottom);
    // The legs start at 280, above the hem of either skirt (314 or 372) and above the lower edge
    // of the trousers' hips (288), so their upper ends stay hidden.
    p.drawRoundedRect(QRectF(80, 280, 17, 104), 6, 6);
    p.drawRoundedRect(QRectF(103, 280, 17, 104), 6, 6);
    p.setBrush(QColor(88, 60, 52));
    p.drawEllipse(QRectF(74, 380, 26, 12));
    p.drawEllipse(QRectF(100, 380, 26, 12));
    if (look.skirt && look.aged) {
        QPainterPath skirt;
        // The long skirt ends at 372 and leaves only the shoes and a little of the legs visible.
        // Its waist at 222 disappears under the body, which reaches down to 232.
        skirt.moveTo(76, 222);
        skirt.lineTo(124, 222);
        skirt.cubicTo(138, 280, 148, 330, 154, 372);
        skirt.lineTo(46, 372);
        skirt.cubicTo(52, 330, 62, 280, 76, 222);
        p.setBrush(look.bottom);
        p.drawPath(skirt);
    } else if (look.skirt) {
        QPainterPath skirt;
        skirt.moveTo(76, 222);
        skirt.lineTo(124, 222);
        skirt.cubicTo(136, 260, 146, 290, 152, 314);
        skirt.lineTo(48, 314);
        skirt.cubicTo(54, 290, 64, 260, 76, 222);
        p.setBrush(look.bottom);
        p.drawPath(skirt);
    } else {
        p.setBrush(look.bottom);
        p.drawRect(QRectF(78, 224, 44, 64));
    }

    // Arms behind the body, then the body.
    p.setBrush(look.top);
    // Two separate outlines, the second mirroring the first. Neither is closed, so the pen leaves
    // out the edge at the shoulder, where the body is painted next.
    QPainterPath arms;
    arms.moveTo(66, 140);
    arms.cubicTo(52, 180, 48, 214, 48, 246);
    arms.lineTo(62, 248);
    arms.cubicTo(64, 214, 70, 188, 76, 164);
    arms.moveTo(134, 140);
    arms.cubicTo(148, 180, 152, 214, 152, 246);
    arms.lineTo(138, 248);
    arms.cubicTo(136, 214, 130, 188, 124, 164);
    p.drawPath(arms);
    p.setBrush(skin);
    // The hands overlap the ends of the sleeves at 246 to 248. The left one is where the carried
    // things are attached below, so moving it means moving them too.
    p.drawEllipse(QRectF(46, 242, 17, 17));
    p.drawEllipse(QRectF(137, 242, 17, 17));
    // The neck is longer than what shows: the body covers its lower end and the head its upper
    // one.
    p.drawRect(QRectF(92, 110, 16, 24));
    QPainterPath body;
    body.moveTo(70, 134);
    body.cubicTo(86, 128, 114, 128, 130, 134);
    body.cubicTo(136, 170, 126, 200, 124, 232);
    body.lineTo(76, 232);
    body.cubicTo(74, 200, 64, 170, 70, 134);
    p.setBrush(look.top);
    p.drawPath(body);
    p.setBrush(look.accent);
    p.drawPolygon(QPolygonF({QPointF(90, 132), QPointF(110, 132), QPointF(100, 150)}));
    if (look.aged) {
        QPainterPath shawl;
        shawl.moveTo(62, 142);
        shawl.cubicTo(80, 126, 120, 126, 138, 142);
        shawl.cubicTo(132, 170, 116, 190, 100, 204);
        shawl.cubicTo(84, 190, 68, 170, 62, 142);
        p.setBrush(look.accent);
        p.drawPath(shawl);
        // darker(130) divides the brightness by 1.3, so the pin stands out from a shawl of the
        // same accent color.
        p.setBrush(look.accent.darker(130));
        p.drawEllipse(QPointF(100, 150), 5, 5);
    }

    // The head and face.
    p.setBrush(skin);
    p.drawEllipse(QRectF(68, 40, 64, 76));
    p.setBrush(look.hair);
    QPainterPath top;
    // The cap starts and ends at (64, 86); the first curve goes over the crown and the other three
    // come back along the fringe, leaving the face free.
    top.moveTo(64, 86);
    top.cubicTo(56, 16, 144, 16, 136, 86);
    top.cubicTo(126, 70, 118, 58, 108, 56);
    top.cubicTo(102, 66, 90, 72, 76, 70);
    top.cubicTo(72, 74, 68, 80, 64, 86);
    p.drawPath(top);
    p.setPen(Qt::NoPen);
    if (look.aged) {
        p.setPen(QPen(line, 2));
        p.setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree, counterclockwise from three o'clock. From 20
        // over 140 degrees is the top of the ellipse, an eye closed in a smile.
        p.drawArc(QRectF(82, 82, 12, 8), 20 * 16, 140 * 16);
        p.drawArc(QRectF(106, 82, 12, 8), 20 * 16, 140 * 16);
        p.setPen(QPen(line, 1.2));
        p.drawLine(QPointF(78, 84), QPointF(75, 82));
        p.drawLine(QPointF(78, 87), QPointF(75, 88));
        p.drawLine(QPointF(122, 84), QPointF(125, 82));
        p.drawLine(QPointF(122, 87), QPointF(125, 88));
        // The cheeks below are drawn without an outline, so the pen has to go again.
        p.setPen(Qt::NoPen);
    } else {
        p.setBrush(QColor(60, 40, 52));
        p.drawEllipse(QRectF(83, 80, 9, 12));
        p.drawEllipse(QRectF(108, 80, 9, 12));
        p.setBrush(Qt::white);
        // Both highlights sit 3 pixels in from the left edge of their eye instead of mirroring
        // each other, as light from one side would fall.
        p.drawEllipse(QRectF(86, 82, 3, 3));
        p.drawEllipse(QRectF(111, 82, 3, 3));
    }
    p.setBrush(QColor(244, 170, 170, 150));
    p.drawEllipse(QRectF(76, 94, 12, 6));
    p.drawEllipse(QRectF(112, 94, 12, 6));
    p.setPen(QPen(line, 1.6));
    p.setBrush(Qt::NoBrush);
    // From 200 over 140 degrees is the bottom of the ellipse, so the mouth curves upwards at its
    // ends.
    p.drawArc(QRectF(93, 96, 14, 8), 200 * 16, 140 * 16);
    // The brush is still off from the mouth, so the lenses are mere outlines and the eyes stay
    // visible through them.
    if (look.glasses) {
        p.setPen(QPen(QColor(60, 60, 70), 1.6));
        p.drawEllipse(QRectF(79, 78, 17, 15));
        p.drawEllipse(QRectF(104, 78, 17, 15));
        p.drawLine(96, 85, 104, 85);
    }

    // What the figure carries, on its left side, so that a mirrored figure shows it.
    p.setPen(QPen(line, 2));
    if (look.holds == Look::Book) {
        p.setBrush(look.accent);
        // Overlaps the left hand, which spans 46 to 63, so that the book seems to be held.
        p.drawRect(QRectF(30, 214, 30, 40));
        p.setBrush(QColor(250, 244, 230));
        p.drawRect(QRectF(34, 218, 4, 32));
    } else if (look.holds == Look::Flower) {
        // The stem runs from the hand up to the blossom and is drawn first, so that the petals
        // cover its end.
        p.drawLine(QPointF(52, 248), QPointF(40, 196));
        p.setBrush(look.accent);
        // The step of 1.2566 is a fifth of a full turn in radians, which spaces five petals evenly
        // on a circle of radius 7.
        for (int i = 0; i < 5; ++i)
            p.drawEllipse(
                QPointF(40 + 7 * std::cos(i * 1.2566), 190 + 7 * std::sin(i * 1.2566)), 5, 5);
        p.setBrush(QColor(250, 220, 110));
        p.drawEllipse(QPointF(40, 190), 4, 4);
    } else if (look.holds == Look::Cane) {
        // A walking stick with a crook, the hand closed over it.
        QPainterPath cane;
        cane.moveTo(55, 390);
        cane.lineTo(55, 248);
        cane.cubicTo(55, 230, 34, 230, 34, 246);
        // The same path is stroked twice, 8 wide in the line color and then 5 wide in brown, which
        // leaves an outline of 1.5 pixels on each side. The brush must be off, or the crook would
        // be filled in.
        p.setPen(QPen(line, 8, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(cane);
        p.setPen(QPen(QColor(140, 96, 60), 5, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(cane);
        p.setPen(QPen(line, 2));
        p.setBrush(skin);
        // The same ellipse as the left hand above, painted again so that the fingers close over
        // the stick instead of lying behind it.
        p.drawEllipse(QRectF(46, 242, 17, 17));
    }
    return keyed(figure);
}

// A small cat as an icon, 128 x 256 to keep the column's shape; soft edges by its own alpha. The
// stage stretches it to the column, so it sits small at the bottom of its canvas.
QImage cat_icon()
{
    QImage image = canvas(128, 256);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // These three calls shrink everything to 0.72 about the point (64, 248), which stays where it
    // is. The coordinates below are those of the full-sized cat: an ear's tip at row 116 lands at
    // 248 - 0.72 * 132, about 153.
    p.translate(64, 248);
    p.scale(0.72, 0.72);
    p.translate(-64, -248);
    const QColor fur(248, 244, 236), line(110, 100, 110);
    p.setPen(QPen(line, 1.5));
    p.setBrush(fur);
    QPainterPath tail;
    // The tail comes first, so that the body covers its root.
    tail.moveTo(90, 236);
    tail.cubicTo(124, 230, 124, 186, 106, 176);
    tail.lineTo(100, 182);
    tail.cubicTo(114, 196, 110, 222, 88, 228);
    p.drawPath(tail);
    p.drawEllipse(QRectF(30, 170, 70, 76));
    p.drawEllipse(QRectF(36, 128, 56, 50));
    p.drawPolygon(QPolygonF({QPointF(40, 146), QPointF(42, 116), QPointF(60, 134)}));
    p.drawPolygon(QPolygonF({QPointF(88, 146), QPointF(86, 116), QPointF(68, 134)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 190, 196));
    p.drawPolygon(QPolygonF({QPointF(45, 138), QPointF(46, 124), QPointF(56, 134)}));
    p.drawPolygon(QPolygonF({QPointF(83, 138), QPointF(82, 124), QPointF(72, 134)}));
    p.setBrush(QColor(80, 120, 90));
    p.drawEllipse(QRectF(50, 148, 8, 9));
    p.drawEllipse(QRectF(70, 148, 8, 9));
    p.setBrush(QColor(240, 150, 160));
    p.drawEllipse(QRectF(61, 160, 6, 4));
    p.setBrush(QColor(120, 160, 210));
    p.drawRoundedRect(QRectF(42, 174, 44, 6), 3, 3);
    p.setBrush(QColor(250, 210, 100));
    p.drawEllipse(QPointF(64, 184), 5, 5);
    // Returned with its alpha and without keyed(), unlike the figures, so that the smooth edges
    // reach the icon.
    return image;
}

// ---- writing and checking ------------------------------------------------------------------

QByteArray written(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    // The buffer writes straight into `bytes`, which therefore has to outlive it.
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QImageWriter writer(&device, format);
    // A quality of -1 leaves the choice to the format's own default.
    writer.setQuality(quality);
    // A failure is only reported here. The caller notices it by the empty result, or by check()
    // when some bytes were already written.
    if (!writer.write(image))
        std::fprintf(stderr, "imggen: %s: %s\n", format, qPrintable(writer.errorString()));
    return bytes;
}

// Reads the bytes back by content as the player does; where the picture is keyed, the key must
// survive at exactly the same pixels.
bool check(const QString& name, const QByteArray& bytes, const QImage& drawn, bool keyed)
{
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    // Taken before read(), while the device is still at the start of the picture.
    const QByteArray format = reader.format();
    const QImage back = reader.read();
    // A failed read gives a null image of size 0 x 0, so this one test catches both unreadable
    // bytes and wrong dimensions.
    if (back.size() != drawn.size()) {
        std::fprintf(stderr, "imggen: %s does not read back: %s\n", qPrintable(name),
            qPrintable(reader.errorString()));
        return false;
    }
    if (keyed)
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (((drawn.pixel(x, y) & 0xFFFFFFu) == (Key & 0xFFFFFFu))
                    != ((back.pixel(x, y) & 0xFFFFFFu) == (Key & 0xFFFFFFu))) {
                    std::fprintf(
                        stderr, "imggen: %s loses the key at (%d, %d)\n", qPrintable(name), x, y);
                    return false;
                }
    std::printf("%-9s %-4s %dx%d %lld bytes\n", qPrintable(name), format.constData(), back.width(),
        back.height(), static_cast<long long>(bytes.size()));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Created before any picture is written or read, because Qt finds its image format plugins
    // through the application object.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: imggen <data/img folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "imggen: cannot make %s\n", argv[1]);
        return 1;
    }

    const Look heroine{QColor(92, 62, 52), QColor(246, 238, 222), QColor(62, 72, 120),
        QColor(200, 80, 90), Look::Long, true, Look::Nothing, false};
    const Look friend_{QColor(60, 56, 70), QColor(126, 120, 82), QColor(70, 66, 64),
        QColor(176, 60, 56), Look::Short, false, Look::Book, true};
    const Look girl{QColor(222, 176, 110), QColor(196, 170, 220), QColor(150, 120, 196),
        QColor(244, 120, 150), Look::Twin, true, Look::Flower, false};
    // The only Look that gives the ninth value, `aged`.
    const Look grandmother{QColor(206, 204, 208), QColor(118, 98, 120), QColor(78, 74, 94),
        QColor(196, 150, 104), Look::Bun, true, Look::Cane, false, true};

    struct Out {
        const char* name;
        QImage image;
        const char* format; // "gif" is written here, the others by Qt
        // Makes check() compare the key pixel by pixel and keeps Palette_reduce from dithering.
        bool keyed;
        // Sends the picture through Palette_reduce first. Gif_encode takes nothing but Indexed8,
        // so every "gif" row must set this.
        bool indexed; // 8 bits a pixel
    };
    // All the pictures are drawn here, before the first file is opened.
    const Out outputs[] = {
        {"back01", room_at_dusk(), "bmp", false, false},
        {"back02", hill_with_tree(), "gif", false, true},
        {"back03", evening_sea(), "jpeg", false, false},
        {"nibent01", moonlit_window(), "bmp", false, true},
        {"nibent02", falling_petals(), "bmp", true, true},
        {"ed01", person(heroine), "bmp", true, false},
        {"oa02", person(friend_), "gif", true, true},
        {"bel05", person(girl), "gif", true, true},
        {"ha01", person(grandmother), "gif", true, true},
        {"mu01", cat_icon(), "ico", false, false},
    };
    // A failure is remembered but does not stop the loop, so one run reports every picture that
    // went wrong.
    bool ok = true;
    for (const Out& out : outputs) {
        const QString format = QString::fromLatin1(out.format);
        // Gradients are dithered when the colors are cut down; figures and petals keep flat ones.
        const QImage image = out.indexed ? Palette_reduce(out.image, !out.keyed, Key) : out.image;
        QByteArray bytes;
        if (format == QLatin1String("gif"))
            bytes = Gif_encode({image});
        else
            bytes = written(image, out.format, format == QLatin1String("jpeg") ? 90 : -1);
        QFile file(folder.filePath(QString::fromLatin1(out.name)));
        // The test for empty bytes comes first because opening for writing truncates the file: a
        // picture that could not be encoded leaves the old file as it was.
        if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly)
            || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "imggen: cannot write %s\n", out.name);
            ok = false;
            continue;
        }
        // check() stands on the left of && so that it still runs after an earlier failure. It gets
        // the picture as drawn, before any palette reduction, and the bytes in memory rather than
        // the file.
        ok = check(QString::fromLatin1(out.name), bytes, out.image, out.keyed) && ok;
    }
    return ok ? 0 : 1;
}

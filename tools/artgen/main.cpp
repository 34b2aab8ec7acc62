// SPDX-License-Identifier: MIT
// Renders the built-in window artwork into art/: the backgrounds of the title, the chapter
// select, the options dialog and the profile, the title's ten entry pictures, the button
// picture, the speaker marker and the window icon. The output is committed, so building nemori
// never runs this. To re-render, from the repository:
//   cmake -S . -B build -DNEMORI_TOOLS=ON && cmake --build build --target artgen_run
// (or run build/tools/artgen/artgen art with QT_QPA_PLATFORM=offscreen). It needs the IPA
// fonts, as the player does; the same fonts give the same files.

#include "Gif.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// One night under a warm moon for every window: these colors are the whole palette.
const QColor Sky_top(38, 62, 118);
const QColor Sky_mid(70, 96, 160);
const QColor Sky_low(104, 90, 150);
const QColor Moon(255, 226, 140);
const QColor Cream(255, 248, 230);
const QColor Ink(20, 26, 58); // silhouettes
const QColor Ink_far(50, 58, 112); // the hills further off
const QColor Shadow(6, 10, 32);
const QColor Lamp(255, 206, 118); // lit windows and the lit entries

const QString Face = QStringLiteral("IPAPGothic");

bool fail(const QString& path, const QString& why)
{
    std::fprintf(stderr, "artgen: %s: %s\n", qPrintable(path), qPrintable(why));
    return false;
}

bool save_with(const QImage& image, const QString& path, const char* format)
{
    QImageWriter writer(path, format);
    return writer.write(image) || fail(path, writer.errorString());
}

// Backgrounds are gradients: dithered. Entry pictures keep their colors exactly where they
// can, so that they sit on the background without a seam.
bool save_gif(const QImage& image, const QString& path, bool dither)
{
    const QImage indexed = Palette_reduce(image, dither, qRgb(255, 0, 128));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Gif_encode({indexed})) < 0)
        return fail(path, file.errorString());
    std::printf("%s: %dx%d, %lld colors\n", qPrintable(path), image.width(), image.height(),
        static_cast<long long>(indexed.colorCount()));
    return true;
}

// What the player will show: the picture after its trip through the GIF palette.
QImage as_shown(const QImage& image, bool dither)
{
    return Palette_reduce(image, dither, qRgb(255, 0, 128)).convertToFormat(QImage::Format_RGB32);
}

// A small fixed generator: the same stars on every run and every machine.
class Scatter {
public:
    explicit Scatter(quint32 seed)
        : state_(seed)
    {
    }
    double next() // 0 to 1
    {
        state_ = state_ * 1664525u + 1013904223u;
        return double(state_ >> 8) / double(1u << 24);
    }

private:
    quint32 state_;
};

QFont font(int pixels, bool bold = true, int stretch = 100)
{
    QFont f(Face);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setStretch(stretch);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// The font condensed until `text` fits `width`.
QFont fitted(const QString& text, int pixels, double width, bool bold = true)
{
    QFont f = font(pixels, bold);
    const double natural = QFontMetricsF(f).horizontalAdvance(text);
    if (natural > width)
        f.setStretch(std::max(60, int(std::floor(width * 100 / natural))));
    return f;
}

void sky(QPainter& p, const QRectF& r, quint32 seed, int stars, double star_bottom)
{
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, Sky_top);
    g.setColorAt(0.6, Sky_mid);
    g.setColorAt(1, Sky_low);
    p.fillRect(r, g);
    Scatter s(seed);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < stars; ++i) {
        const QPointF at(r.left() + 2 + s.next() * (r.width() - 4),
            r.top() + 2 + std::pow(s.next(), 1.4) * (star_bottom - r.top()));
        const double bright = s.next();
        const int alpha = 60 + int(bright * 170);
        p.setBrush(QColor(255, 250, 225, alpha));
        p.drawEllipse(at, 0.55 + bright * 0.5, 0.55 + bright * 0.5);
        if (bright > 0.88) { // a few glint
            p.setPen(QPen(QColor(255, 250, 225, 90), 0.6));
            p.drawLine(at - QPointF(2.5, 0), at + QPointF(2.5, 0));
            p.drawLine(at - QPointF(0, 2.5), at + QPointF(0, 2.5));
            p.setPen(Qt::NoPen);
        }
    }
}

void moon(QPainter& p, const QPointF& c, double r)
{
    QRadialGradient halo(c, r * 3);
    halo.setColorAt(0, QColor(255, 226, 140, 90));
    halo.setColorAt(0.35, QColor(255, 226, 140, 34));
    halo.setColorAt(1, QColor(255, 226, 140, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(c, r * 3, r * 3);
    QRadialGradient face(c - QPointF(r * 0.35, r * 0.35), r * 1.3);
    face.setColorAt(0, QColor(255, 246, 210));
    face.setColorAt(0.7, Moon);
    face.setColorAt(1, QColor(240, 196, 110));
    p.setBrush(face);
    p.drawEllipse(c, r, r);
    p.setBrush(QColor(226, 186, 108, 90)); // the seas
    p.drawEllipse(c + QPointF(r * 0.25, -r * 0.2), r * 0.28, r * 0.22);
    p.drawEllipse(c + QPointF(-r * 0.3, r * 0.3), r * 0.2, r * 0.17);
    p.drawEllipse(c + QPointF(r * 0.15, r * 0.45), r * 0.12, r * 0.1);
}

void crescent(QPainter& p, const QPointF& c, double r, const QColor& color)
{
    QPainterPath disc;
    disc.addEllipse(c, r, r);
    QPainterPath bite;
    bite.addEllipse(c + QPointF(r * 0.45, -r * 0.3), r * 0.9, r * 0.9);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(disc.subtracted(bite));
}

// Text with a shadow below right, an optional glow around it, and a fill that runs from
// `top` to `bottom`.
struct Letters {
    QColor top = Cream;
    QColor bottom = QColor(236, 226, 206);
    QColor glow = QColor(0, 0, 0, 0);
    double glow_width = 0;
    QColor shadow = QColor(Shadow.red(), Shadow.green(), Shadow.blue(), 210);
};

void lettering(QPainter& p, const QRectF& box, const QString& text, const QFont& f,
    const Letters& look, Qt::Alignment align = Qt::AlignCenter)
{
    p.save();
    p.setFont(f);
    const QFontMetricsF m(f);
    if (look.glow.alpha() > 0) {
        // The glow is the text drawn around itself, fainter the further out.
        const int steps = int(std::ceil(look.glow_width));
        for (int ring = steps; ring >= 1; --ring) {
            QColor c = look.glow;
            c.setAlphaF(look.glow.alphaF() * (1.0 - double(ring - 1) / steps) * 0.35);
            p.setPen(c);
            for (int k = 0; k < 12; ++k) {
                const double a = k * M_PI / 6;
                p.drawText(box.translated(std::cos(a) * ring, std::sin(a) * ring), align, text);
            }
        }
    }
    p.setPen(look.shadow);
    p.drawText(box.translated(1, 1), align, text);
    const QRectF ink = p.boundingRect(box, align, text);
    const double base = ink.top() + (ink.height() - m.height()) / 2;
    QLinearGradient fill(0, base + m.ascent() - m.capHeight(), 0, base + m.ascent());
    fill.setColorAt(0, look.top);
    fill.setColorAt(1, look.bottom);
    p.setPen(QPen(QBrush(fill), 1));
    p.drawText(box, align, text);
    p.restore();
}

void frame_line(QPainter& p, const QSize& size)
{
    p.setPen(QPen(QColor(255, 255, 255, 110), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
}

// The bell tree of the story on its hill: a broad crown and, from its lowest branch, the bell.
void bell_tree(QPainter& p, const QPointF& foot, double scale)
{
    p.save();
    p.translate(foot);
    p.scale(scale, scale);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    QPainterPath trunk;
    trunk.moveTo(-6, 0);
    trunk.cubicTo(-4, -30, -5, -52, -2, -74);
    trunk.lineTo(3, -74);
    trunk.cubicTo(5, -52, 4, -30, 7, 0);
    trunk.closeSubpath();
    p.drawPath(trunk);
    QPainterPath branch;
    branch.moveTo(0, -52);
    branch.quadTo(18, -58, 34, -54);
    branch.lineTo(34, -51);
    branch.quadTo(18, -54, 1, -47);
    branch.closeSubpath();
    p.drawPath(branch);
    QPainterPath crown;
    const struct {
        double x, y, r;
    } puffs[] = {{0, -96, 30}, {-26, -84, 22}, {26, -84, 22}, {-14, -112, 20}, {16, -110, 20},
        {-38, -72, 12}, {38, -72, 13}, {0, -74, 20}};
    for (const auto& b : puffs)
        crown.addEllipse(QPointF(b.x, b.y), b.r, b.r);
    crown.setFillRule(Qt::WindingFill);
    p.drawPath(crown.simplified());
    // The rope and the bell, catching the moonlight on one side.
    p.setPen(QPen(QColor(60, 60, 96), 1));
    p.drawLine(QPointF(30, -53), QPointF(30, -44));
    QPainterPath bell;
    bell.moveTo(25, -33);
    bell.cubicTo(25, -40, 26, -45, 30, -45);
    bell.cubicTo(34, -45, 35, -40, 35, -33);
    bell.lineTo(36.5, -31.5);
    bell.lineTo(23.5, -31.5);
    bell.closeSubpath();
    QLinearGradient metal(24, 0, 36, 0);
    metal.setColorAt(0, QColor(120, 98, 70));
    metal.setColorAt(0.65, QColor(222, 182, 104));
    metal.setColorAt(1, QColor(255, 226, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(metal);
    p.drawPath(bell);
    p.restore();
}

// A row of village houses with lit windows, standing on `ground`.
void village(QPainter& p, double left, double ground, int houses)
{
    Scatter s(7);
    double x = left;
    for (int i = 0; i < houses; ++i) {
        const double w = 12 + s.next() * 8, h = 8 + s.next() * 5;
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        p.drawRect(QRectF(x, ground - h, w, h + 1));
        QPolygonF roof;
        roof << QPointF(x - 2, ground - h) << QPointF(x + w / 2, ground - h - 7)
             << QPointF(x + w + 2, ground - h);
        p.drawPolygon(roof);
        if (s.next() > 0.25) {
            const QPointF window(x + w * (0.3 + s.next() * 0.4), ground - h * 0.6);
            QRadialGradient light(window, 6);
            light.setColorAt(0, QColor(255, 206, 118, 120));
            light.setColorAt(1, QColor(255, 206, 118, 0));
            p.setBrush(light);
            p.drawEllipse(window, 6, 6);
            p.setBrush(Lamp);
            p.drawRect(QRectF(window - QPointF(1.5, 1.5), QSizeF(3, 3)));
        }
        x += w + 4 + s.next() * 6;
    }
}

// Low hills along the bottom of a window of `width`, from `top`, the far ones paler.
void hills(QPainter& p, double width, double top, double bottom)
{
    p.setPen(Qt::NoPen);
    QPainterPath far;
    far.moveTo(0, bottom);
    far.lineTo(0, top + 18);
    far.cubicTo(width * 0.25, top - 2, width * 0.45, top + 26, width * 0.62, top + 10);
    far.cubicTo(width * 0.78, top - 2, width * 0.9, top + 8, width, top + 4);
    far.lineTo(width, bottom);
    far.closeSubpath();
    p.setBrush(Ink_far);
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(0, bottom);
    near.lineTo(0, top + 26);
    near.cubicTo(width * 0.2, top + 14, width * 0.4, top + 34, width * 0.6, top + 30);
    near.cubicTo(width * 0.8, top + 26, width * 0.9, top + 22, width, top + 24);
    near.lineTo(width, bottom);
    near.closeSubpath();
    p.setBrush(Ink);
    p.drawPath(near);
}

// A thin rule with a small bell in its middle, under a heading.
void ornament(QPainter& p, double y, double left, double right)
{
    const double mid = (left + right) / 2;
    QLinearGradient line(left, 0, right, 0);
    line.setColorAt(0, QColor(255, 226, 140, 0));
    line.setColorAt(0.5, QColor(255, 226, 140, 170));
    line.setColorAt(1, QColor(255, 226, 140, 0));
    p.setPen(QPen(QBrush(line), 1));
    p.drawLine(QPointF(left, y + 0.5), QPointF(mid - 9, y + 0.5));
    p.drawLine(QPointF(mid + 9, y + 0.5), QPointF(right, y + 0.5));
    QPainterPath bell;
    bell.moveTo(mid - 4, y + 3);
    bell.cubicTo(mid - 4, y - 2, mid - 3, y - 4, mid, y - 4);
    bell.cubicTo(mid + 3, y - 4, mid + 4, y - 2, mid + 4, y + 3);
    bell.lineTo(mid + 5, y + 4);
    bell.lineTo(mid - 5, y + 4);
    bell.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Moon);
    p.drawPath(bell);
}

// ---- the title window ----

struct EntryArt {
    const char* name; // file stem: title_<name>0.gif, title_<name>1.gif
    QRect place;
    QString latin; // the upper line, or the only one
    QString japanese; // the lower line; empty: one line
};

const EntryArt Entries[] = {
    {"new", {119, 114, 63, 22}, QStringLiteral("NEW GAME"), QStringLiteral("はじめから")},
    {"load", {119, 141, 63, 24}, QStringLiteral("CONTINUE"), QStringLiteral("つづきから")},
    {"end", {119, 177, 63, 24}, QStringLiteral("EXIT"), QStringLiteral("おわる")},
    {"info", {228, 281, 67, 16}, QStringLiteral("VERSION"), QString()},
    {"aboutnn", {0, 280, 115, 16}, QStringLiteral("PROFILE・主人公"), QString()},
};

QImage title_back()
{
    QImage img(300, 300, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, img.rect(), 11, 70, 250);
    moon(p, {262, 34}, 15);
    hills(p, 300, 228, 300);
    village(p, 196, 262, 5);
    bell_tree(p, {58, 262}, 1.05);
    // The strip that holds the two small entries: ground, darker still.
    QLinearGradient ground(0, 272, 0, 300);
    ground.setColorAt(0, QColor(Ink.red(), Ink.green(), Ink.blue(), 0));
    ground.setColorAt(0.3, QColor(14, 18, 44));
    ground.setColorAt(1, QColor(10, 12, 32));
    p.fillRect(QRectF(0, 272, 300, 28), ground);

    lettering(p, QRectF(0, 44, 300, 40), QStringLiteral("ピルカ ネモリ"), font(30),
        {.top = Cream,
            .bottom = QColor(255, 214, 140),
            .glow = QColor(120, 150, 230, 200),
            .glow_width = 4});
    lettering(p, QRectF(0, 84, 300, 16), QStringLiteral("― 森の鐘 ―"), font(12, false),
        {.top = QColor(230, 230, 246), .bottom = QColor(206, 210, 236)});
    frame_line(p, img.size());
    return img;
}

QImage exact_ground(const QImage& picture, const QImage& ground);

// An entry drawn on its own piece of the title's background, normal or lit.
QImage entry_picture(const QImage& back, const EntryArt& e, bool lit)
{
    QImage img = back.copy(e.place);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(0, 0, e.place.width(), e.place.height());
    if (lit) {
        QLinearGradient plate(0, 0, 0, r.height());
        plate.setColorAt(0, QColor(255, 226, 140, 30));
        plate.setColorAt(0.5, QColor(255, 226, 140, 64));
        plate.setColorAt(1, QColor(255, 226, 140, 30));
        p.setPen(Qt::NoPen);
        p.setBrush(plate);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
    const Letters look = lit ? Letters{.top = QColor(255, 250, 224),
                             .bottom = Lamp,
                             .glow = QColor(255, 190, 90, 170),
                             .glow_width = 2}
                             : Letters{.top = Cream, .bottom = QColor(214, 218, 240)};
    const double w = r.width() - 4;
    if (e.japanese.isEmpty()) {
        lettering(p, r, e.latin, fitted(e.latin, 11, w), look);
    } else {
        const double split = r.height() - 13;
        lettering(p, QRectF(0, 0, r.width(), split), e.latin, fitted(e.latin, 9, w), look);
        lettering(
            p, QRectF(0, split - 1, r.width(), 13), e.japanese, fitted(e.japanese, 12, w), look);
    }
    p.end();
    return exact_ground(img, back.copy(e.place));
}

// GIF holds 256 colors. The lettering's soft edges give more, and a palette reduced by median
// cut would shift the background's colors too, leaving a visible box around the entry. So the
// background's pixels stay as they are and only the lettering's colors are rounded, more coarsely
// until everything fits.
QImage exact_ground(const QImage& picture, const QImage& ground)
{
    for (int step = 2;; step += 2) {
        QImage out = picture;
        QSet<QRgb> colors;
        for (int y = 0; y < out.height(); ++y) {
            for (int x = 0; x < out.width(); ++x) {
                QRgb c = out.pixel(x, y);
                if (c != ground.pixel(x, y)) {
                    const auto round
                        = [step](int v) { return std::min(255, (v + step / 2) / step * step); };
                    c = qRgb(round(qRed(c)), round(qGreen(c)), round(qBlue(c)));
                    out.setPixel(x, y, c);
                }
                colors.insert(c);
            }
        }
        if (colors.size() <= 256)
            return out;
    }
}

// ---- the chapter select, the options dialog and the profile ----

QImage select_back()
{
    QImage img(300, 300, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, img.rect(), 23, 46, 90);
    crescent(p, {36, 34}, 12, Moon);
    hills(p, 300, 266, 300);
    lettering(p, QRectF(0, 18, 300, 28), QStringLiteral("CHAPTER SELECT"), font(20),
        {.top = Cream,
            .bottom = QColor(255, 214, 140),
            .glow = QColor(120, 150, 230, 200),
            .glow_width = 3});
    lettering(p, QRectF(0, 50, 300, 14), QStringLiteral("読みかえす章をえらんでください"),
        font(11, false), {.top = QColor(230, 230, 246), .bottom = QColor(206, 210, 236)});
    ornament(p, 74, 40, 260);
    frame_line(p, img.size());
    return img;
}

QImage options_back()
{
    QImage img(300, 300, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, img.rect(), 5, 40, 150);
    crescent(p, {276, 20}, 9, QColor(255, 226, 140, 200));
    // A pale band behind each row of option buttons.
    p.setPen(Qt::NoPen);
    for (const int top : {28, 76, 124}) {
        p.setBrush(QColor(255, 255, 255, 34));
        p.drawRoundedRect(QRectF(16.5, top + 0.5, 268, 25), 6, 6);
    }
    frame_line(p, img.size());
    return img;
}

QImage profile_back()
{
    QImage img(400, 500, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    sky(p, img.rect(), 41, 80, 440);
    moon(p, {352, 40}, 16);
    hills(p, 400, 438, 500);
    lettering(p, QRectF(0, 12, 400, 34), QStringLiteral("PROFILE"), font(26),
        {.top = Cream,
            .bottom = QColor(255, 214, 140),
            .glow = QColor(120, 150, 230, 200),
            .glow_width = 4});
    lettering(p, QRectF(0, 46, 400, 14), QStringLiteral("主人公紹介"), font(12, false),
        {.top = QColor(230, 230, 246), .bottom = QColor(206, 210, 236)});
    // The page the profile is written on: a dark leaf of the traveller's notebook, ruled under
    // each 16 px line of text.
    const QRectF page(12.5, 68.5, 375, 362);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    p.setBrush(QColor(8, 14, 42, 150));
    p.drawRoundedRect(page, 8, 8);
    p.setPen(QPen(QColor(255, 255, 255, 22), 1));
    for (int i = 0; i < 21; ++i) {
        const double y = 80 + 16 * i + 13.5;
        p.drawLine(QPointF(20, y), QPointF(380, y));
    }
    bell_tree(p, {52, 494}, 0.46);
    frame_line(p, img.size());
    return img;
}

// The 300 x 40 picture of the graphical buttons; a 25 px high button shows its middle.
QImage button_picture()
{
    QImage img(300, 40, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient face(0, 7, 0, 33);
    face.setColorAt(0, QColor(250, 246, 236));
    face.setColorAt(0.45, QColor(218, 228, 246));
    face.setColorAt(1, QColor(166, 190, 230));
    p.fillRect(img.rect(), face);
    p.setPen(QColor(255, 255, 255, 200));
    p.drawLine(0, 8, 299, 8);
    p.setPen(QColor(255, 226, 140));
    p.drawLine(0, 30, 299, 30);
    p.setPen(QColor(90, 110, 160));
    p.drawLine(0, 31, 299, 31);
    return img;
}

// ---- icons ----

// The speaker marker: a small speech balloon pointing down at the speaker.
QImage speaker_marker()
{
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath balloon;
    balloon.addRoundedRect(QRectF(2.5, 3.5, 27, 19), 8, 8);
    QPainterPath tail;
    tail.moveTo(11, 20);
    tail.lineTo(16, 30);
    tail.lineTo(21, 20);
    tail.closeSubpath();
    balloon = balloon.united(tail);
    QLinearGradient fill(0, 3, 0, 30);
    fill.setColorAt(0, QColor(255, 250, 236));
    fill.setColorAt(1, QColor(250, 222, 170));
    p.setPen(QPen(QColor(120, 72, 40), 1.6));
    p.setBrush(fill);
    p.drawPath(balloon);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 72, 40));
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(10.5 + i * 5.5, 13), 1.7, 1.7);
    return img;
}

// The window and desktop icon: a crescent moon over an open page, drawn for each size.
QImage window_icon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    QLinearGradient night(0, 0, 0, 64);
    night.setColorAt(0, QColor(44, 52, 110));
    night.setColorAt(1, QColor(112, 84, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(night);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    if (size >= 128) { // at desktop sizes there is room for stars
        p.setBrush(QColor(255, 250, 225, 200));
        for (const QPointF& s :
            {QPointF(46, 12), QPointF(54, 22), QPointF(10, 30), QPointF(50, 36), QPointF(8, 14)})
            p.drawEllipse(s, 0.7, 0.7);
    }
    QPainterPath disc;
    disc.addEllipse(QRectF(14, 10, 34, 34));
    QPainterPath bite;
    bite.addEllipse(QRectF(24, 6, 32, 32));
    p.setBrush(QColor(255, 226, 140));
    p.drawPath(disc.subtracted(bite));
    p.setBrush(QColor(255, 248, 230));
    p.drawRoundedRect(QRectF(12, 44, 40, 12), 3, 3);
    p.setPen(QPen(QColor(150, 120, 160), 1.5));
    p.drawLine(QPointF(17, 50), QPointF(47, 50));
    return img;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("art");
    if (!QFontDatabase::families().contains(Face)) {
        fail(Face, QStringLiteral("font not installed (Debian: fonts-ipafont-gothic)"));
        return 1;
    }
    const auto at
        = [&out](const char* name) { return out + QLatin1Char('/') + QLatin1String(name); };
    bool ok = true;
    ok &= save_with(speaker_marker(), at("huki.ico"), "ico");
    ok &= save_with(window_icon(64), at("icon.png"), "png");
    ok &= save_with(window_icon(256), at("icon256.png"), "png");
    ok &= save_gif(options_back(), at("options_back.gif"), true);
    ok &= save_gif(select_back(), at("select_back.gif"), true);
    ok &= save_gif(profile_back(), at("profile_back.gif"), true);
    ok &= save_gif(button_picture(), at("button.gif"), true);

    // The entries are cut from the background as the player shows it, so that a shown entry
    // and the background around it meet without a seam.
    const QImage title = title_back();
    ok &= save_gif(title, at("title_back.gif"), true);
    const QImage shown = as_shown(title, true);
    for (const EntryArt& e : Entries) {
        for (const bool lit : {false, true}) {
            const QString name
                = QStringLiteral("title_%1%2.gif").arg(QLatin1String(e.name)).arg(lit ? 1 : 0);
            ok &= save_gif(entry_picture(shown, e, lit), out + QLatin1Char('/') + name, false);
        }
    }
    return ok ? 0 : 1;
}

// SPDX-License-Identifier: MIT
// Renders the built-in artwork into art/. Run by `cmake --build build --target artgen_run`;
// the output is committed so that building nemori never needs this tool.

#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

bool save(const QImage& image, const QString& path, const char* format)
{
    QImageWriter writer(path, format);
    if (!writer.write(image)) {
        std::fprintf(stderr, "artgen: %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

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

// The window icon: a crescent moon over a page.
QImage window_icon(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);
    QLinearGradient sky(0, 0, 0, 64);
    sky.setColorAt(0, QColor(44, 52, 110));
    sky.setColorAt(1, QColor(112, 84, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    QPainterPath moon;
    moon.addEllipse(QRectF(14, 10, 34, 34));
    QPainterPath bite;
    bite.addEllipse(QRectF(24, 6, 32, 32));
    p.setBrush(QColor(255, 226, 140));
    p.drawPath(moon.subtracted(bite));
    p.setBrush(QColor(255, 248, 230));
    p.drawRoundedRect(QRectF(12, 44, 40, 12), 3, 3);
    p.setPen(QPen(QColor(150, 120, 160), 1.5));
    p.drawLine(QPointF(17, 50), QPointF(47, 50));
    return img;
}

// The options dialog's background, 300 x 300: a dusk sky dark enough for the white headings,
// with a pale band behind each group of option buttons.
QImage options_back()
{
    QImage img(300, 300, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 300);
    sky.setColorAt(0, QColor(38, 62, 118));
    sky.setColorAt(0.6, QColor(70, 96, 160));
    sky.setColorAt(1, QColor(104, 90, 150));
    p.fillRect(img.rect(), sky);
    // A scatter of small stars; a fixed pattern keeps the output reproducible.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        const double x = (i * 73 % 293) + 3.5;
        const double y = (i * 151 % 140) + 4.5;
        p.setBrush(QColor(255, 250, 220, 60 + i * 37 % 120));
        p.drawEllipse(QPointF(x, y), 0.9, 0.9);
    }
    for (const int top : {28, 76, 124}) {
        p.setBrush(QColor(255, 255, 255, 34));
        p.drawRoundedRect(QRectF(16.5, top + 0.5, 268, 25), 6, 6);
    }
    p.setPen(QPen(QColor(255, 255, 255, 110), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 299, 299));
    return img;
}

// The picture of the options dialog's OK button, 300 x 40; the button shows its middle.
QImage button_picture()
{
    QImage img(300, 40, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient face(0, 0, 0, 40);
    face.setColorAt(0, QColor(236, 244, 252));
    face.setColorAt(0.5, QColor(196, 220, 244));
    face.setColorAt(1, QColor(150, 186, 228));
    p.fillRect(img.rect(), face);
    p.setPen(QColor(255, 255, 255, 180));
    p.drawLine(0, 8, 299, 8);
    p.setPen(QColor(90, 120, 170));
    p.drawLine(0, 31, 299, 31);
    return img;
}

}  // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("art");
    bool ok = true;
    ok &= save(speaker_marker(), out + QStringLiteral("/huki.ico"), "ico");
    ok &= save(window_icon(64), out + QStringLiteral("/icon.png"), "png");
    ok &= save(options_back(), out + QStringLiteral("/options_back.png"), "png");
    ok &= save(button_picture(), out + QStringLiteral("/options_ok.png"), "png");
    return ok ? 0 : 1;
}

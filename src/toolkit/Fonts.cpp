// SPDX-License-Identifier: MIT
#include "toolkit/Fonts.h"

#include <QFont>
#include <QStringList>

#include <cmath>

const QString Font_gothic = QStringLiteral("ＭＳ ゴシック");
const QString Font_pgothic = QStringLiteral("ＭＳ Ｐゴシック");

void Fonts_init()
{
    QFont::insertSubstitutions(
        Font_gothic, QStringList() << QStringLiteral("IPAGothic") << QStringLiteral("IPAゴシック"));
    QFont::insertSubstitutions(Font_pgothic,
        QStringList() << QStringLiteral("IPAPGothic") << QStringLiteral("IPA Pゴシック"));
}

int Font_pixels(double points)
{
    // 9.75 pt is 13 px, 12 pt 16 px, 14.25 pt 19 px, 15.75 pt 21 px, 18 pt 24 px.
    return int(std::lround(points * 96.0 / 72.0));
}

QFont Font_make(const QString& face, double points, bool bold)
{
    QFont font(face);
    font.setPixelSize(Font_pixels(points));
    font.setBold(bold);
    // The hint guides Qt's choice when neither the face nor a substitute is installed; every face
    // but Font_gothic gets a proportional one.
    font.setStyleHint(face == Font_gothic ? QFont::TypeWriter : QFont::SansSerif);
    return font;
}

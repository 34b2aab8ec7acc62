// SPDX-License-Identifier: MIT
#include "toolkit/Art.h"

#include "toolkit/ArtPack.h"

#include <QResource>

void Art_init()
{
    Q_INIT_RESOURCE(art);
}

QImage Art_image(const QString& name)
{
    return Art_unpack(QResource(QStringLiteral(":/art/") + name).uncompressedData());
}

QPixmap Art_pixmap(const QString& name)
{
    return QPixmap::fromImage(Art_image(name));
}

QIcon Window_icon()
{
    // 64 px is enough for the window system: desktops take larger ones from the icon theme,
    // where the installation puts the 256 px one.
    return QIcon(Art_pixmap(QStringLiteral("icon.png")));
}

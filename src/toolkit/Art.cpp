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
    // 64 px is enough for the window system, as desktops take larger ones from the installed
    // icon theme; the 256 px one as well would hold the title window back further.
    return QIcon(Art_pixmap(QStringLiteral("icon.png")));
}

// SPDX-License-Identifier: MIT
#include "desktop/Screenshot.h"

#include "toolkit/Files.h"
#include "toolkit/Language.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The desktop's pictures folder. Qt takes the one the desktop's settings name (user-dirs.dirs)
// as written, but a relative one names no place of its own: it would put the screenshots under
// whatever folder nemori was started in. The XDG rules ignore it for the default.
QString pictures_folder()
{
    const QString named = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (named.isEmpty() || QDir::isAbsolutePath(named))
        return named;
    return QDir::homePath() + QStringLiteral("/Pictures");
}

} // namespace

std::optional<QString> Screenshot_save(const QImage& image, QString* problem)
{
    const QString pictures = pictures_folder();
    const QString folder = pictures + QStringLiteral("/nemori");
    if (pictures.isEmpty() || !QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        *problem = Tr("%1: cannot make the folder for screenshots")
                       .arg(QDir::toNativeSeparators(folder));
        return std::nullopt;
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        *problem = Tr("%1: cannot save the screenshot (the picture cannot be made)")
                       .arg(QDir::toNativeSeparators(folder));
        return std::nullopt;
    }
    // Each name is taken by creating it: another nemori saving into the same folder in the same
    // second gets the next one, and neither writes over the other. Far more names are tried
    // than a key held down makes in a second.
    constexpr int Names_per_second = 10000;
    const QString stem = folder + QStringLiteral("/nemori-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1; n <= Names_per_second; ++n) {
        const QString path
            = n == 1 ? stem + QStringLiteral(".png") : stem + QStringLiteral("-%1.png").arg(n);
        QString why;
        switch (File_write_new(path, png, &why)) {
        case FileCreated::Written:
            return path;
        case FileCreated::Taken:
            continue;
        case FileCreated::Failed:
            *problem = Tr("%1: cannot save the screenshot (%2)")
                           .arg(QDir::toNativeSeparators(path), why);
            return std::nullopt;
        }
    }
    *problem = Tr("%1: cannot save the screenshot (%2 names taken this second)")
                   .arg(QDir::toNativeSeparators(stem + QStringLiteral(".png")))
                   .arg(Names_per_second);
    return std::nullopt;
}

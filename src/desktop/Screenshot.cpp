// SPDX-License-Identifier: MIT
#include "desktop/Screenshot.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

std::optional<QString> Screenshot_save(const QImage& image, QString* problem)
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString folder = pictures + QStringLiteral("/nemori");
    if (pictures.isEmpty() || !QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        *problem = QStringLiteral("%1: cannot make the folder for screenshots")
                       .arg(QDir::toNativeSeparators(folder));
        return std::nullopt;
    }
    const QString stem = folder + QStringLiteral("/nemori-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = stem + QStringLiteral(".png");
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = stem + QStringLiteral("-%1.png").arg(n);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        *problem = QStringLiteral("%1: cannot save the screenshot (%2)")
                       .arg(QDir::toNativeSeparators(path), file.errorString());
        return std::nullopt;
    }
    return path;
}

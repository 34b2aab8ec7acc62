// SPDX-License-Identifier: MIT
// Packs one picture of art/ for the build: artpack SOURCE OUTPUT. A picture of 256 colors or
// fewer (every GIF) keeps them exactly in a color table; any other is kept in 32 bits.

#include "toolkit/ArtPack.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSaveFile>

#include <cstdio>
#include <cstring>

namespace {

QImage indexed(const QImage& image)
{
    QHash<QRgb, int> index;
    QImage out(image.size(), QImage::Format_Indexed8);
    // Rows' padding included (QImage::fill leaves it alone), so that a build packs the same
    // bytes every time.
    std::memset(out.bits(), 0, size_t(out.sizeInBytes()));
    QList<QRgb> table;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* to = out.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            auto found = index.constFind(row[x]);
            if (found == index.constEnd()) {
                if (table.size() == 256)
                    return {};
                found = index.insert(row[x], int(table.size()));
                table.append(row[x]);
            }
            to[x] = uchar(*found);
        }
    }
    out.setColorTable(table);
    return out;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv); // finds the decoder plugins
    if (argc != 3) {
        std::fprintf(stderr, "usage: artpack SOURCE OUTPUT\n");
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    const QImage source = reader.read();
    if (source.isNull()) {
        std::fprintf(stderr, "artpack: %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    const QImage argb = source.convertToFormat(QImage::Format_ARGB32);
    QImage packed = indexed(argb);
    if (packed.isNull())
        packed = source.hasAlphaChannel() ? argb : argb.convertToFormat(QImage::Format_RGB32);
    // Ninja makes an output's folder before running its command, Make does not.
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        std::fprintf(stderr, "artpack: %s: cannot make its folder\n", argv[2]);
        return 1;
    }
    // All or nothing: a half-written output would look up to date to the next build.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(Art_pack(packed)) < 0 || !out.commit()) {
        std::fprintf(stderr, "artpack: %s: %s\n", argv[2], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}

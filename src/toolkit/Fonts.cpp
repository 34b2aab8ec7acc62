// SPDX-License-Identifier: MIT
#include "toolkit/Fonts.h"

#include <QFont>
#include <QStringList>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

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
    font.setStyleHint(face == Font_gothic ? QFont::TypeWriter : QFont::SansSerif);
    return font;
}

namespace {

bool font_file(std::string_view path)
{
    for (const std::string_view end : {".ttf", ".otf", ".ttc", ".otc"}) {
        if (path.size() > end.size()
            && std::equal(end.begin(), end.end(), path.end() - std::ptrdiff_t(end.size()),
                [](char a, char b) { return a == (b | 0x20) || a == b; }))
            return true;
    }
    return false;
}

} // namespace

void Fonts_pages_release()
{
    const int fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    std::string maps;
    char chunk[16384];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR);) {
        if (n > 0)
            maps.append(chunk, std::size_t(n));
    }
    ::close(fd);
    // "start-end perms offset dev inode path": only mappings that cannot have been written to
    // (read-only and private) are let go, so what they read again is the file as it was.
    std::string_view rest(maps);
    while (!rest.empty()) {
        const std::size_t eol = rest.find('\n');
        const std::string_view line = rest.substr(0, eol);
        rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
        const std::size_t slash = line.find('/');
        if (slash == std::string_view::npos || !font_file(line.substr(slash)))
            continue;
        std::uintptr_t start = 0, end = 0;
        char perms[5] = {};
        if (std::sscanf(
                std::string(line.substr(0, slash)).c_str(), "%lx-%lx %4s", &start, &end, perms)
                != 3
            || std::strcmp(perms, "r--p") != 0 || end <= start)
            continue;
        ::madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
    }
}

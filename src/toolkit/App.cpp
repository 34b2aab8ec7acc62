// SPDX-License-Identifier: MIT
#include "toolkit/App.h"

#include "toolkit/Art.h"
#include "toolkit/Fonts.h"

#include <QCoreApplication>

#ifdef __GLIBC__
#include <malloc.h>
#endif

QString App_version()
{
    return QStringLiteral("%1.%2%3")
        .arg(NEMORI_VERSION_MAJOR)
        .arg(NEMORI_VERSION_MINOR)
        .arg(NEMORI_VERSION_PATCH);
}

QString App_release_version()
{
    return QStringLiteral("%1.%2.%3")
        .arg(NEMORI_VERSION_MAJOR)
        .arg(NEMORI_VERSION_MINOR)
        .arg(NEMORI_VERSION_PATCH);
}

void App_memory_init()
{
#ifdef __GLIBC__
    // Every picture is a block of a megabyte or so. By default glibc raises its threshold for
    // giving such blocks their own mapping after the first is freed, and the later ones then
    // stay in the heap after they are freed; a fixed threshold hands them back at once.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

namespace {

QString& folder_override()
{
    static QString folder;
    return folder;
}

} // namespace

QString App_folder()
{
    if (!folder_override().isEmpty())
        return folder_override();
    return QCoreApplication::applicationDirPath();
}

void App_folder_set(const QString& folder)
{
    folder_override() = folder;
}

void Toolkit_init()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Art_init();
    Fonts_init();
}

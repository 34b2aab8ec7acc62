// SPDX-License-Identifier: MIT
// nemori: plays the chaptered story found in dat/, img/ and snd/ beside the executable, starting
// on its title window; with arguments it runs the script checker instead.

#include "checker/Checker.h"
#include "screens/Form0.h"
#include "toolkit/Art.h"
#include "toolkit/Clock.h"
#include "toolkit/Fonts.h"
#include "toolkit/Services.h"
#include "toolkit/Sound.h"

#include <QApplication>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

const QString Version = QStringLiteral("%1.%2%3")
                            .arg(NEMORI_VERSION_MAJOR)
                            .arg(NEMORI_VERSION_MINOR)
                            .arg(NEMORI_VERSION_PATCH);

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1) {
        // --check, --help, --version: no window, no sound device.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("nemori"));
        QCoreApplication::setApplicationVersion(Version);
        return Check_main(QCoreApplication::arguments());
    }

#ifdef __GLIBC__
    // Every picture is a block of a megabyte or so. By default glibc raises its threshold for
    // giving such blocks their own mapping after the first is freed, and the later ones then
    // stay in the heap after they are freed; a fixed threshold hands them back at once.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nemori"));
    QApplication::setApplicationVersion(Version);
    QGuiApplication::setDesktopFileName(QStringLiteral("nemori"));
    Toolkit_init();
    QApplication::setWindowIcon(Window_icon());

    RealClock clock;
    MixerSound sound(clock);
    Services services{clock, sound};

    // The title reads only the store; chapters and pictures wait until a game starts.
    Form0 title(services);
    title.show();
    return app.exec();
}

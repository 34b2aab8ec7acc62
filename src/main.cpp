// SPDX-License-Identifier: MIT
// nemori: plays the chaptered story found in dat/, img/ and snd/ beside the executable, starting
// on its title window; with arguments it runs the script checker instead.

#include "checker/Checker.h"
#include "screens/Form0.h"
#include "toolkit/Clock.h"
#include "toolkit/Fonts.h"
#include "toolkit/Services.h"
#include "toolkit/Sound.h"

#include <QApplication>
#include <QIcon>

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

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nemori"));
    QApplication::setApplicationVersion(Version);
    QGuiApplication::setDesktopFileName(QStringLiteral("nemori"));
    Toolkit_init();
    QIcon icon;
    icon.addFile(QStringLiteral(":/art/icon.png"));
    icon.addFile(QStringLiteral(":/art/icon256.png"));
    QApplication::setWindowIcon(icon);

    RealClock clock;
    MixerSound sound;
    Services services{clock, sound};

    // The title reads only the store; chapters and pictures wait until a game starts.
    Form0 title(services);
    title.show();
    return app.exec();
}

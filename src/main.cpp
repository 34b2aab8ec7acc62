// SPDX-License-Identifier: MIT
// nemori: plays the chaptered story found in dat/, img/ and snd/ beside the executable.

#include "player/Form1.h"
#include "state/Module1.h"
#include "toolkit/Clock.h"
#include "toolkit/Fonts.h"
#include "toolkit/Sound.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nemori"));
    QApplication::setApplicationVersion(QStringLiteral("1.20"));
    Toolkit_init();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/art/icon.png")));

    RealClock clock;
    MixerSound sound;
    Services services{clock, sound};

    // The title window is not here yet: start as its new game entry does.
    Setting_load();
    Game_reset();
    Form1 game(services);
    game.exec();
    return 0;
}

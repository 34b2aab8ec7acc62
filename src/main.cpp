// SPDX-License-Identifier: MIT
// nemori: plays the chaptered story found in dat/, img/ and snd/ beside the executable, starting
// on its title window (--scale chooses the size of every window, --fullscreen fills the screen
// with the game window, --lang shows a translation); with other arguments it runs the script
// checker instead.

#include "checker/Checker.h"
#include "comforts/ChapterHighest.h"
#include "comforts/StoryLanguage.h"
#include "desktop/Signals.h"
#include "desktop/Startup.h"
#include "player/Form1.h"
#include "screens/Form0.h"
#include "screens/SettingsWindow.h"
#include "toolkit/App.h"
#include "toolkit/Clock.h"
#include "toolkit/Fonts.h"
#include "toolkit/Scale.h"
#include "toolkit/Services.h"
#include "toolkit/Sound.h"
#include "toolkit/Store.h"
#include "voice/Speech.h"

#include <QApplication>
#include <QGuiApplication>

int main(int argc, char* argv[])
{
    std::optional<int> scale;
    bool fullscreen = false;
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // --lang LANG plays in a translation, beside the scale options; with --check it is the
    // checker's.
    std::optional<QString> language;
    QStringList playing = arguments;
    if (const qsizetype at = playing.indexOf(QStringLiteral("--lang"));
        at > 0 && at + 1 < playing.size()) {
        language = playing[at + 1];
        playing.remove(at, 2);
    }
    if (argc > 1 && !Scale_options_parse(playing, &scale, &fullscreen)) {
        // --check, --help, --version: no window, no sound device. A translation's check lays
        // text out in the player's fonts, which needs a GUI application, but no display.
        std::unique_ptr<QCoreApplication> app;
        if (Check_lays_out_text(arguments)) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            app = std::make_unique<QGuiApplication>(argc, argv);
            Fonts_init();
        } else {
            app = std::make_unique<QCoreApplication>(argc, argv);
        }
        QCoreApplication::setApplicationName(QStringLiteral("nemori"));
        QCoreApplication::setApplicationVersion(App_release_version());
        return Check_main(QCoreApplication::arguments());
    }

    App_memory_init();
    const std::unique_ptr<QApplication> app
        = Startup_make(argc, argv, scale, fullscreen, Form1::Window_size);
    Startup_init();
    // A logout's SIGTERM (and SIGHUP, SIGINT) closes the windows first, keeping the place.
    Signals_close_on_end();
    // A write cut short by a kill leaves its temporary and its lock beside the store; a lock
    // left empty would hold up the next write for half a minute.
    Store_tidy();
    Chapter_highest_install();
    Story_language_start(language);

    RealClock clock;
    MixerSound sound(clock);
    Services services{clock, sound};
    // Reading aloud: its module and the speech service are loaded when it is first turned on.
    Speech speech(clock, Speech_module_speaker);

    // F1 and "Settings…" in every window, Escape's game menu in the game window.
    Settings_install();

    // The title reads only the store; chapters and pictures wait until a game starts.
    Form0 title(services);
    title.show();
    return app->exec();
}

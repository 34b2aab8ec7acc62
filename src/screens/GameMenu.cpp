// SPDX-License-Identifier: MIT
#include "screens/GameMenu.h"

#include "comforts/Comforts.h"
#include "player/Form1.h"
#include "screens/SettingsWindow.h"
#include "toolkit/Language.h"
#include "voice/Speech.h"

#include <QMenu>
#include <QPointer>

QMenu* Game_menu_open(Form1& game)
{
    Comforts* comforts = Comforts_of(game);
    if (game.closed() || (comforts && comforts->backlog.is_open()))
        return nullptr;
    QPointer<Form1> alive = &game;
    auto* menu = new QMenu(&game);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(Tr("Game menu"));
    const auto add = [&](const QString& text, auto act) {
        QAction* entry = menu->addAction(text);
        // Once the menu has gone, as the key or the click would: the options and the backlog
        // hold the reading in loops of their own.
        QObject::connect(entry, &QAction::triggered, &game, [alive, act] {
            QMetaObject::invokeMethod(
                alive.data(),
                [alive, act] {
                    if (alive && !alive->closed())
                        act(*alive);
                },
                Qt::QueuedConnection);
        });
        return entry;
    };
    // The options dialog as a click on the stage opens it, with its rule for automatic mode.
    add(Tr("Options…"), [](Form1& g) { g.Stage_click(); });
    // The save and load panels join here; until then their entries say they are to come.
    add(Tr("Save…") + QStringLiteral("\tF2"), [](Form1&) {})->setEnabled(false);
    add(Tr("Load…") + QStringLiteral("\tF3"), [](Form1&) {})->setEnabled(false);
    menu->addSeparator();
    if (comforts) {
        QAction* backlog = add(Tr("Backlog") + QStringLiteral("\tPage Up"), [](Form1& g) {
            if (Comforts* c = Comforts_of(g))
                c->backlog.open();
        });
        backlog->setEnabled(!comforts->backlog.history().empty());
    }
    add(Tr("Settings…") + QStringLiteral("\tF1"), [](Form1& g) { Settings_open(&g); });
    if (Speech* speech = Speech_current()) {
        QAction* aloud = add(Tr("Read aloud") + QStringLiteral("\tV"), [](Form1&) {
            if (Speech* s = Speech_current())
                s->toggle();
        });
        aloud->setCheckable(true);
        aloud->setChecked(speech->on());
    }
    QAction* full
        = add(Tr("Fullscreen") + QStringLiteral("\tF11"), [](Form1& g) { g.fullscreen.toggle(); });
    full->setCheckable(true);
    full->setChecked(game.fullscreen.active());
    menu->addSeparator();
    add(Tr("Close the game window"), [](Form1& g) { g.close(); });

    game.hold_reading();
    QObject::connect(menu, &QMenu::aboutToHide, &game, [alive] {
        if (alive)
            alive->resume_reading();
    });
    const QRect stage = game.stage.main->geometry();
    menu->popup(game.content->mapToGlobal(stage.center())
        - QPoint(menu->sizeHint().width() / 2, menu->sizeHint().height() / 2));
    menu->setActiveAction(menu->actions().first());
    return menu;
}

// SPDX-License-Identifier: MIT
// A game window opened as the title's entries open it, with the reader's comforts, shown so that
// keys and clicks reach it, on a sandbox's clock and sound.
#pragma once

#include "Testing.h"

#include "comforts/Comforts.h"
#include "player/Form1.h"
#include "toolkit/ClickLabel.h"

#include <QLabel>

struct GameWindow {
    explicit GameWindow(Sandbox& box)
        : GameWindow(box, box.services)
    {
    }
    // On services of the test's own, such as a sound that plays the files it is given.
    GameWindow(Sandbox& box, Services& services)
        : box(box)
        , form(services)
        , comforts(Comforts_attach(form))
    {
        form.show();
    }
    // Opens the chapter: the start timer fires 100 ms after loading.
    void start() { box.clock.advance(100); }
    bool waiting() const { return !form.message.lbl_Next->isHidden(); }
    QString name() const { return form.message.msg0->text(); }

    Sandbox& box;
    Form1 form;
    Comforts& comforts;
};

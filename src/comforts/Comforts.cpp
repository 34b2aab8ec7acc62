// SPDX-License-Identifier: MIT
#include "comforts/Comforts.h"

#include "player/Form1.h"

#include <memory>

Comforts::Comforts(Form1& game)
    : backlog(game)
    , box_hide(game)
    , skip(game)
    , typing_finish(game)
    , resume(game)
    , language(game)
{
    // The backlog keeps the box's messages in the language the reader sees.
    language.changed = [this] { backlog.Language_changed(); };
}

Comforts& Comforts_attach(Form1& game)
{
    auto comforts = std::make_unique<Comforts>(game);
    Comforts& attached = *comforts;
    game.attach(std::move(comforts));
    return attached;
}

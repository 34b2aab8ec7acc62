// SPDX-License-Identifier: MIT
#include "comforts/Comforts.h"

#include "player/Form1.h"

#include <QHash>

#include <memory>

namespace {
QHash<const Form1*, Comforts*> attached;
}

Comforts::Comforts(Form1& game)
    : backlog(game)
    , box_hide(game)
    , skip(game)
    , typing_finish(game)
    , marks(game, skip)
    , rollback(game, backlog)
    , resume(game)
    , saves(game)
    , name_grid(game)
    , language(game)
    , look(game)
    , first_hint(game)
    , game_(game)
{
    attached.insert(&game, this);
    resume.stored = [this] { saves.keep_automatic(); };
    // A load reads its own way to the place: the backlog holds that, not the way here.
    saves.moving = [this](bool moving) { moving ? backlog.forget() : backlog.uncut(); };
    // The backlog keeps the box's messages in the language the reader sees.
    language.changed = [this] { backlog.Language_changed(); };
}

Comforts::~Comforts()
{
    attached.remove(&game_);
}

Comforts* Comforts_of(const Form1& game)
{
    return attached.value(&game, nullptr);
}

Comforts& Comforts_attach(Form1& game)
{
    auto comforts = std::make_unique<Comforts>(game);
    Comforts& attached = *comforts;
    game.attach(std::move(comforts));
    return attached;
}

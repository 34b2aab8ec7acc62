// SPDX-License-Identifier: MIT
#include "player/Stage.h"

#include "state/Module1.h"

namespace {
constexpr QSize Stage_size(600, 400);
}

Stage::Stage(QWidget* form)
    : main(new Surface(form, QSize(604, 400), Qt::black, 2)),
      back(Stage_size, Qt::black),
      view(Stage_size, Qt::white),
      work(Stage_size, Qt::black)
{
    main->move(0, 0);
    for (Buffer& b : chara)
        b = Buffer(QSize(200, 400), Qt::white);
}

void Stage::Back_show(int n)
{
    if (n == -1 || n == 0) {
        main->set_back_color(n == -1 ? Qt::black : Qt::white);
        main->clear();
        main->refresh();
        return;
    }
    // Pictures arrive with the stage work.
}

void Stage::Event_show(int n)
{
    Event_overlay = n < 0 ? 1 : 0;
}

void Stage::Chara_put(int, int)
{
}

void Stage::Chara_load(const std::vector<std::int16_t>& ids)
{
    Game_state.Chara_cnt = std::int16_t(int(ids.size()) - 1);
    for (std::size_t i = 0; i < ids.size(); ++i)
        Game_state.Chara_tbl[i] = ids[i];
}

int Stage::Chara_slot(int id) const
{
    for (int i = 0; i <= Game_state.Chara_cnt; ++i)
        if (Game_state.Chara_tbl[std::size_t(i)] == id)
            return i;
    return Game_state.Chara_cnt + 1;
}

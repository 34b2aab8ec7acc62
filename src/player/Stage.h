// SPDX-License-Identifier: MIT
// The 600 x 400 stage of the game window: the visible picture box `main` and its hidden
// buffers. Every picture command edits the current image through the buffers and copies the
// result to `main`; nothing is redrawn from a scene description.
#pragma once

#include "toolkit/Surface.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class Stage {
public:
    explicit Stage(QWidget* form);

    Surface* main;  // the visible stage, with its border
    Buffer back;    // the current background
    Buffer view;    // the current event picture
    Buffer work;    // compositing
    std::array<Buffer, 23> chara;  // the pictures of the character list, slot i in chara[i]
    std::int16_t Event_overlay = 0;

    // The chapter line being run, for reports ("dat/n01:12").
    QString where;

    void Back_show(int n);
    void Event_show(int n);
    void Chara_put(int code, int n);
    void Chara_load(const std::vector<std::int16_t>& ids);
    int Chara_slot(int id) const;
};

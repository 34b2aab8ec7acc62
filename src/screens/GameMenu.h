// SPDX-License-Identifier: MIT
// The game menu, on Escape in a game window (where the game gives Escape no meaning): the
// reader's ways from the keyboard alone, the game's options among them. Escape again, or a
// choice, closes it; the reading waits while it is open.
#pragma once

class Form1;
class QMenu;

// Opens the menu over the middle of `game`'s stage; nullptr when it cannot open now (the
// backlog takes Escape itself).
QMenu* Game_menu_open(Form1& game);

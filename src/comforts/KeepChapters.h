// SPDX-License-Identifier: MIT
// The menu entry of the title and the chapter select that turns on or off "the chapter select
// keeps every chapter ever reached" (Reader_keep_chapters).
#pragma once

#include <functional>

class QMenu;

// Adds the checkable entry to `menu`; choosing it stores the choice, then calls `changed`.
void Keep_chapters_entry_add(QMenu* menu, std::function<void()> changed = {});

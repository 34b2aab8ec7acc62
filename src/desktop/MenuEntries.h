// SPDX-License-Identifier: MIT
// A window with entries of its own for the context menu, shown above the screen's entries.
#pragma once

class QMenu;

class MenuEntries {
public:
    virtual ~MenuEntries() = default;
    // Adds the window's entries to `menu`, each with its key.
    virtual void Menu_entries_add(QMenu* menu) = 0;
};

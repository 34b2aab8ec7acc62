// SPDX-License-Identifier: MIT
// The context menu of every window, on a right click: the window's own entries (MenuEntries),
// the scale of the windows and fullscreen of the game window, each entry with its key or option,
// so a reader finds them unaided.
#pragma once

#include <QObject>

#include <functional>

class QMenu;
class QWidget;

// Installed on the application. A right click is no click anywhere in the game, so the menu
// takes nothing from the reading; a text box keeps its own menu.
class ContextMenu final : public QObject {
public:
    explicit ContextMenu(QObject* parent = nullptr);
    ~ContextMenu() override;

    // The menu for a right click in `window`, not yet shown; deleted when it closes.
    static QMenu* Menu_make(QWidget* window);
    // What "Settings…" (F1), after the window's own entries, opens over a window; the settings
    // window sits above this folder, so it tells the menu at start.
    static void Settings_entry_set(std::function<void(QWidget* window)> open);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// SPDX-License-Identifier: MIT
// The settings window (F1, "Settings…" in every window's menu): one page for each kind of
// choice nemori adds beside the game's own options, and a page of every key. A choice applies
// as it changes, or says when it will; the reading of a game window under it waits while it is
// open. Escape closes it, and so do F1 and a pad's B and Start there.
#pragma once

#include "screens/SettingsPages.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <vector>

class Form1;
class QListWidget;
class QStackedWidget;

class SettingsWindow final : public QDialog {
    Q_OBJECT
public:
    // Over `over`, whose game window (if it is one, or one is under it) it holds.
    explicit SettingsWindow(QWidget* over);
    ~SettingsWindow() override;

    QListWidget* page_list;
    QStackedWidget* page_stack;
    const std::vector<SettingsPage>& pages() const { return pages_; }

    // The page's choices back to their defaults, each applied, and the controls showing it.
    void Page_defaults(int page);
    // A pad's arrow or A (as the key `key`) at `focus`: up and down go from choice to choice,
    // left and right change one, A presses or ticks, as a pad has no Tab and no Space. True
    // when it was taken.
    bool Pad_key(QWidget* focus, int key);

private:
    QWidget* page_make(int page);
    QWidget* keys_page_make();

    std::vector<SettingsPage> pages_;
    // Per page, what shows each choice's value again after the defaults.
    std::vector<std::vector<std::function<void()>>> shows_;
    QPointer<Form1> held_;
    bool stepping_ = false;
};

// Opens the settings window over `from`'s window, or raises the one open; returns it.
SettingsWindow* Settings_open(QWidget* from);
// The settings window open now, or nullptr.
SettingsWindow* Settings_window();

// F1 in every window and the context menu's "Settings…" open it; Escape in a game window
// opens its game menu (screens/GameMenu.h). For the application's life.
void Settings_install();

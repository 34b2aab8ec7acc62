// SPDX-License-Identifier: MIT
// The reader's comforts on a game window, as the reader gets them: each listens to the window's
// reading and keys, joins its entries to the window's menu and acts through the window's
// controls. The window itself knows none of them.
#pragma once

#include "comforts/Backlog.h"
#include "comforts/BoxHide.h"
#include "comforts/BoxLookChoice.h"
#include "comforts/FirstHint.h"
#include "comforts/NameGrid.h"
#include "comforts/Resume.h"
#include "comforts/Rollback.h"
#include "comforts/Saves.h"
#include "comforts/Skip.h"
#include "comforts/StatusMarks.h"
#include "comforts/StoryLanguage.h"
#include "comforts/TypingFinish.h"

#include <QObject>

class Form1;

class Comforts final : public QObject {
public:
    explicit Comforts(Form1& game);
    ~Comforts() override;

    // In the order of their menu entries: the backlog, hiding the box and the language (before
    // the window's screenshot), then the skip and finishing the typing; then those without
    // entries.
    Backlog backlog; // Page Up, the wheel up
    BoxHide box_hide; // Delete
    Skip skip; // Ctrl held
    TypingFinish typing_finish; // Enter, Space, a click on the message area
    StatusMarks marks; // what the skip and automatic mode are doing
    // It keeps the stage a chapter opens onto, which the window tells before any line is read.
    Rollback rollback; // Backspace, and a message chosen in the backlog
    Resume resume; // where a chapter closed in its middle is remembered, and resumed
    Saves saves; // F2, F3, F5, F9: checkpoints
    NameGridAttach name_grid; // the name entry's characters, with a pad
    StoryLanguage language; // T, the translation shown
    BoxLookChoice look; // the box as designed or in high contrast
    FirstHint first_hint; // once per user: where the menu and the settings are

private:
    const Form1& game_;
};

// The comforts attached to `game`, or nullptr: for the game menu, which offers some of them.
Comforts* Comforts_of(const Form1& game);

// Gives `game` its comforts for as long as it lives; every game window the reader plays in gets
// them.
Comforts& Comforts_attach(Form1& game);

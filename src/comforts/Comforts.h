// SPDX-License-Identifier: MIT
// The reader's comforts on a game window, as the reader gets them: each listens to the window's
// reading and keys, joins its entries to the window's menu and acts through the window's
// controls. The window itself knows none of them.
#pragma once

#include "comforts/Backlog.h"
#include "comforts/BoxHide.h"
#include "comforts/Language.h"
#include "comforts/Resume.h"
#include "comforts/Skip.h"
#include "comforts/TypingFinish.h"

#include <QObject>

class Form1;

class Comforts final : public QObject {
public:
    explicit Comforts(Form1& game);

    // In the order of their menu entries: the backlog, hiding the box and the language (before
    // the window's screenshot), then the skip and finishing the typing.
    Backlog backlog; // Page Up, the wheel up
    BoxHide box_hide; // Delete
    Skip skip; // Ctrl held
    TypingFinish typing_finish; // Enter, Space, a click on the message area
    Resume resume; // where a chapter closed in its middle is remembered, and resumed
    Language language; // T, the translation shown
};

// Gives `game` its comforts for as long as it lives; every game window the reader plays in gets
// them.
Comforts& Comforts_attach(Form1& game);

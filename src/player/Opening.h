// SPDX-License-Identifier: MIT
// While the game window waits to read its first line, what that line needs is made ready: the
// pictures the chapter opens with are decoded and the glyphs of its first messages drawn once,
// so that the first line shows as soon as the wait is over.
#pragma once

class MessageWindow;
class QWidget;
class Stage;

// Reads chapter `n` up to the reader's first stop (a message that waits, the name entry or a
// wait; at most Opening_lines lines): `stage` decodes and holds the pictures those lines show
// (Stage::Pictures_warm) and `message` draws the characters of their messages once
// (MessageWindow::glyphs_warm). It says nothing of a missing file or a bad line, and leaves a
// chapter past Opening_file_limit alone: the reading reports what it finds when it comes to it.
void Opening_warm(int n, Stage& stage, const MessageWindow& message);

// The same, once `shown` (the stage) has first painted, so that the window shows first. Nothing
// once `shown` is gone.
void Opening_warm_after_paint(QWidget* shown, int n, Stage& stage, const MessageWindow& message);

inline constexpr int Opening_lines = 64;
// A chapter larger than this is not read ahead: reading it whole twice would cost more than the
// opening saves.
inline constexpr long long Opening_file_limit = 1 << 20;

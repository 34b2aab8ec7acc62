// SPDX-License-Identifier: MIT
// What the windows remember per user, in the store's group [window] apart from the game's own:
// the scale, fullscreen, and where each window last was. The scale is read before the
// application exists, so the group is read as the file's text (Store_read_text): a value in the
// form of a stored object is damage, never made into the object.
#pragma once

#include "toolkit/Scale.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

extern const QString Window_group; // "window"

struct WindowSettings {
    int scale = 0; // Scale_automatic, or 1 to 4
    bool fullscreen = false;
    // How fullscreen shows the game window: filling the screen, or at whole pixels only.
    FillMode fill = FillMode::Fill;
    // What automatic came to at the last start (1 to 4): the application is made at it, and
    // made again only when the screen asks for another.
    int automatic_last = 1;
};

// The stored scale and fullscreen; a missing value reads as its default, and so does a damaged
// one, which adds its problem to `problems` for the caller to report (once in a process).
WindowSettings Window_settings_read(QStringList* problems);
bool Window_scale_write(int scale);
bool Window_fullscreen_write(bool on);
bool Window_fill_mode_write(FillMode mode);
// The stored fullscreen mode alone, a damaged one reported (once in a process) as the default.
FillMode Window_fill_mode_read();
bool Window_automatic_last_write(int scale);

// Where the window `name` ("Form1") last was, its top left corner in device pixels; nullopt
// when none is stored or it is damaged (the problem added to `problems`, once in a process).
std::optional<QPoint> Window_position_read(const QString& name, QStringList* problems);
bool Window_position_write(const QString& name, QPoint corner);

// Whether a window of `size` with its top left corner at `corner` can be reached on one of
// `screens`: a good part of its top edge, where it is taken to move it, lies on a screen.
bool Window_position_usable(QPoint corner, QSize size, const QList<QRect>& screens);

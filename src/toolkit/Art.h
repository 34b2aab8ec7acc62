// SPDX-License-Identifier: MIT
// The artwork built into the program: the menus' pictures, the speaker marker, the icon.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// Registers the artwork; Toolkit_init (toolkit/App.h) does it.
void Art_init();

// A picture of the artwork by the name of its file in art/ ("title_back.gif"); a null image for
// a name that is not there.
QImage Art_image(const QString& name);
QPixmap Art_pixmap(const QString& name);

// The program's icon for its windows.
QIcon Window_icon();

// SPDX-License-Identifier: MIT
// The artwork built into the program: the menus' pictures, the speaker marker, the icon.
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

// Registers the artwork; Toolkit_init does it.
void Art_init();

// A picture of the artwork by its file name ("title_back.gif"), decoded in the format its name
// gives: finding the format from the content would load every picture decoder, which holds
// the first window back by milliseconds.
QImage Art_image(const QString& name);
QPixmap Art_pixmap(const QString& name);

// The program's icon for its windows.
QIcon Window_icon();

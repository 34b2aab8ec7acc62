// SPDX-License-Identifier: MIT
// Screenshots of the game window, kept where the desktop keeps pictures.
#pragma once

#include <QImage>
#include <QString>

#include <optional>

// Saves `image` as PNG in the user's pictures folder, sub-folder nemori, named after the moment
// ("nemori-20261223-171502.png", "-2" and on when that name is taken: nothing is overwritten),
// written whole or not at all. The path written, or nullopt with `problem` set.
std::optional<QString> Screenshot_save(const QImage& image, QString* problem);

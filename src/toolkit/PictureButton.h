// SPDX-License-Identifier: MIT
// The graphical command button of the menus.
#pragma once

#include <QPixmap>
#include <QPushButton>

// A graphical command button: its picture centred (and cut to the button), a thin raised edge
// that sinks while pressed, and the caption over the middle.
class PictureButton final : public QPushButton {
    Q_OBJECT
public:
    PictureButton(const QString& caption, const QPixmap& picture, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
};

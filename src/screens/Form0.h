// SPDX-License-Identifier: MIT
// The title window and menu: new game, continue (the chapter select), quit, version, and the
// hero's profile once the story has reached its epilogue. Its entries are pictures that light
// up under the mouse, or in turn under the arrow keys and Tab; every other window opens from
// here, modally. Only the quit entry closes it. The window draws its entries itself and takes
// their mouse: with no child widget, it maps as soon as a bare window does.
#pragma once

#include "desktop/MenuEntries.h"
#include "toolkit/DrawnPicture.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

struct Services;

class Form0 : public QWidget, public MenuEntries {
    Q_OBJECT
public:
    explicit Form0(Services& services, QWidget* parent = nullptr);

    // Each entry: element 0 the normal picture, element 1 the lit one lying over it.
    using Entry = std::array<DrawnPicture*, 2>;
    Entry pic_new;
    Entry pic_load; // continue: shown once there is progress
    Entry pic_end;
    Entry pic_info;
    Entry pic_aboutnn; // the profile: shown once the epilogue is reached

    // Hides the lit picture of every entry.
    void Hover_clear();
    // Lights, alone, the shown entry after (`step` 1) or before (-1) the one lit last by a key
    // or the mouse; the first when none is lit. The entry lit is read aloud, as under the mouse.
    void Light_step(int step);
    // The click of the entry lit last, if one is lit.
    void Lit_choose();

    void pic_new_Click();
    void pic_load_Click();
    void pic_end_Click();
    void pic_info_Click();
    void pic_aboutnn_Click();

    // What the quit entry does: ends the event loop at once, saving nothing. Tests replace it.
    std::function<void()> Program_end;

    static QString Version_text(); // "ピルカ ネモリ Ver.1.20"
    // What an entry's pictures say, as it is read aloud when it lights.
    QString Entry_spoken(const Entry& e) const;

    // The right-click menu: the choice to keep every chapter ever reached, and to resume the
    // chapter where the game window was closed.
    void Menu_entries_add(QMenu* menu) override;

protected:
    // The window system's close request (Alt+F4 and the like) is refused: quit is the way out.
    void closeEvent(QCloseEvent* event) override;
    // Tab and Shift+Tab step through the entries, which take no focus themselves.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The mouse over an entry lights it, over the background clears every light; a press and
    // release of the left button on one entry is its click.
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Form_Load();
    // Shows the entries the stored progress allows; never hides one.
    void Entries_show();
    Entry entry(const char* name, const QRect& place);
    // The shown entry under `point`, or nullptr for the background.
    const Entry* entry_at(const QPoint& point) const;
    void light(const Entry& e); // as the mouse lights it: said as it lights, kept lit
    void click(const Entry& e);
    // Lets the background go while a window that covers the title is open.
    void Art_release();

    Services& services_;
    QPixmap back_;
    std::vector<std::unique_ptr<DrawnPicture>> pictures_; // in drawing order
    const Entry* lit_ = nullptr; // the entry lit last, where the keys go on from
    // While a button is held, the mouse stays with what it was pressed on, as with a widget
    // under it: an entry, or the background (`held_background_`).
    const Entry* held_ = nullptr;
    bool held_background_ = false;
    const Entry* pressed_ = nullptr; // the left button went down on it
};

// SPDX-License-Identifier: MIT
#include "screens/Form0.h"

#include "comforts/Comforts.h"
#include "comforts/KeepChapters.h"
#include "comforts/Resume.h"
#include "comforts/Saves.h"
#include "desktop/WindowPlace.h"
#include "draw/DrawEffect.h"
#include "player/Form1.h"
#include "screens/Form4.h"
#include "screens/Form5.h"
#include "state/Module1.h"
#include "toolkit/App.h"
#include "toolkit/Art.h"
#include "toolkit/Controls.h"
#include "toolkit/DialogFrame.h"
#include "toolkit/DrawnPicture.h"
#include "toolkit/Report.h"
#include "voice/Speech.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// Draws a menu of picture entries in one window, lights them by mouse or key, and opens the other
// windows from them. Each entry is a pair of pictures known by the address of its member, and
// lit_, held_ and pressed_ hold such addresses. Mouse and keys both end in click, which finds the
// handler in In_turn. A handler that plays a game runs it modally, then reads the stored progress
// back into Game_state and shows the entries it allows.
Form0::Form0(Services& services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    , Program_end([] { QCoreApplication::exit(0); })
    , services_(services)
    , back_(Art_pixmap(QStringLiteral("title_back.gif")))
{
    setWindowTitle(QStringLiteral("ピルカ ネモリ"));
    setFixedSize(300, 300);
    // Moving over the background clears the lit entries, so the window follows the mouse.
    setMouseTracking(true);

    pic_new = entry("new", {119, 114, 63, 22});
    pic_load = entry("load", {119, 141, 63, 24});
    pic_end = entry("end", {119, 177, 63, 24});
    pic_info = entry("info", {228, 281, 67, 16});
    pic_aboutnn = entry("aboutnn", {0, 280, 115, 16});
    // Hidden before Form_Load, which may show them; the other way round they would stay hidden
    // whatever the progress.
    pic_load[0]->hide();
    pic_aboutnn[0]->hide();

    Form_Load();

    new WindowPlace(this, QStringLiteral("Form0"));
}

// For "new" and i = 0 the name becomes title_new0.gif. pictures_ owns the pictures and the entry
// only points at them; the pointers stay good as the vector grows, since it moves just the
// unique_ptrs.
Form0::Entry Form0::entry(const char* name, const QRect& place)
{
    Entry e{};
    for (int i = 0; i < 2; ++i) {
        // Drawn in the order made, so element 1 lies over element 0.
        pictures_.push_back(std::make_unique<DrawnPicture>(this, place,
            Art_pixmap(QStringLiteral("title_%1%2.gif").arg(QLatin1String(name)).arg(i))));
        e[i] = pictures_.back().get();
    }
    e[1]->hide();
    return e;
}

void Form0::Form_Load()
{
    Mask_color = QColor(255, 0, 128);
    // Must come before Entries_show, which decides by this value.
    Game_state.Chapter_no = Progress_read();
    Setting_load();
    Entries_show();
}

void Form0::Entries_show()
{
    // Progress 0 adds neither entry, 3 adds only pic_load; at Epilogue both conditions hold.
    if (Game_state.Chapter_no > 0)
        pic_load[0]->show();
    if (Game_state.Chapter_no == Epilogue)
        pic_aboutnn[0]->show();
}

// Compares addresses, not contents: `e` must be one of this window's own members, as a copy would
// fall through to the last text.
QString Form0::Entry_spoken(const Entry& e) const
{
    // What the pictures say, in the reader's language.
    if (&e == &pic_new)
        return QStringLiteral("はじめから");
    if (&e == &pic_load)
        return QStringLiteral("つづきから");
    if (&e == &pic_end)
        return QStringLiteral("おわる");
    if (&e == &pic_info)
        return QStringLiteral("バージョン情報");
    return QStringLiteral("主人公のプロフィール");
}

QString Form0::Version_text()
{
    return QStringLiteral("ピルカ ネモリ Ver.") + App_version();
}

void Form0::Menu_entries_add(QMenu* menu)
{
    Resume_entry_add(menu, this, [this] {
        Hover_clear();
        Art_release();
        if (!Resume_play(services_, this))
            return;
        // The stored progress replaces whatever chapter number the play left in Game_state.
        Game_state.Chapter_no = Progress_read();
        Entries_show();
    });
    Load_entry_add(menu, this, [this] {
        Hover_clear();
        if (!Load_panel_play(services_, this))
            return;
        Game_state.Chapter_no = Progress_read();
        Entries_show();
    });
    Keep_chapters_entry_add(menu);
}

void Form0::Hover_clear()
{
    for (const Entry* e : {&pic_new, &pic_load, &pic_end, &pic_info, &pic_aboutnn})
        (*e)[1]->hide();
    // With no entry lit, the next key step starts again from the first one.
    lit_ = nullptr;
}

namespace {

// The entries as the keys visit them: down the middle, then the bottom row from the left.
constexpr struct {
    // Pointers to members let one constant table serve both uses: Light_step walks it by position,
    // click searches it by address.
    Form0::Entry Form0::*entry;
    void (Form0::*click)();
} In_turn[] = {
    {&Form0::pic_new, &Form0::pic_new_Click},
    {&Form0::pic_load, &Form0::pic_load_Click},
    {&Form0::pic_end, &Form0::pic_end_Click},
    {&Form0::pic_aboutnn, &Form0::pic_aboutnn_Click},
    {&Form0::pic_info, &Form0::pic_info_Click},
};
constexpr int Entry_count = int(std::size(In_turn));

} // namespace

void Form0::Light_step(int step)
{
    int at = -1;
    for (int i = 0; i < Entry_count; ++i) {
        if (&(this->*In_turn[i].entry) == lit_)
            at = i;
    }
    int next = at;
    for (int tries = 0; tries < Entry_count; ++tries) {
        // Adding Entry_count keeps the remainder from going negative: from 0 with step -1, (0 - 1
        // + 5) % 5 = 4, the last entry. With none lit, the first try is 0 in either direction.
        // Hidden entries are passed over, so from pic_new a step of 1 reaches pic_end while
        // pic_load is hidden.
        next = at < 0 && tries == 0 ? 0 : (next + step + Entry_count) % Entry_count;
        const Entry& e = this->*In_turn[next].entry;
        if (e[0]->isHidden())
            continue;
        // A reader who does not see the window hears where the keys went, as under the mouse.
        const bool again = lit_ == &e && !e[1]->isHidden();
        // Comes after `again` is worked out, because it hides the lit picture and resets lit_.
        Hover_clear();
        e[1]->show();
        lit_ = &e;
        if (!again)
            Speech_say(Entry_spoken(e));
        return;
    }
}

void Form0::Lit_choose()
{
    if (lit_)
        click(*lit_);
}

void Form0::click(const Entry& e)
{
    for (const auto& turn : In_turn) {
        if (&(this->*turn.entry) == &e) {
            (this->*turn.click)();
            return;
        }
    }
}

// Returning true tells Qt the key is used up. QWidget handles Tab and Shift+Tab before
// keyPressEvent, so the modifier test there does not stop Shift+Tab.
bool Form0::focusNextPrevChild(bool next)
{
    Light_step(next ? 1 : -1);
    return true;
}

void Form0::keyPressEvent(QKeyEvent* event)
{
    // Keys of the numeric pad carry KeypadModifier, so it is let through; with Shift, Ctrl or Alt
    // the key goes to QWidget.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right:
        Light_step(1);
        break;
    case Qt::Key_Up:
    case Qt::Key_Left:
        Light_step(-1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Lit_choose();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void Form0::pic_new_Click()
{
    Hover_clear();
    // The place to resume stays until the new game stores one of its own: one click on new
    // game must not take the only way back.
    Game_reset();
    Art_release();
    {
        // The block destroys the game window before the progress is read and the entries are
        // shown.
        Form1 game(services_, this);
        Comforts_attach(game);
        game.exec();
    }
    Game_state.Chapter_no = Progress_read();
    Entries_show();
}

void Form0::pic_load_Click()
{
    Hover_clear();
    Art_release();
    {
        Form4 select(services_, this);
        select.exec();
    }
    Game_state.Chapter_no = Progress_read();
    Entries_show();
}

void Form0::Art_release()
{
    // The window opening over the title covers it: its background (360 KB) is made again from
    // the built-in artwork, the same pixels, at the next paint.
    back_ = QPixmap();
}

void Form0::pic_end_Click()
{
    // The default only asks the event loop to end and returns here. close() would not do, as
    // closeEvent refuses it.
    Program_end();
}

void Form0::pic_info_Click()
{
    Hover_clear();
    Message_box(this, Version_text(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
}

void Form0::pic_aboutnn_Click()
{
    Hover_clear();
    Form5 profile(this);
    profile.exec();
}

const Form0::Entry* Form0::entry_at(const QPoint& point) const
{
    // The five places do not overlap, so the order of the search does not matter.
    for (const Entry* e : {&pic_new, &pic_load, &pic_end, &pic_info, &pic_aboutnn}) {
        if ((*e)[0]->contains(point) || (*e)[1]->contains(point))
            return e;
    }
    return nullptr;
}

void Form0::light(const Entry& e)
{
    // Tested before the picture is shown, so moving about within an entry says its text once.
    if (e[1]->isHidden())
        Speech_say(Entry_spoken(e));
    e[1]->show();
    lit_ = &e;
}

void Form0::mouseMoveEvent(QMouseEvent* event)
{
    // A drag that began on an entry keeps it lit even outside it; one that began on the background
    // lights nothing. A button held without a recorded press counts as no hold.
    const bool held = event->buttons() != Qt::NoButton && (held_ || held_background_);
    if (const Entry* e = held ? held_ : entry_at(event->position().toPoint()))
        light(*e);
    else
        Hover_clear();
    event->accept();
}

void Form0::mousePressEvent(QMouseEvent* event)
{
    // A press with another button already held goes where that one went down.
    const bool held
        = (event->buttons() & ~event->button()) != Qt::NoButton && (held_ || held_background_);
    const Entry* e = held ? held_ : entry_at(event->position().toPoint());
    held_ = e;
    held_background_ = !e;
    if (!e) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Another button pressed during a left press sets this to null, which calls off the click.
    pressed_ = event->button() == Qt::LeftButton ? e : nullptr;
    event->accept();
}

void Form0::mouseReleaseEvent(QMouseEvent* event)
{
    const bool held = held_ || held_background_;
    // Taken before the hold is dropped below, so the release still goes to the entry that was
    // pressed.
    const Entry* e = held ? held_ : entry_at(event->position().toPoint());
    if (event->buttons() == Qt::NoButton) {
        held_ = nullptr;
        held_background_ = false;
    }
    if (!e) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const bool was_pressed = pressed_ == e;
    // Cleared before click, whose handler may run a window's event loop before it returns.
    pressed_ = nullptr;
    event->accept();
    if (was_pressed && event->button() == Qt::LeftButton
        && (*e)[0]->geometry().contains(event->position().toPoint()))
        click(*e);
}

void Form0::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void Form0::paintEvent(QPaintEvent*)
{
    // Null after Art_release, so the first paint afterwards loads the picture again.
    if (back_.isNull())
        back_ = Art_pixmap(QStringLiteral("title_back.gif"));
    QPainter p(this);
    p.drawPixmap(0, 0, back_);
    for (const auto& picture : pictures_)
        picture->paint(p);
    DialogFrame::paint(p, rect());
}

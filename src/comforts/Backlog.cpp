// SPDX-License-Identifier: MIT
#include "comforts/Backlog.h"

#include "player/Form1.h"
#include "player/GameData.h"
#include "player/TextLayout.h"
#include "player/Translation.h"
#include "state/Module1.h"
#include "toolkit/Fonts.h"
#include "toolkit/Language.h"
#include "toolkit/Text.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

namespace {

// A name longer than this never fits the name label, nor a line of the panel.
constexpr qsizetype Name_kept = 64;
// The fifth line of the box shows its top half: the reader saw part of it.
constexpr qsizetype Lines_kept = Box_lines + 1;

bool blank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x3000);
}

bool blank(const QString& line)
{
    return std::all_of(line.begin(), line.end(), [](QChar c) { return blank(c); });
}

// `field` with the hero's name for "＠", as the box draws it, its first `keep` characters only: a
// line of the data may be as long as its chapter.
QString filled(const QString& field, const QString& hero, qsizetype keep)
{
    QString out;
    for (const QChar c : field) {
        if (out.size() >= keep)
            break;
        if (c == QChar(Name_placeholder))
            out += hero;
        else
            out += c;
    }
    return Cp932_drawn(out.left(keep));
}

// `over` drawn over `under` in the same cells: a blank draws nothing, so what was under it
// shows.
QString overlay(const QString& under, const QString& over)
{
    QString out = under;
    if (out.size() < over.size())
        out.resize(over.size(), QLatin1Char(' '));
    for (qsizetype i = 0; i < over.size(); ++i)
        if (i >= under.size() || !blank(over[i]))
            out[i] = over[i];
    return out;
}

void trim_trailing_blank_lines(QStringList& lines)
{
    while (!lines.isEmpty() && blank(lines.last()))
        lines.removeLast();
}

} // namespace

// ---- BacklogHistory -------------------------------------------------------------------------

void BacklogHistory::Message_add(
    const MessageArg& message, const QString& hero, int chapter, int waiting_line)
{
    BacklogEntry shown;
    shown.name = filled(message.name, hero, Name_kept);
    for (qsizetype i = 0; i < std::min(message.lines.size(), Lines_kept); ++i)
        shown.lines << filled(message.lines[i], hero, Box_cells);

    if (in_box_ >= 0) {
        BacklogEntry& entry = entries_[std::size_t(in_box_)];
        entry.name = shown.name; // the name label shows the later speaker
        entry.chapter = chapter;
        if (waiting_line > 0)
            entry.line = waiting_line;
        for (qsizetype i = 0; i < shown.lines.size(); ++i) {
            if (i < entry.lines.size())
                entry.lines[i] = overlay(entry.lines[i], shown.lines[i]);
            else
                entry.lines << shown.lines[i];
        }
        trim_trailing_blank_lines(entry.lines);
        return;
    }
    trim_trailing_blank_lines(shown.lines);
    if (shown.name.isEmpty() && shown.lines.isEmpty())
        return; // the box shows nothing new
    shown.chapter = chapter;
    shown.line = waiting_line;
    entries_.push_back(std::move(shown));
    in_box_ = qsizetype(entries_.size()) - 1;
    if (++messages_ <= Limit)
        return;
    // The oldest message goes. A title directly before the messages left still heads them; one
    // left with no message after it goes too.
    const auto oldest = std::find_if(
        entries_.begin(), entries_.end(), [](const BacklogEntry& e) { return !e.title; });
    entries_.erase(oldest);
    --messages_;
    --in_box_;
    while (entries_.size() >= 2 && entries_[0].title && entries_[1].title) {
        entries_.pop_front();
        --in_box_;
    }
}

void BacklogHistory::Translated_add(
    const QString& name, const QStringList& lines, int chapter, int waiting_line)
{
    BacklogEntry shown{.title = false,
        .name = name.left(Name_kept),
        .lines = lines.mid(0, Lines_kept),
        .translated = true,
        .chapter = chapter,
        .line = waiting_line};
    trim_trailing_blank_lines(shown.lines);
    if (in_box_ >= 0) {
        BacklogEntry& entry = entries_[std::size_t(in_box_)];
        entry.name = shown.name;
        entry.translated = true;
        entry.chapter = chapter;
        if (waiting_line > 0)
            entry.line = waiting_line;
        for (qsizetype i = 0; i < shown.lines.size(); ++i) {
            if (i < entry.lines.size())
                entry.lines[i] = shown.lines[i];
            else
                entry.lines << shown.lines[i];
        }
        return;
    }
    if (shown.name.isEmpty() && shown.lines.isEmpty())
        return;
    // Counted and let go as the original's are: one message more.
    entries_.push_back(std::move(shown));
    in_box_ = qsizetype(entries_.size()) - 1;
    if (++messages_ > Limit) {
        entries_.erase(std::find_if(
            entries_.begin(), entries_.end(), [](const BacklogEntry& e) { return !e.title; }));
        --messages_;
        --in_box_;
    }
}

void BacklogHistory::Name_set(const QString& name)
{
    if (in_box_ >= 0)
        entries_[std::size_t(in_box_)].name = name.left(Name_kept);
}

void BacklogHistory::Box_forget()
{
    if (in_box_ < 0 || in_box_ != qsizetype(entries_.size()) - 1)
        return; // a title came after it: it is the reader's already
    entries_.pop_back();
    --messages_;
    in_box_ = -1;
}

void BacklogHistory::Title_add(const QString& title, int chapter)
{
    if (!entries_.empty() && entries_.back().title) {
        entries_.back().name = title;
        entries_.back().chapter = chapter;
        return;
    }
    entries_.push_back({.title = true, .name = title, .lines = {}, .chapter = chapter, .line = 0});
}

std::deque<BacklogEntry> BacklogHistory::cut_from(qsizetype entry)
{
    entry = std::clamp(entry, qsizetype(0), qsizetype(entries_.size()));
    std::deque<BacklogEntry> cut(
        std::make_move_iterator(entries_.begin() + entry), std::make_move_iterator(entries_.end()));
    entries_.erase(entries_.begin() + entry, entries_.end());
    messages_ = int(std::count_if(
        entries_.begin(), entries_.end(), [](const BacklogEntry& e) { return !e.title; }));
    in_box_ = -1;
    return cut;
}

void BacklogHistory::uncut(std::deque<BacklogEntry> cut)
{
    for (BacklogEntry& entry : cut) {
        messages_ += entry.title ? 0 : 1;
        entries_.push_back(std::move(entry));
    }
}

// ---- the panel --------------------------------------------------------------------------------

// The history drawn over the stage and the message area, newest at the bottom: names in the
// name label's font, text in the box's, one cell per character as the box typed it.
class BacklogPanel final : public QWidget {
public:
    BacklogPanel(QWidget* parent, const BacklogHistory& history)
        : QWidget(parent)
        , history_(history)
        , text_font_(Font_make(Font_gothic, 12))
        , name_font_(Font_make(Font_pgothic, 14.25, true))
        , title_font_(Font_make(Font_pgothic, 18, true))
    {
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

    // Lays the history out anew and shows its newest entry, the newest waiting message
    // chosen.
    void show_newest()
    {
        rows_.clear();
        spans_.clear();
        chosen_ = -1;
        int y = 0;
        int index = 0;
        for (const BacklogEntry& entry : history_.entries()) {
            const int top = y;
            if (entry.title) {
                rows_.push_back({Row::Title, entry.name, y});
                y += Title_height;
                spans_.push_back({top, y, false});
                ++index;
                continue;
            }
            if (!entry.name.isEmpty()) {
                rows_.push_back({Row::Name, entry.name, y});
                y += Name_height;
            }
            for (const QString& line : entry.lines) {
                rows_.push_back({entry.translated ? Row::Translated : Row::Text, line, y});
                y += Box_line_step;
            }
            spans_.push_back({top, y, entry.line > 0});
            if (entry.line > 0)
                chosen_ = index;
            y += Entry_gap;
            ++index;
        }
        total_ = y;
        top_ = bottom_top();
        update();
    }

    // The entry chosen, -1 for none.
    int chosen() const { return chosen_; }
    // Chooses the next waiting message older (`step` -1) or newer (+1) than the one chosen, and
    // scrolls it into view; false when there is none that way.
    bool choose_by(int step)
    {
        int at = chosen_ < 0 ? int(spans_.size()) : chosen_;
        do
            at += step;
        while (at >= 0 && at < int(spans_.size()) && !spans_[std::size_t(at)].waiting);
        if (at < 0 || at >= int(spans_.size()))
            return false;
        chosen_ = at;
        const Span& span = spans_[std::size_t(at)];
        const int shift = std::max(0, view_height() - total_); // few entries sit at the bottom
        if (span.top + shift < top_)
            top_ = span.top + shift;
        else if (span.bottom + shift > top_ + view_height())
            top_ = span.bottom + shift - view_height();
        top_ = std::clamp(top_, 0, bottom_top());
        update();
        return true;
    }
    // The waiting message drawn at `at`, -1 for none.
    int entry_at(QPoint at) const
    {
        const int y = at.y() - base();
        for (std::size_t i = 0; i < spans_.size(); ++i)
            if (spans_[i].waiting && y >= spans_[i].top && y < spans_[i].bottom + Entry_gap)
                return int(i);
        return -1;
    }
    void choose(int entry)
    {
        chosen_ = entry;
        update();
    }

    // A page of the view, less a line so that the reader keeps their place.
    int page() const { return std::max(Box_line_step, view_height() - 2 * Box_line_step); }
    // Scrolls by `dy` pixels, down toward the newest when positive. False when asked to go down
    // from the bottom: the reader scrolled past the newest entry.
    bool scroll_by(int dy)
    {
        if (dy > 0 && top_ >= bottom_top())
            return false;
        top_ = std::clamp(top_ + dy, 0, bottom_top());
        update();
        return true;
    }
    void scroll_to(bool newest)
    {
        top_ = newest ? bottom_top() : 0;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The stage shows faintly through; the message area's text would only disturb.
        p.fillRect(QRect(0, 0, width(), Stage_height), QColor(16, 18, 28, 242));
        p.fillRect(QRect(0, Stage_height, width(), height() - Stage_height), QColor(16, 18, 28));
        const int view = view_height();
        const int base = this->base();
        p.setClipRect(QRect(0, Padding, width(), view));
        if (chosen_ >= 0 && std::size_t(chosen_) < spans_.size()) {
            // The message Enter returns to.
            const Span& span = spans_[std::size_t(chosen_)];
            const QRect band(Margin - 10, base + span.top - 3, width() - 2 * Margin + 14,
                span.bottom - span.top + 6);
            p.fillRect(band, QColor(255, 255, 255, 30));
            p.fillRect(QRect(band.left(), band.top(), 3, band.height()), QColor(255, 214, 150));
        }
        for (const Row& row : rows_) {
            const int y = base + row.y;
            if (y > Padding + view || y + Title_height < Padding)
                continue;
            switch (row.kind) {
            case Row::Title: {
                p.setFont(title_font_);
                p.setPen(Qt::white);
                const QRect box(Margin, y, width() - 2 * Margin, Title_height);
                const QRect drawn = p.boundingRect(box, Qt::AlignCenter, row.text);
                p.drawText(box, Qt::AlignCenter, row.text);
                const int mid = y + Title_height / 2;
                p.fillRect(QRect(Margin, mid, std::max(0, drawn.left() - 12 - Margin), 1),
                    QColor(150, 150, 160));
                p.fillRect(QRect(drawn.right() + 12, mid,
                               std::max(0, width() - Margin - drawn.right() - 12), 1),
                    QColor(150, 150, 160));
                break;
            }
            case Row::Name:
                p.setFont(name_font_);
                p.setPen(QColor(255, 214, 150));
                p.drawText(QRect(Margin, y, width() - 2 * Margin, Name_height),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, row.text);
                break;
            case Row::Text:
                p.setFont(text_font_);
                p.setPen(QColor(236, 236, 236));
                for (qsizetype i = 0; i < row.text.size(); ++i)
                    p.drawText(
                        QRect(Margin + int(i) * Box_pen_step, y, 2 * Box_pen_step, Box_line_step),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString(row.text[i]));
                break;
            case Row::Translated: // as the box draws a translation: the line as it is
                p.setFont(text_font_);
                p.setPen(QColor(236, 236, 236));
                p.drawText(QRect(Margin, y, width() - 2 * Margin, Box_line_step),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, row.text);
                break;
            }
        }
        p.setClipping(false);
        if (total_ > view) {
            // Where the view lies in the whole history.
            const int track = view;
            const int thumb = std::max(24, track * view / total_);
            const int at = Padding + (track - thumb) * top_ / std::max(1, bottom_top());
            p.fillRect(QRect(width() - 8, Padding, 3, track), QColor(255, 255, 255, 40));
            p.fillRect(QRect(width() - 8, at, 3, thumb), QColor(255, 255, 255, 170));
        }
    }

private:
    static constexpr int Padding = 10;
    // 35 cells of the box's pen step, centred in the panel.
    static constexpr int Margin = 22;
    static constexpr int Title_height = 40;
    static constexpr int Name_height = 25;
    static constexpr int Entry_gap = 10;

    struct Row {
        enum Kind { Title, Name, Text, Translated } kind;
        QString text;
        int y;
    };

    // Where each entry lies, from the top of the whole history.
    struct Span {
        int top, bottom;
        bool waiting; // a message to return to
    };

    int view_height() const { return height() - 2 * Padding; }
    // Where the history's top is drawn: fewer entries than fill the view sit at its bottom, by
    // the message area.
    int base() const { return Padding - top_ + std::max(0, view_height() - total_); }
    int bottom_top() const { return std::max(0, total_ - view_height()); }

    const BacklogHistory& history_;
    QFont text_font_, name_font_, title_font_;
    std::vector<Row> rows_;
    std::vector<Span> spans_; // one for each entry
    int chosen_ = -1;
    int total_ = 0;
    int top_ = 0;
};

// ---- Backlog --------------------------------------------------------------------------------

Backlog::Backlog(Form1& game)
    : game_(game)
{
    game.installEventFilter(this);
    connect(&game, &Form1::Chapter_opened, this,
        [this](int chapter, const QString&, const QByteArray&) { chapter_ = chapter; });
    connect(&game, &Form1::Message_begins, this,
        [this](int line, const MessageArg& message, bool waits) {
            tell({Told::Message, message, Game_state.Chara_nm, chapter_, waits ? line : 0});
        });
    connect(&game, &Form1::Box_cleared, this, [this] { tell({Told::Box_cleared, {}, {}}); });
    connect(&game, &Form1::Title_shown, this, [this](const QString& title) {
        tell({Told::Title, {}, title, chapter_});
    });
    game.Menu_entries_join(
        MenuPlace::Screen, this, [this](QMenu* menu) { Menu_entries_add(menu); });
}

Backlog::~Backlog()
{
    close();
    delete panel_;
}

void Backlog::tell(Told told)
{
    // What the box shows now, whatever the pace: the language shown may change over it.
    if (told.kind == Told::Message)
        in_box_.push_back(told);
    else if (told.kind == Told::Box_cleared)
        in_box_.clear();
    if (game_.pace() != Pace::Timeless) {
        // The box emptied as the reading sets out for a place does not end the way there.
        if (told.kind != Told::Box_cleared)
            way_held_ = false;
        if (timeless_.empty() && !timeless_title_) {
            keep(told);
            return;
        }
    } else if (told.kind == Told::Box_cleared && way_held_) {
        // Without time, on the way to a place: what the reader would have seen there. After a
        // cut the history holds the way already, up to the box that the place shows.
        timeless_title_.reset();
        timeless_.clear();
        timeless_messages_ = 0;
        return;
    }
    if (told.kind == Told::Message)
        ++timeless_messages_;
    timeless_.push_back(std::move(told));
    // More than the history keeps: the oldest go, up to a box emptied, so that no entry is
    // kept in part.
    if (timeless_messages_ <= 2 * BacklogHistory::Limit)
        return;
    while (!timeless_.empty()
        && (timeless_messages_ > BacklogHistory::Limit
            || timeless_.front().kind != Told::Box_cleared)) {
        if (timeless_.front().kind == Told::Message)
            --timeless_messages_;
        else if (timeless_.front().kind == Told::Title)
            timeless_title_ = std::move(timeless_.front()); // it heads what is left
        timeless_.pop_front();
    }
}

void Backlog::keep(const Told& told)
{
    switch (told.kind) {
    case Told::Message: {
        const QString& hero = told.text;
        const std::optional<TranslatedMessage> shown
            = Translation_message(told.chapter, told.message);
        if (!shown || !shown->text) {
            history_.Message_add(told.message, hero, told.chapter, told.line);
            if (shown && shown->name && !history_.empty())
                history_.Name_set(QString(*shown->name).replace(QChar(Name_placeholder), hero));
            break;
        }
        const QString name = shown->name ? *shown->name : told.message.name;
        history_.Translated_add(QString(name).replace(QChar(Name_placeholder), hero),
            Box_layout(QString(*shown->text).replace(QChar(Name_placeholder), hero)).lines,
            told.chapter, told.line);
        break;
    }
    case Told::Box_cleared:
        history_.Box_cleared();
        break;
    case Told::Title:
        history_.Title_add(told.text, told.chapter);
        break;
    }
}

void Backlog::timeless_keep()
{
    if (timeless_title_)
        keep(*std::exchange(timeless_title_, std::nullopt));
    for (const Told& told : timeless_)
        keep(told);
    timeless_.clear();
    timeless_messages_ = 0;
}

void Backlog::uncut()
{
    history_.uncut(std::exchange(cut_, {}));
    way_held_ = false;
}

void Backlog::forget()
{
    cut_from(0);
    way_held_ = false;
}

void Backlog::cut_from(qsizetype entry)
{
    timeless_keep();
    cut_ = history_.cut_from(entry);
    timeless_title_.reset();
    timeless_.clear();
    timeless_messages_ = 0;
    way_held_ = true;
}

void Backlog::Language_changed()
{
    timeless_keep();
    if (in_box_.empty())
        return;
    history_.Box_forget();
    for (const Told& told : in_box_)
        keep(told);
}

QWidget* Backlog::panel() const
{
    return panel_;
}

void Backlog::open()
{
    if (open_ || history().empty() || !game_.isVisible())
        return;
    if (!panel_)
        panel_ = new BacklogPanel(game_.content, history_);
    panel_->setGeometry(game_.content->rect());
    panel_->show_newest();
    panel_->show();
    panel_->raise();
    game_.hold_reading(); // what else drives the reading (a skip) stops
    // Before the application's other filters (the right-click menu among them): while open,
    // every key and click in the game window is the backlog's.
    qApp->installEventFilter(this);
    open_ = true;
    // The reading below waits until this returns, as under a dialog's exec(): a message being
    // typed, a pause of a command, or the reader's input that opened it.
    QEventLoop loop;
    loop_ = &loop;
    const QPointer<Backlog> alive(this);
    loop.exec();
    if (alive && loop_ == &loop)
        loop_ = nullptr;
}

void Backlog::close()
{
    if (!open_)
        return;
    // Everything resumes at once: a key right after Escape already reaches the reading.
    open_ = false;
    qApp->removeEventFilter(this);
    if (panel_)
        panel_->hide();
    game_.resume_reading();
    if (loop_)
        loop_->quit();
}

void Backlog::return_to(int entry)
{
    if (entry < 0 || !on_return)
        return;
    close();
    // Once the panel's loop has returned: the reading is reopened from the window's own.
    QMetaObject::invokeMethod(
        this, [this, entry] { on_return(entry); }, Qt::QueuedConnection);
}

void Backlog::Menu_entries_add(QMenu* menu)
{
    QAction* entry = menu->addAction(Tr("Backlog") + QStringLiteral("\tPage Up"));
    entry->setEnabled(!history().empty() && !open_);
    // Once the menu has closed, as the key would.
    connect(entry, &QAction::triggered, this,
        [this] { QMetaObject::invokeMethod(this, &Backlog::open, Qt::QueuedConnection); });
}

bool Backlog::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (open_) {
        if (watched == &game_ && (type == QEvent::Close || type == QEvent::Hide)) {
            close(); // the window goes: the reading stops, and so does the panel
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != &game_)
            return false;
        return input_while_open(widget, event);
    }
    if (watched != &game_)
        return false;
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_PageUp
        && !history().empty()) {
        open();
        return true;
    }
    // The wheel over any control of the window comes up to it, as none takes it.
    if (type == QEvent::Wheel && static_cast<QWheelEvent*>(event)->angleDelta().y() > 0
        && !history().empty()) {
        open();
        return true;
    }
    return false;
}

bool Backlog::input_while_open(QWidget* widget, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Escape:
            close();
            return true;
        case Qt::Key_Up:
            if (!panel_->choose_by(-1))
                panel_->scroll_by(-Box_line_step); // up to the titles and parts above
            return true;
        case Qt::Key_Down:
            if (!panel_->choose_by(1) && !panel_->scroll_by(Box_line_step))
                close();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Backspace:
            return_to(panel_->chosen());
            return true;
        case Qt::Key_PageUp:
            panel_->scroll_by(-panel_->page());
            return true;
        case Qt::Key_PageDown:
            if (!panel_->scroll_by(panel_->page()))
                close();
            return true;
        case Qt::Key_Home:
        case Qt::Key_End:
            panel_->scroll_to(key->key() == Qt::Key_End);
            return true;
        case Qt::Key_F11:
        case Qt::Key_F12:
            return false; // the window's own: fullscreen, a screenshot of the backlog
        default:
            return true; // Space and Enter above all: the reading underneath waits
        }
    }
    case QEvent::Wheel: {
        // Three lines a notch, as lists scroll.
        const int dy
            = -static_cast<QWheelEvent*>(event)->angleDelta().y() * 3 * Box_line_step / 120;
        if (dy != 0 && !panel_->scroll_by(dy))
            close();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A click chooses a waiting message, a double click returns to it; neither reaches the
        // options of a stage click or the wait marker's advance.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int entry = mouse->button() == Qt::LeftButton
            ? panel_->entry_at(
                panel_->mapFromGlobal(widget->mapToGlobal(mouse->position().toPoint())))
            : -1;
        if (entry >= 0 && event->type() == QEvent::MouseButtonDblClick)
            return_to(entry);
        else if (entry >= 0)
            panel_->choose(entry);
        return true;
    }
    case QEvent::MouseButtonRelease:
        return true;
    case QEvent::ContextMenu:
        close(); // a right click closes it, and brings no menu
        return true;
    default:
        return false;
    }
}

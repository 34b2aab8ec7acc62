// SPDX-License-Identifier: MIT
#include "comforts/NameGrid.h"

#include "desktop/GamepadKeys.h"
#include "player/Form1.h"
#include "player/Form3.h"
#include "toolkit/Controls.h"
#include "toolkit/Fonts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <array>

namespace {

// Every character here has a code page 932 form, as the name is written into the messages.
const std::array<QString, 4> Pages{
    QStringLiteral(
        "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤ　ユ　ヨ"
        "ラリルレロワヲン　ーガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポァィゥェォ"
        "ッャュョヴ"),
    QStringLiteral(
        "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもや　ゆ　よ"
        "らりるれろわをん　ーがぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽぁぃぅぇぉ"
        "っゃゅょ"),
    QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
    QStringLiteral("0123456789０１２３４５６７８９・、。！？ー～「」☆♪"),
};

// The caption is a plain UTF-16 pointer so the table can be constexpr; cells() makes a QString of
// it.
struct CommandCell {
    const char16_t* caption;
    NameGrid::Command command;
};
// At most Columns entries, or the commands would no longer fit in one row. take() counts a
// command's place from the end of cells(), so these must stay the last cells of a page.
constexpr std::array<CommandCell, 6> Commands{{
    {u"カナ", NameGrid::Command::Page_katakana},
    {u"かな", NameGrid::Command::Page_hiragana},
    {u"ABC", NameGrid::Command::Page_latin},
    {u"123", NameGrid::Command::Page_digits},
    {u"消す", NameGrid::Command::Erase},
    {u"決定", NameGrid::Command::Confirm},
}};

// Without a GamepadKeys object the last input counts as the keyboard's.
bool from_pad()
{
    const GamepadKeys* keys = Gamepad_keys();
    return keys && keys->pad_last();
}

} // namespace

NameGrid::NameGrid(Form3* entry)
    : QWidget(entry, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    , entry_(entry)
{
    // The name box has to keep the focus: characters are inserted there, and the pad's keys are
    // caught on their way to it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(Font_make(Font_gothic, 12));
    const int rows = int((cells().size() + Columns - 1) / Columns);
    int most = rows;
    // cells() reads page_, so each page is set in turn to measure it. The tallest gives the fixed
    // height, and changing page never resizes the window: katakana has 85 characters, padded to
    // 90, plus 6 commands, which makes 10 rows, against 7 for Latin.
    for (int p = 0; p < int(Pages.size()); ++p) {
        page_ = p;
        most = std::max(most, int((cells().size() + Columns - 1) / Columns));
    }
    page_ = 0;
    // The 8 is a margin of 4 pixels on each side, the same 4 that paintEvent() starts its cells
    // from.
    setFixedSize(Columns * Cell + 8, most * Cell + 8);
    // The pad's keys reach the name box, which has the focus: they are taken there.
    entry_->Text1->installEventFilter(this);
    // The entry itself is watched too, as its Move events keep the grid beside it.
    entry_->installEventFilter(this);
    place();
    show();
}

// Built anew from page_ at each call, so an index into the list holds only until the page changes.
QList<NameGrid::Cell_at> NameGrid::cells() const
{
    QList<Cell_at> all;
    for (const QChar c : Pages[std::size_t(page_)])
        all.push_back({QString(c), Command::None});
    // Blank cells fill the last row of characters: the 52 Latin letters become 60 cells, and the
    // commands start at index 60.
    while (all.size() % Columns != 0)
        all.push_back({QString(), Command::None});
    // The commands keep to a row of their own, at its left.
    for (const CommandCell& c : Commands)
        all.push_back({QString::fromUtf16(c.caption), c.command});
    return all;
}

void NameGrid::place()
{
    // Under the entry, or above it where the screen ends first.
    const QRect entry = entry_->frameGeometry();
    QPoint at(entry.center().x() - width() / 2, entry.bottom() + 4);
    if (const QScreen* screen = entry_->screen()) {
        const QRect room = screen->availableGeometry();
        if (at.y() + height() > room.bottom())
            at.setY(entry.top() - 4 - height());
        // std::clamp needs its upper bound no lower than its lower one; the inner max keeps that
        // true on a screen narrower than the grid.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
        // Where neither place has room the top edge wins, and the grid may cover the entry.
        at.setY(std::max(at.y(), room.top()));
    }
    move(at);
}

QString NameGrid::lit() const
{
    const QList<Cell_at> all = cells();
    return at_ < all.size() ? all[at_].text : QString();
}

void NameGrid::move_by(int dx, int dy)
{
    const QList<Cell_at> all = cells();
    const int rows = int((all.size() + Columns - 1) / Columns);
    int column = at_ % Columns, row = at_ / Columns;
    // Empty cells are stepped over; the edges wrap around.
    for (int tries = 0; tries < Columns * rows; ++tries) {
        // Adding Columns before the remainder keeps it from going negative: left from column 0
        // gives (0 - 1 + 10) % 10 = 9.
        column = (column + dx + Columns) % Columns;
        row = (row + dy + rows) % rows;
        // On the Latin page, Down from cell 48 meets the blank 58, then 68, which is past the 66
        // cells and becomes 65, the last command.
        int next = row * Columns + column;
        // Down into the shorter row of commands: its last one.
        if (next >= all.size() && dy != 0 && row * Columns < all.size())
            next = int(all.size()) - 1;
        if (next < all.size() && !all[next].text.isEmpty()
            && all[next].text != QStringLiteral("　")) {
            column = next % Columns;
            at_ = next;
            break;
        }
        // A move of 0, 0 would test the same cell at every try.
        if (dx == 0 && dy == 0)
            break;
    }
    update();
}

void NameGrid::erase()
{
    entry_->Text1->backspace();
}

void NameGrid::take()
{
    const QList<Cell_at> all = cells();
    if (at_ >= all.size())
        return;
    const Cell_at& cell = all[at_];
    switch (cell.command) {
    case Command::None:
        entry_->Text1->insert(cell.text);
        break;
    case Command::Page_katakana:
    case Command::Page_hiragana:
    case Command::Page_latin:
    case Command::Page_digits: {
        // Measured before page_ changes, while `all` still describes the old page. From katakana,
        // with 96 cells, the digits command at 93 is number 3 of its row; the digits page has 46
        // cells, so it is lit again at 40 + 3 = 43.
        const int command_at = at_ - int(all.size() - Commands.size());
        // Rests on the page commands standing in the enum in the order of Pages, with nothing
        // between them.
        page_ = int(cell.command) - int(Command::Page_katakana);
        // The lit cell stays on the same command in the new page's row of commands.
        at_ = int(cells().size() - Commands.size()) + command_at;
        update();
        break;
    }
    case Command::Erase:
        erase();
        break;
    case Command::Confirm:
        // Goes through the entry's own button, so a name is confirmed just as by a mouse click.
        entry_->Command2->click();
        break;
    }
}

bool NameGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Comes before the check for the pad, as the grid must follow the entry whichever device was
    // used last.
    if (event->type() == QEvent::Move && watched == entry_) {
        place();
        return false;
    }
    if (!from_pad())
        return false; // the keyboard types into the box as ever
    // Consumed, so that no context menu opens over the name box.
    if (event->type() == QEvent::ContextMenu) {
        erase(); // B
        return true;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only the press acts, but the release is consumed with it: the name box never sees half of a
    // key the grid took.
    const bool press = event->type() == QEvent::KeyPress;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (press)
            move_by(key->key() == Qt::Key_Left    ? -1
                    : key->key() == Qt::Key_Right ? 1
                                                  : 0,
                key->key() == Qt::Key_Up         ? -1
                    : key->key() == Qt::Key_Down ? 1
                                                 : 0);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (press)
            take();
        return true;
    case Qt::Key_Escape:
        if (press)
            erase();
        return true;
    default:
        return false;
    }
}

void NameGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(QColor(128, 128, 128));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const QList<Cell_at> all = cells();
    for (int i = 0; i < all.size(); ++i) {
        // Cell 43 is column 3 of row 4, so it starts at x = 4 + 3 * 26 = 82 and y = 4 + 4 * 26 =
        // 108.
        const QRect cell(4 + i % Columns * Cell, 4 + i / Columns * Cell, Cell, Cell);
        if (all[i].command != Command::None)
            p.fillRect(cell.adjusted(1, 1, -1, -1), Face_color);
        p.setPen(Qt::black);
        QFont font = this->font();
        // Only commands have captions of more than one character; they need the smaller size to
        // fit a cell.
        if (all[i].text.size() > 1)
            font.setPixelSize(11);
        p.setFont(font);
        p.drawText(cell, Qt::AlignCenter, all[i].text);
        if (i == at_) {
            p.setPen(QPen(QColor(212, 160, 23), 2));
            p.drawRect(cell.adjusted(1, 1, -1, -1));
        }
    }
}

NameGridAttach::NameGridAttach(Form1& game)
    : game_(game)
{
    // The filter sits on the application because name entries are made later and do not announce
    // themselves; their Show event is what gives them away.
    qApp->installEventFilter(this);
}

NameGridAttach::~NameGridAttach()
{
    // The application object may already be gone when this is destroyed.
    if (qApp)
        qApp->removeEventFilter(this);
}

bool NameGridAttach::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Show)
        return false;
    auto* entry = qobject_cast<Form3*>(watched);
    if (!entry || entry->parentWidget() != &game_ || !from_pad())
        return false;
    // An entry can be shown more than once; the grid it already has is its direct child and is
    // kept. A new one is owned by the entry as its parent.
    if (!entry->findChild<NameGrid*>(QString(), Qt::FindDirectChildrenOnly))
        new NameGrid(entry);
    return false;
}

// SPDX-License-Identifier: MIT
#include "screens/SettingsWindow.h"

#include "desktop/ContextMenu.h"
#include "desktop/GamepadKeys.h"
#include "player/Form1.h"
#include "screens/GameMenu.h"
#include "screens/Keys.h"
#include "toolkit/Language.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The one settings window, or null. The window deletes itself after closing and the QPointer turns
// null with it, so no code has to clear it.
QPointer<SettingsWindow> open_window;

// The game window that `window` is or belongs to, climbing through the parents, so one opened over
// a panel of the game still finds it. Returns nullptr for a null `window` or one outside a game.
Form1* game_of(QWidget* window)
{
    for (QWidget* w = window; w; w = w->parentWidget())
        if (auto* game = qobject_cast<Form1*>(w))
            return game;
    return nullptr;
}

// Makes the wrapped label used under choices and pages; `parent` owns it.
QLabel* note_make(const QString& text, QWidget* parent)
{
    auto* note = new QLabel(text, parent);
    note->setWordWrap(true);
    // Read as plainly as the choices: a greyed note is the hardest text to read.
    QFont font = note->font();
    // Slanted type alone sets a note apart from the labels, with the colour left as it is.
    font.setItalic(true);
    note->setFont(font);
    return note;
}

} // namespace

// Makes all pages at once. The controls keep references to the choices inside `pages_`, so that
// vector must not be changed, grown or moved once they are made.
SettingsWindow::SettingsWindow(QWidget* over)
    : QDialog(over)
    , page_list(new QListWidget(this))
    , page_stack(new QStackedWidget(this))
    , pages_(Settings_pages(over))
    , held_(game_of(over))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Tr("nemori settings"));
    setAccessibleName(windowTitle());
    // Blocks the window it was opened over, but not unrelated ones. It has to be set before
    // show(), as Qt applies a change of modality only when a window is next shown.
    setWindowModality(Qt::WindowModal);
    if (held_) {
        // Each hold needs exactly one resume. `held_` is the record of it: whoever resumes first
        // sets it to null or is the destructor, so the reading is not released twice.
        held_->hold_reading();
        // The reading goes on as the window closes, not once it is deleted later.
        connect(this, &QDialog::finished, this, [this] {
            if (held_)
                held_->resume_reading();
            held_ = nullptr;
        });
    }

    page_list->setAccessibleName(Tr("Pages"));
    page_list->setMaximumWidth(140);
    // Sized before the loop because page_make adds to `shows_[index]` while it builds the page.
    shows_.resize(pages_.size());
    // One number serves four places: the list's row, the stack's page, `pages_` and `shows_`.
    // Leaving a page out of only one of them would open the wrong page or reset the wrong choices.
    for (int i = 0; i < int(pages_.size()); ++i) {
        page_list->addItem(Tr(pages_[i].title));
        page_stack->addWidget(page_make(i));
    }
    connect(
        page_list, &QListWidget::currentRowChanged, page_stack, &QStackedWidget::setCurrentIndex);
    page_list->setCurrentRow(0);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(Tr("Close"));
    buttons->button(QDialogButtonBox::Close)->setAccessibleName(Tr("Close"));
    // The Close button has the reject role, so it ends the window the same way as Escape: through
    // reject(), which emits finished and lets the reading go on.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(page_list);
    row->addWidget(page_stack, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row, 1);
    layout->addWidget(buttons);
    resize(800, 500);
    // Keyboard and pad both start in the page list; Pad_key leads from there to the page with
    // Right or Enter.
    page_list->setFocus();
    Gamepad_b_closes(this);
}

SettingsWindow::~SettingsWindow()
{
    // Only for a window destroyed without having finished; after a normal close `held_` is already
    // null.
    if (held_)
        held_->resume_reading();
}

// Turns the descriptions of one page into controls. Each gets two links to its choice: a function
// in `shows_` that shows the current value, and a signal that passes the reader's change to
// Setting_set.
QWidget* SettingsWindow::page_make(int index)
{
    const SettingsPage& page = pages_[index];
    if (page.keys)
        return keys_page_make();
    auto* widget = new QWidget;
    auto* form = new QFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    for (const SettingChoice& choice : page.choices) {
        const QString label = Tr(choice.label);
        QWidget* control = nullptr;
        switch (choice.kind) {
        case SettingChoice::Kind::Check: {
            auto* box = new QCheckBox(label, widget);
            shows_[index].push_back([box, &choice] {
                // setChecked would emit toggled and write back the value just read, which for some
                // choices also applies it. The other kinds block their signals for the same
                // reason.
                const QSignalBlocker quiet(box);
                box->setChecked(Setting_value(choice) == QLatin1String("1"));
            });
            connect(box, &QCheckBox::toggled, this, [&choice](bool on) {
                Setting_set(choice, on ? QStringLiteral("1") : QStringLiteral("0"));
            });
            form->addRow(box);
            control = box;
            break;
        }
        case SettingChoice::Kind::Steps: {
            auto* spin = new QSpinBox(widget);
            // Set before valueChanged is connected, so that fitting the initial value into the
            // range cannot store anything.
            spin->setRange(choice.low, choice.high);
            shows_[index].push_back([spin, &choice] {
                const QSignalBlocker quiet(spin);
                spin->setValue(Setting_value(choice).toInt());
            });
            connect(spin, &QSpinBox::valueChanged, this,
                [&choice](int value) { Setting_set(choice, QString::number(value)); });
            form->addRow(label, spin);
            control = spin;
            break;
        }
        case SettingChoice::Kind::List: {
            auto* list = new QComboBox(widget);
            for (const auto& [caption, value] : choice.items)
                list->addItem(Tr(caption), value);
            const auto show = [list, &choice] {
                const QSignalBlocker quiet(list);
                // findData gives -1 for a value not on the list, such as a voice whose name has
                // not arrived yet; max turns that into 0, the first item. Only the display falls
                // back: nothing is stored.
                list->setCurrentIndex(std::max(0, list->findData(Setting_value(choice))));
            };
            shows_[index].push_back(show);
            // `activated` comes only from the reader's own choice, not from setCurrentIndex, so
            // filling or refreshing the list does not store a value.
            connect(list, &QComboBox::activated, this,
                [list, &choice](int at) { Setting_set(choice, list->itemData(at).toString()); });
            form->addRow(label, list);
            control = list;
            if (choice.later) {
                QLabel* note = note_make(QString(), widget);
                note->hide();
                form->addRow(note);
                // The items from the description stay; all behind them belongs to the later
                // answer. For the voices this is 1, the default alone.
                const int fixed = list->count();
                choice.later(list,
                    [list, note, fixed, &choice](
                        const SettingChoice::Items& items, const QString& text) {
                        const QSignalBlocker quiet(list);
                        // Drops what an earlier answer added, so the function can be called again
                        // with a longer list without doubling the names.
                        while (list->count() > fixed)
                            list->removeItem(fixed);
                        for (const auto& [caption, value] : items)
                            list->addItem(caption, value);
                        // Selected anew from the kept value: removing items may have moved the
                        // selection, and a value missing until now may have just come in.
                        list->setCurrentIndex(std::max(0, list->findData(Setting_value(choice))));
                        note->setText(text);
                        note->setVisible(!text.isEmpty());
                        list->setAccessibleDescription(text);
                    });
            }
            break;
        }
        }
        control->setAccessibleName(label);
        if (choice.applies) {
            QLabel* note = note_make(Tr(choice.applies), widget);
            control->setAccessibleDescription(note->text());
            form->addRow(note);
        }
    }
    // The first showing uses the same functions as a reset, so both follow one path.
    for (const auto& show : shows_[index])
        show();
    auto* defaults = new QPushButton(Tr("Back to the defaults"), widget);
    defaults->setAccessibleName(Tr("Back to the defaults") + QStringLiteral(": ") + Tr(page.title));
    // Push buttons in a QDialog are auto-default, so Enter in a number field could otherwise press
    // this one and reset the whole page.
    defaults->setAutoDefault(false);
    connect(defaults, &QPushButton::clicked, this, [this, index] { Page_defaults(index); });

    auto* layout = new QVBoxLayout(widget);
    layout->addLayout(form);
    if (page.note)
        layout->addWidget(note_make(Tr(page.note), widget));
    layout->addStretch(1);
    layout->addWidget(defaults, 0, Qt::AlignLeft);
    return widget;
}

// Moves about the window with a pad's few keys: up and down go between controls, left and right
// change a value or go between list and page. Returns true when the key is used up; false lets the
// focused widget handle it.
bool SettingsWindow::Pad_key(QWidget* focus, int key)
{
    if (stepping_)
        return false; // the key it sends a list or a number itself
    QWidget* page = page_stack->currentWidget();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // The page's controls in the order Tab takes them.
    std::vector<QWidget*> controls;
    // The focus chain is a ring, so the walk ends when it is back at this window. Hidden and
    // disabled controls and those Tab skips are left out, as focus could not usefully go there.
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
        if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible()
            && w->isEnabled())
            controls.push_back(w);
    if (focus == page_list) {
        // Up and down are not taken here, so the list itself changes the page.
        if ((key == Qt::Key_Right || enter) && !controls.empty()) {
            controls.front()->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    }
    const auto at = std::find(controls.begin(), controls.end(), focus);
    // The focus is outside the page, on the Close button for one: its usual keys apply.
    if (at == controls.end())
        return false;
    // Must come before the switch, which would take Up and Down to move the focus and leave the
    // table unable to scroll.
    if (qobject_cast<QTableWidget*>(focus)) {
        // The keys page: its rows scroll with up and down.
        if (key != Qt::Key_Left)
            return false;
        page_list->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    const bool changes = qobject_cast<QComboBox*>(focus) || qobject_cast<QSpinBox*>(focus);
    switch (key) {
    case Qt::Key_Up:
        if (at == controls.begin())
            page_list->setFocus(Qt::BacktabFocusReason);
        else
            (*(at - 1))->setFocus(Qt::BacktabFocusReason);
        return true;
    case Qt::Key_Down:
        // At the last control the focus stays put, yet the key counts as used, so the widget does
        // not act on it.
        if (at + 1 != controls.end())
            (*(at + 1))->setFocus(Qt::TabFocusReason);
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // A check or a button has no value to step through: Left goes back to the page list, and
        // Right does nothing but is still used up.
        if (!changes) {
            if (key == Qt::Key_Left)
                page_list->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        // A list's previous item is its Up, a number's smaller value its Down: either is
        // stored as the keyboard's change is.
        const bool back = key == Qt::Key_Left;
        const bool list = qobject_cast<QComboBox*>(focus);
        // A list going back compares true with true and gets Up, going on it gets Down; a number
        // going back compares true with false and gets Down, going on it gets Up.
        QKeyEvent step(QEvent::KeyPress, back == list ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        // sendEvent delivers at once and passes the application's filter again, which would call
        // this function for the same widget. The mark makes that inner call return false, so the
        // key reaches the control instead of looping.
        stepping_ = true;
        QCoreApplication::sendEvent(focus, &step);
        stepping_ = false;
        return true;
    }
    default:
        break;
    }
    if (enter) {
        // A check box is a button too, so Enter toggles it; on a list or a number Enter is left to
        // the control.
        if (auto* button = qobject_cast<QAbstractButton*>(focus)) {
            button->click();
            return true;
        }
    }
    return false;
}

// Fills a read-only table from Keys_table. It adds nothing to `shows_`, as no value here can
// change, and the stack becomes its owner when the page is added.
QWidget* SettingsWindow::keys_page_make()
{
    const auto rows = Keys_table();
    auto* table = new QTableWidget(int(rows.size()), 4);
    table->setHorizontalHeaderLabels(
        {Tr("Where"), Tr("Key or click"), Tr("Menu entry"), Tr("What it does")});
    table->setAccessibleName(Tr("Keys"));
    table->setCornerButtonEnabled(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setWordWrap(true);
    table->verticalHeader()->hide();
    for (int r = 0; r < int(rows.size()); ++r) {
        const KeyRow& row = rows[r];
        // In the order of the header labels above. Key names such as "F1" go through Tr like the
        // marked texts.
        const char* cells[] = {row.where, row.keys, row.entries, row.what};
        for (int c = 0; c < 4; ++c)
            table->setItem(r, c, new QTableWidgetItem(*cells[c] ? Tr(cells[c]) : QString()));
    }
    table->horizontalHeader()->setStretchLastSection(true);
    // The description column takes what is left, its text wrapped: no sideways scrolling.
    const int widths[] = {120, 150, 170};
    // These three take 440 pixels. At the opening width of 800, with up to 140 for the page list,
    // at most 220 remain for the description.
    for (int c = 0; c < 3; ++c)
        table->setColumnWidth(c, widths[c]);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Row heights follow the wrapped text, also after the window is resized and the last column
    // changes its width.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return table;
}

// Sets only the choices that differ, so one already at its default does not run its `write` and
// whatever that applies.
void SettingsWindow::Page_defaults(int index)
{
    for (const SettingChoice& choice : pages_[index].choices)
        if (Setting_value(choice) != choice.fallback)
            Setting_set(choice, choice.fallback);
    // The values were changed behind the controls' backs, so each one is shown again once all are
    // set.
    for (const auto& show : shows_[index])
        show();
}

SettingsWindow* Settings_window()
{
    // One closed waits to be deleted: it is open no more.
    return open_window && open_window->isVisible() ? open_window.data() : nullptr;
}

// At most one settings window is open at a time: a second call brings the open one forward,
// whatever `from` is. Otherwise a new one is made over the top-level window of `from`, or without
// a parent when it is null.
SettingsWindow* Settings_open(QWidget* from)
{
    if (Settings_window()) {
        open_window->raise();
        open_window->activateWindow();
        return open_window;
    }
    open_window = new SettingsWindow(from ? from->window() : nullptr);
    // show() returns at once, unlike exec(), so callers go on while the window is open.
    open_window->show();
    return open_window;
}

namespace {

// On the application: F1 anywhere, Escape in a game window.
class SettingsKeys final : public QObject {
public:
    explicit SettingsKeys(QObject* parent)
        : QObject(parent)
    {
        // A filter on the application sees a key before the widget it is meant for, so F1 works
        // whatever has the focus.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        // Qt also delivers a key to the native window object, which is no widget. Passing that
        // over keeps one press from acting twice.
        auto* widget = qobject_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Without the repeat test, holding F1 would open and close the window by turns.
        if (!widget || key->isAutoRepeat() || key->modifiers() != Qt::NoModifier)
            return false;
        QWidget* window = widget->window();
        auto* settings = qobject_cast<SettingsWindow*>(window);
        // Only keys the pad is sending right now go to Pad_key; the same arrows from the keyboard
        // keep their usual meaning. What Pad_key does not use goes on to the tests below.
        if (settings && Gamepad_keys() && Gamepad_keys()->sending())
            if (settings->Pad_key(widget, key->key()))
                return true;
        if (key->key() == Qt::Key_F1 && settings) {
            // F1 (or a pad's Start) again: the window goes, as it came.
            settings->reject();
            return true;
        }
        if (key->key() == Qt::Key_F1) {
            // Over the window a menu was opened from: the menu goes, and would take it along.
            QWidget* over = window;
            // A submenu leads to its parent menu and that one to the window beneath, so the loop
            // goes on until it is past them all.
            while (qobject_cast<QMenu*>(over) && over->parentWidget())
                over = over->parentWidget()->window();
            Settings_open(over);
            return true;
        }
        // Only for a game window itself; a dialog or menu over it is a window of its own and keeps
        // its Escape. When the menu cannot open, false lets the key through to the game window.
        if (key->key() == Qt::Key_Escape)
            if (auto* game = qobject_cast<Form1*>(window))
                return Game_menu_open(*game) != nullptr;
        return false;
    }
};

} // namespace

// Connects both ways to the settings, the keys and the context menu's entry. It needs the
// QApplication to exist, since the filter is installed on it and owned by it; further calls do
// nothing.
void Settings_install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    new SettingsKeys(qApp);
    // The menu's entry ends in the same Settings_open as F1, so both share the rule of one window.
    ContextMenu::Settings_entry_set([](QWidget* window) { Settings_open(window); });
}

// SPDX-License-Identifier: MIT
#include "desktop/ContextMenu.h"

#include "desktop/FullscreenView.h"
#include "desktop/MenuEntries.h"
#include "desktop/Startup.h"
#include "desktop/WindowSettings.h"
#include "toolkit/App.h"
#include "toolkit/Language.h"
#include "toolkit/Scale.h"
#include "voice/Speech.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

namespace {

// The fullscreen of the game window that `window` is, or opened over.
FullscreenView* view_of(QWidget* window)
{
    // Climbs from a dialog to the window it was opened over. Only direct children are searched,
    // because a FullscreenView is made as a child of the very window it serves.
    for (QWidget* w = window; w; w = w->parentWidget())
        if (auto* view = w->findChild<FullscreenView*>(QString(), Qt::FindDirectChildrenOnly))
            return view;
    return nullptr;
}

std::function<void(QWidget*)>& settings_open()
{
    // Made on first use and empty until Settings_entry_set() fills it; while it is empty the menu
    // has no "Settings…" entry.
    static std::function<void(QWidget*)> open;
    return open;
}

} // namespace

void ContextMenu::Settings_entry_set(std::function<void(QWidget*)> open)
{
    settings_open() = std::move(open);
}

ContextMenu::ContextMenu(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

ContextMenu::~ContextMenu()
{
    // qApp is null once the application object is gone, which may happen before this object is
    // destroyed.
    if (qApp)
        qApp->removeEventFilter(this);
}

QMenu* ContextMenu::Menu_make(QWidget* window)
{
    // Built anew for each right click, so the check marks show the state of that moment.
    auto* menu = new QMenu(window);
    // Closing deletes the menu, and with it the action groups and the connections below, which all
    // hang on it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (auto* own = dynamic_cast<MenuEntries*>(window)) {
        own->Menu_entries_add(menu);
        menu->addSeparator();
    }
    // After the window's own, which stay first where the reader knows them.
    if (settings_open()) {
        // The window may be destroyed before the entry is triggered; the guarded pointer is then
        // null and nothing opens.
        QPointer<QWidget> over = window;
        QObject::connect(menu->addAction(Tr("Settings…") + QStringLiteral("\tF1")),
            &QAction::triggered, menu, [over] {
                if (over && settings_open())
                    settings_open()(over);
            });
    }
    Speech_menu_add(menu);
    menu->addSeparator();

    QPointer<FullscreenView> view = view_of(window);
    QAction* full = menu->addAction(Tr("Fullscreen") + QStringLiteral("\tF11"));
    full->setCheckable(true);
    full->setChecked(view && view->active());
    // Without a game window up the parent chain the entry still shows, greyed, so that its key can
    // be read.
    full->setEnabled(view != nullptr);
    QObject::connect(full, &QAction::triggered, menu, [view] {
        if (view)
            view->toggle();
    });

    // How fullscreen shows the game window; chosen anywhere, it holds for every game window.
    const FillMode mode = view ? view->mode() : Window_fill_mode_read();
    auto* modes = new QActionGroup(menu);
    for (const auto& [each, name] : {std::pair{FillMode::Fill, Tr("Fill the screen")},
             std::pair{FillMode::Whole, Tr("Whole pixels only")}}) {
        QAction* entry = menu->addAction(
            name + QLatin1Char('\t') + Tr("fullscreen") + u' ' + Fill_mode_text(each));
        entry->setCheckable(true);
        entry->setChecked(each == mode);
        entry->setActionGroup(modes);
        const FillMode chosen = each; // clang 14 cannot capture a structured binding
        QObject::connect(entry, &QAction::triggered, menu, [view, chosen] {
            // Stored even without a view, as a FullscreenView reads the mode when it is made; one
            // that exists already has to be told as well.
            Window_fill_mode_write(chosen);
            if (view)
                view->set_mode(chosen);
        });
    }

    menu->addSeparator();
    // The windows are made at their scale as the program starts; a new one holds from the
    // next start, and the entry says so.
    QStringList ignored;
    // The tick follows the stored scale, not the one the program runs at, so a choice made earlier
    // in this run stays marked.
    const int stored = Window_settings_read(&ignored).scale;
    auto* scales = new QActionGroup(menu);
    for (int scale = Scale_automatic; scale <= Scale_largest; ++scale) {
        const QString name
            = scale == Scale_automatic ? Tr("Automatic scale") : Tr("Scale %1×").arg(scale);
        QString hint = QStringLiteral("--scale %1").arg(Scale_text(scale));
        // Started at 2 with 3 stored since, the entry for 3 is ticked and reads "at the next
        // start" instead of its option. The automatic entry keeps its option, as its number is no
        // scale to compare with the running one.
        if (scale == stored && scale != Scale_automatic && scale != Startup_scale())
            hint = Tr("at the next start");
        // Marked where it does not fit: chosen here, it waits for a larger screen.
        if (!Startup_scale_fits(scale))
            hint += Tr(", too big for this screen");
        QAction* entry = menu->addAction(name + QLatin1Char('\t') + hint);
        entry->setCheckable(true);
        entry->setChecked(scale == stored);
        entry->setActionGroup(scales);
        // Only writes the setting; no window changes its size now.
        QObject::connect(entry, &QAction::triggered, menu, [scale] { Window_scale_write(scale); });
    }
    QAction* now = menu->addAction(Tr("Now at %1×").arg(Startup_scale()));
    // A line to read, not to choose: it gives the scale in use, which may differ from the ticked
    // one.
    now->setEnabled(false);
    return menu;
}

bool ContextMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ContextMenu)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // A right click inside an open menu must not open another menu over it.
    if (!widget || qobject_cast<QLineEdit*>(widget) || qobject_cast<QMenu*>(widget->window()))
        return false;
    const auto* e = static_cast<QContextMenuEvent*>(event);
    // The menu is made for the top-level window, so it is the same wherever in it the click falls.
    // popup() returns at once, which is why the menu lives on the heap and deletes itself.
    Menu_make(widget->window())->popup(e->globalPos());
    return true;
}

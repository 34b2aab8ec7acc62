// SPDX-License-Identifier: MIT
#include "comforts/KeepChapters.h"

#include "comforts/ReaderFlags.h"
#include "toolkit/Language.h"

#include <QMenu>

// Ties a checkable menu entry to a stored flag: the tick is read once, as the entry is made, and
// an empty `changed` is skipped, so callers may leave it out.
void Keep_chapters_entry_add(QMenu* menu, std::function<void()> changed)
{
    QAction* entry = menu->addAction(Tr(Reader_keep_chapters.caption));
    entry->setCheckable(true);
    entry->setChecked(Reader_flag_on(Reader_keep_chapters));
    QObject::connect(entry, &QAction::triggered, menu, [changed = std::move(changed)](bool on) {
        Reader_flag_write(Reader_keep_chapters, on);
        if (changed)
            changed();
    });
}

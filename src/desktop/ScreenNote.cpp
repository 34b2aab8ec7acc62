// SPDX-License-Identifier: MIT
#include "desktop/ScreenNote.h"

#include "toolkit/Controls.h"
#include "toolkit/Fonts.h"

#include <algorithm>

ScreenNote::ScreenNote(QWidget* window, Clock& clock, const QString& text, int ms)
    : QLabel(window)
    , timer_(clock, [this] { deleteLater(); })
{
    Label_place(this, QRect(8, 8, 0, 0),
        {.font = Font_make(Font_pgothic, 9.75), .text = Qt::white, .back = QColor(40, 40, 40)});
    setMargin(3);
    setText(text);
    // One line where the window has room, else wrapped at its width (the title is 300 wide).
    const int room = std::max(100, window->width() - 16);
    const int one_line = fontMetrics().horizontalAdvance(text) + 2 * margin() + 2;
    if (one_line > room) {
        setWordWrap(true);
        setFixedWidth(room);
        setFixedHeight(heightForWidth(room));
    } else {
        adjustSize();
    }
    show();
    raise();
    timer_.set_interval(ms);
    timer_.set_enabled(true);
}

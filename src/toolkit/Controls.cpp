// SPDX-License-Identifier: MIT
#include "toolkit/Controls.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// Sizes its label to the text the first time the label shows, then goes.
class Autosize final : public QObject {
public:
    // The label owns its filter, so a label that never shows takes the filter with it when it is
    // destroyed.
    Autosize(QLabel* label, int fit)
        : QObject(label)
        , label_(label)
        , fit_(fit)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == label_ && event->type() == QEvent::Show) {
            size();
            // Deletion is deferred because this object is still handling the event. Removing the
            // filter at once keeps a second Show before that deletion from sizing the label again.
            deleteLater();
            label_->removeEventFilter(this);
        }
        return false;
    }

private:
    void size()
    {
        label_->adjustSize();
        if (fit_ <= 0 || label_->width() <= fit_)
            return;
        QFont font = label_->font();
        const int natural = QFontMetrics(font).horizontalAdvance(label_->text());
        // Also keeps a zero width out of the division below, and a ratio of 100 or more from
        // widening the text.
        if (natural <= fit_)
            return;
        // Stretch is a percentage: text 250 px wide with a fit of 200 gets 80. At 500 px the
        // result of 40 is raised to 50, and the resize below then holds the label to the fit.
        font.setStretch(std::max(50, fit_ * 100 / natural));
        label_->setFont(font);
        label_->adjustSize();
        label_->resize(std::min(label_->width(), fit_), label_->height());
    }

    QLabel* label_;
    int fit_;
};

} // namespace

void Label_place(QLabel* label, const QRect& rect, const LabelLook& look)
{
    // Names and texts come from the data and the reader: shown as they stand, never as markup
    // (which could also make a label load files).
    label->setTextFormat(Qt::PlainText);
    label->setFont(look.font);
    label->setAlignment(look.align);
    label->setMargin(0);
    label->setIndent(0);
    label->setContentsMargins(0, 0, 0, 0);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, look.text);
    pal.setColor(QPalette::Window, look.back.alpha() == 0 ? Qt::transparent : look.back);
    label->setPalette(pal);
    label->setAutoFillBackground(look.back.alpha() != 0);
    if (look.border)
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    // A rectangle with only one side of zero counts as empty too, and its other side is then
    // ignored.
    if (rect.size().isEmpty()) {
        label->move(rect.topLeft());
        label->installEventFilter(new Autosize(label, look.fit));
    } else {
        label->setGeometry(rect);
    }
}

void Window_center(QWidget* window)
{
    const QWidget* parent = window->parentWidget();
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The difference of the two centres is the top left corner: 640x480 on a 1920x1080 screen at
    // the origin gives (959,539) - (319,239) = (640,300).
    const QPoint centred = available.center() - window->rect().center();
    window->move(std::max(centred.x(), available.left()), std::max(centred.y(), available.top()));
}

QColor Colorref(unsigned value)
{
    // Red is the lowest byte: 0x000080FF gives red 255, green 128, blue 0. The top byte is
    // dropped.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// SPDX-License-Identifier: MIT
#include "comforts/SavePanel.h"

#include "comforts/Resume.h"
#include "desktop/GamepadKeys.h"
#include "toolkit/Controls.h"
#include "toolkit/Fonts.h"
#include "toolkit/Language.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Shows pages of save slots as drawn cells and lets the reader save, load, delete or annotate one.
// page_show reads a whole page into shown_, and SlotGrid paints from that array alone, so painting
// never touches the store. Mouse and keys both end in select and choose, which work on selected_,
// an index within the page and not a slot number; slot_at turns it into the slot. A choice that
// succeeds closes the dialog with accept, leaving its result in done_slot, chosen or
// chosen_automatic, while a refused or failed one leaves the panel open.
constexpr int Columns = 4;
constexpr QSize Cell{150, 162};
constexpr QSize Thumb{144, 96};

} // namespace

// The twelve slots of a page, drawn, and the one chosen lit.
class SlotGrid final : public QWidget {
public:
    explicit SlotGrid(SavePanel* panel)
        : QWidget(panel)
        , panel_(panel)
    {
        setFocusPolicy(Qt::StrongFocus);
        // With twelve slots this is 4 * 150 + 3 * 4 = 612 wide and 3 * 162 + 8 = 494 high. It must
        // agree with cell_rect, which places the cells.
        setFixedSize(Columns * Cell.width() + (Columns - 1) * 4,
            (Slots_per_page / Columns) * Cell.height() + 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QFont text = Font_make(Font_pgothic, 9.75);
        const QFont bold = Font_make(Font_pgothic, 9.75, true);
        const QLocale locale = QLocale::system();
        for (int i = 0; i < Slots_per_page; ++i) {
            const QRect cell = cell_rect(i);
            const SavePanel::Shown& s = panel_->shown()[std::size_t(i)];
            if (s.unused)
                continue;
            const bool lit = i == panel_->selected();
            p.fillRect(cell, lit ? QColor(60, 70, 110) : QColor(32, 34, 48));
            if (lit && hasFocus())
                p.setPen(QColor(255, 214, 150));
            else
                p.setPen(QColor(90, 90, 110));
            // drawRect's outline reaches one pixel beyond the rectangle's width and height, so it
            // is shrunk by one to stay inside the cell.
            p.drawRect(cell.adjusted(0, 0, -1, -1));
            const QRect thumb(cell.topLeft() + QPoint(3, 3), Thumb);
            // A slot that cannot be loaded has its text lines greyed, whatever colour the calls
            // below pass.
            const bool grey = !s.refused.isEmpty() || s.read.kind == SlotRead::Damaged;
            int y = thumb.bottom() + 4;
            // Each call draws one elided line and moves y down by 15, so the order of the calls is
            // the order of the lines in the cell.
            const auto line = [&](const QString& t, const QFont& font, QColor color) {
                p.setFont(font);
                p.setPen(grey ? QColor(130, 130, 130) : color);
                const QRect r(cell.left() + 4, y, cell.width() - 8, 15);
                p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    QFontMetrics(font).elidedText(t, Qt::ElideRight, r.width()));
                y += 15;
            };
            if (s.automatic) {
                p.fillRect(thumb, QColor(20, 20, 28));
                p.setPen(QColor(200, 200, 210));
                p.setFont(bold);
                p.drawText(thumb, Qt::AlignCenter, Tr("Automatic"));
                line(Checkpoint_caption_shown(s.automatic->chapter), bold, Qt::white);
                line(Tr("where the game window closed"), text, QColor(236, 236, 236));
                line(Tr("line %1").arg(s.automatic->line), text, QColor(180, 180, 200));
                continue;
            }
            // This is a refusal with no checkpoint behind it, as when the automatic place cannot
            // be resumed. A slot that has a checkpoint but is refused goes on to the end, to show
            // its picture and caption too.
            if (!s.refused.isEmpty() && !s.read.point) {
                p.fillRect(thumb, QColor(20, 20, 28));
                line(s.refused, text, Qt::white);
                continue;
            }
            if (s.read.kind == SlotRead::Empty) {
                p.fillRect(thumb, QColor(20, 20, 28));
                p.setPen(QColor(120, 120, 130));
                p.setFont(text);
                p.drawText(thumb, Qt::AlignCenter, Tr("Empty"));
                continue;
            }
            if (s.read.kind == SlotRead::Damaged) {
                p.fillRect(thumb, QColor(60, 20, 20));
                p.setPen(QColor(255, 160, 160));
                p.setFont(bold);
                p.drawText(thumb, Qt::AlignCenter, Tr("Damaged"));
                line(s.read.problem, text, Qt::white);
                continue;
            }
            // Empty and damaged slots have left the loop by now, and the dereference relies on
            // every other kind of read having a point.
            const Checkpoint& c = *s.read.point;
            if (s.picture.isNull())
                p.fillRect(thumb, Qt::black);
            else
                p.drawImage(thumb, s.picture);
            // The veil goes over the picture after it is drawn, so a refused slot can still be
            // recognised.
            if (grey)
                p.fillRect(thumb, QColor(0, 0, 0, 150));
            line(Checkpoint_caption_shown(c.chapter), bold, Qt::white);
            line(c.speaker.isEmpty() ? c.first : c.speaker + QStringLiteral(": ") + c.first, text,
                QColor(236, 236, 236));
            line(locale.toString(c.date.toLocalTime(), QLocale::ShortFormat), text,
                QColor(180, 180, 200));
            // The refusal takes the place of the note, as both use the fourth line.
            if (!s.refused.isEmpty())
                line(s.refused, text, Qt::white);
            else
                line(c.note, text, QColor(255, 214, 150));
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (const int i = index_at(event->position().toPoint()); i >= 0)
            panel_->select(i);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (const int i = index_at(event->position().toPoint()); i >= 0) {
            panel_->select(i);
            panel_->choose();
        }
    }

private:
    QRect cell_rect(int i) const
    {
        // Cell 5 is in column 1 and row 1, so it starts at x = 154, y = 4 + 162 = 166. Taking 4
        // off the height leaves the gap between rows.
        return QRect(QPoint((i % Columns) * (Cell.width() + 4), 4 + (i / Columns) * Cell.height()),
            Cell - QSize(0, 4));
    }
    int index_at(QPoint at) const
    {
        // A point in a gap between cells belongs to none of them and gives -1, which the mouse
        // handlers ignore.
        for (int i = 0; i < Slots_per_page; ++i)
            if (cell_rect(i).contains(at))
                return i;
        return -1;
    }

    SavePanel* panel_;
};

// Builds the widgets, then fills the first page. `here` is the place a save would store; without
// it a panel in Save mode opens, but choose does nothing. The page is shown last because page_show
// and select use the title, note, status and grid.
SavePanel::SavePanel(PanelMode mode, std::optional<Checkpoint> here, QWidget* parent)
    : QDialog(parent)
    , note(new QLineEdit(this))
    , mode_(mode)
    , here_(std::move(here))
    , grid_(new SlotGrid(this))
    , title_(new QLabel(this))
    , status_(new QLabel(this))
{
    setWindowTitle(mode == PanelMode::Save ? Tr("Save") : Tr("Load"));
    setFixedSize(Size);
    Gamepad_b_closes(this);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(16, 18, 28));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    title_->setFont(Font_make(Font_pgothic, 12, true));
    status_->setFont(Font_make(Font_pgothic, 9.75));
    status_->setWordWrap(true);
    note->setMaxLength(Checkpoint::Note_limit);
    note->setPlaceholderText(Tr("Note (Tab to write, Enter to keep)"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 12, 18, 12);
    layout->addWidget(title_);
    layout->addWidget(grid_, 0, Qt::AlignHCenter);
    layout->addWidget(note);
    layout->addWidget(status_);
    connect(note, &QLineEdit::returnPressed, this, [this] {
        note_apply();
        grid_->setFocus();
    });
    // Overwriting and deleting both ask through this callable. Closing the box without choosing
    // Yes counts as a refusal.
    ask = [this](const QString& question) {
        return QMessageBox::question(this, windowTitle(), question) == QMessageBox::Yes;
    };
    if (parent)
        move(parent->window()->frameGeometry().center() - rect().center());
    // Loading opens on the slots most often loaded.
    page_show(first_page());
    grid_->setFocus();
}

SavePanel::~SavePanel() = default;

// Reads every cell of the page afresh, so it also serves to refresh the page after a deletion. A
// page out of range is brought to the nearest one there is.
void SavePanel::page_show(int page)
{
    page_ = std::clamp(page, first_page(), Slot_pages);
    for (int i = 0; i < Slots_per_page; ++i) {
        Shown& s = shown_[std::size_t(i)];
        // Resetting first drops the last page's picture, refusal and flags, which the early
        // continues below would otherwise leave in place.
        s = Shown{};
        if (page_ == 0 && i > 1) {
            s.unused = true;
            continue;
        }
        // The second cell of page 0 is no slot file: it stands for the stored resume place. With
        // neither a place nor a reason to show, it is left undrawn and cannot be selected.
        if (page_ == 0 && i == 1) {
            const ResumeOffer offer = Resume_offer();
            s.automatic = offer.point;
            s.refused = offer.note;
            s.unused = !offer.point && offer.note.isEmpty();
            continue;
        }
        s.read = Slot_read(slot_at(i));
        if (!s.read.point)
            continue;
        s.picture = QImage::fromData(s.read.point->picture, "PNG");
        // Saving replaces a slot whether or not its place can still be found, so the chapter file
        // is looked at only for loading.
        if (mode_ != PanelMode::Load)
            continue;
        // Each chapter file is read once while the panel is open, however many slots name it.
        const int chapter = s.read.point->chapter;
        // A failed read is kept as well, as an empty optional, so each slot of that chapter is
        // refused without another try at the file.
        auto found = chapters_.find(chapter);
        if (found == chapters_.end()) {
            QString problem;
            found = chapters_.emplace(chapter, Chapter_bytes(chapter, &problem)).first;
        }
        const std::optional<ChapterBytes>& file = found->second;
        const PlaceFound place = file
            ? Place_find(*s.read.point, file->bytes, file->digest, file->shown)
            : PlaceFound{0, {}, Tr("its chapter file cannot be read")};
        s.refused = place.problem;
    }
    const QString mode = mode_ == PanelMode::Save ? Tr("Save") : Tr("Load");
    title_->setText(page_ == 0 ? mode + Tr(" — the quick slot (F5, F9) and the automatic one")
                               : Tr("%1 — page %2 of %3").arg(mode).arg(page_).arg(Slot_pages));
    // The index is kept across pages: cell 7 stays cell 7 on the next page, but on page 0 it falls
    // back to 1 or 0.
    select(selected_);
}

// Any index may be passed, as it is clamped and then moved back past unused cells. On page 0 with
// no automatic place, 5 ends at 0, which is never unused.
void SavePanel::select(int index)
{
    selected_ = std::clamp(index, 0, Slots_per_page - 1);
    while (selected_ > 0 && shown_[std::size_t(selected_)].unused)
        --selected_;
    const Shown& s = shown_[std::size_t(selected_)];
    // Text typed but not yet kept is replaced by the stored note here. Escape in the note field
    // relies on that to undo the typing.
    note->setText(s.read.point ? s.read.point->note : QString());
    // The note can be edited only where something can hold it: a checkpoint already in the slot,
    // or one about to be saved.
    note->setEnabled(s.read.point || (mode_ == PanelMode::Save && here_));
    status_show();
    grid_->update();
}

void SavePanel::status_show()
{
    const Shown& s = shown_[std::size_t(selected_)];
    QString text = mode_ == PanelMode::Save
        ? Tr("Enter saves here · Delete deletes · Page Up/Down turn pages · Escape closes")
        : Tr("Enter loads · Delete deletes · Page Up/Down turn pages · Escape closes");
    if (s.read.kind == SlotRead::Damaged)
        text = s.read.problem + Tr(" — a copy is kept beside it as .bad");
    else if (!s.refused.isEmpty())
        text = Tr("Cannot load: %1").arg(s.refused);
    status_->setText(text);
}

// Rewrites the whole checkpoint with the new note, and does nothing when the text is unchanged.
// The copy in shown_ changes only after the write succeeds, so the cell keeps showing what is
// stored.
void SavePanel::note_apply()
{
    Shown& s = shown_[std::size_t(selected_)];
    if (!s.read.point || s.read.point->note == note->text())
        return;
    Checkpoint changed = *s.read.point;
    changed.note = note->text();
    if (Slot_write(slot_at(selected_), changed))
        s.read.point = changed;
    grid_->update();
}

void SavePanel::choose()
{
    const Shown& s = shown_[std::size_t(selected_)];
    const Slot slot = slot_at(selected_);
    if (mode_ == PanelMode::Load) {
        // The automatic place has no checkpoint to hand over, so only the flag is set; chosen and
        // done_slot are left alone.
        if (s.automatic) {
            chosen_automatic = true;
            accept();
            return;
        }
        if (!s.read.point || !s.refused.isEmpty())
            return;
        note_apply();
        // Taken after note_apply, so that the checkpoint carries a note just edited. If that write
        // failed, loading goes on with the old note.
        chosen = shown_[std::size_t(selected_)].read.point;
        done_slot = slot;
        accept();
        return;
    }
    if (!here_)
        return;
    // A damaged slot is asked about too, as only an empty one is overwritten without a question.
    if (s.read.kind != SlotRead::Empty && !ask(Tr("Overwrite %1?").arg(Slot_shown(slot))))
        return;
    Checkpoint point = *here_;
    point.note = note->text().left(Checkpoint::Note_limit);
    // When the write fails the panel stays open, and another slot can be tried.
    if (!Slot_write(slot, point))
        return;
    done_slot = slot;
    accept();
}

void SavePanel::remove()
{
    const Shown& s = shown_[std::size_t(selected_)];
    const Slot slot = slot_at(selected_);
    const QString shown = s.automatic ? Tr("the automatic slot") : Slot_shown(slot);
    // The emptiness test comes first, so that no question is asked about a slot with nothing in
    // it.
    if ((s.read.kind == SlotRead::Empty && !s.automatic) || !ask(Tr("Delete %1?").arg(shown)))
        return;
    if (s.automatic)
        Resume_clear();
    else
        Slot_delete(slot);
    page_show(page_);
}

void SavePanel::keyPressEvent(QKeyEvent* event)
{
    // Keys the line edit passes on must not reach the switch while a note is written: Down or Page
    // Down would change the selection and so replace the text.
    if (note->hasFocus() && event->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        // Left and Right run through the cells in order, so Left from 4 goes to 3, the end of the
        // row above. At either end select's clamp holds the selection.
        select(selected_ - 1);
        return;
    case Qt::Key_Right:
        select(selected_ + 1);
        return;
    case Qt::Key_Up:
        // Up and Down keep the column and stay put at the edge: Up from 2 stays at 2, and Down
        // from 9 stays at 9, as 13 is past the last cell.
        select(selected_ >= Columns ? selected_ - Columns : selected_);
        return;
    case Qt::Key_Down:
        select(selected_ + Columns < Slots_per_page ? selected_ + Columns : selected_);
        return;
    case Qt::Key_PageUp:
        // Turning pages wraps round in both directions between the first page of this mode and the
        // last.
        page_show(page_ == first_page() ? Slot_pages : page_ - 1);
        return;
    case Qt::Key_PageDown:
        page_show(page_ == Slot_pages ? first_page() : page_ + 1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose();
        return;
    case Qt::Key_Delete:
        remove();
        return;
    case Qt::Key_Escape:
        // The first Escape only leaves the note field; a second one, with the focus back on the
        // grid, closes the panel.
        if (note->hasFocus()) {
            select(selected_); // the note as it was
            grid_->setFocus();
            return;
        }
        reject();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

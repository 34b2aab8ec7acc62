// SPDX-License-Identifier: MIT
// The save and load panels: ten pages of twelve slots, each showing the stage at its place, the
// chapter's caption, the speaker and the first line of the message, the date and time in the
// desktop's format and the reader's note. Arrows move among the slots, Page Up and Page Down
// turn the pages, Enter saves or loads, Delete deletes, Escape closes; overwriting and deleting
// ask first. A slot that cannot load shows greyed with the reason, a damaged one says so.
#pragma once

#include "comforts/Checkpoint.h"
#include "comforts/ResumePoint.h"

#include <QDialog>

#include <array>
#include <functional>
#include <map>
#include <optional>

class QLabel;
class QLineEdit;
class SlotGrid;

enum class PanelMode { Save, Load };

class SavePanel final : public QDialog {
public:
    // Saving stores `here` (with the note typed); loading offers the slots that can load.
    SavePanel(PanelMode mode, std::optional<Checkpoint> here, QWidget* parent);
    ~SavePanel() override;

    static constexpr QSize Size{640, 600};

    // What the slots shown hold, and whether each can load (empty: it can).
    struct Shown {
        SlotRead read;
        QString refused;
        QImage picture;
        bool unused = false; // no slot at this place of the page
        std::optional<ResumePoint> automatic; // the place a window closed at
    };

    int page() const { return page_; }
    int selected() const { return selected_; }
    const std::array<Shown, Slots_per_page>& shown() const { return shown_; }
    // Shows `page` (1 to Slot_pages; loading, 0 too: the quick slot and the automatic one,
    // where a game window was closed), reading its slots.
    void page_show(int page);
    void select(int index);
    // Enter: saves into the slot chosen (asking first over one that holds something), or loads
    // it; Delete deletes it, asking first.
    void choose();
    void remove();
    // The slot saved into or chosen to load, once the panel has closed.
    std::optional<Slot> done_slot;
    std::optional<Checkpoint> chosen; // loading: what loads
    bool chosen_automatic = false; // loading: the place to resume
    QLineEdit* note;
    // Asks the reader `question` (overwriting, deleting); true for yes. Tests answer it.
    std::function<bool(const QString& question)> ask;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Slot slot_at(int index) const { return page_ == 0 ? Slot::quick() : Slot{page_, index + 1}; }
    int first_page() const { return mode_ == PanelMode::Load ? 0 : 1; }
    void note_apply();
    void status_show();

    PanelMode mode_;
    std::optional<Checkpoint> here_;
    int page_ = 1;
    int selected_ = 0;
    std::array<Shown, Slots_per_page> shown_;
    std::map<int, std::optional<ChapterBytes>> chapters_; // read once; nullopt: cannot be read
    SlotGrid* grid_;
    QLabel* title_;
    QLabel* status_;
};

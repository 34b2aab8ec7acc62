// SPDX-License-Identifier: MIT
#include "comforts/Saves.h"

#include "comforts/Backlog.h"
#include "comforts/Comforts.h"
#include "comforts/SavePanel.h"
#include "player/Form1.h"
#include "player/Runner.h"
#include "state/Module1.h"
#include "toolkit/Controls.h"
#include "toolkit/Files.h"
#include "toolkit/Fonts.h"
#include "toolkit/Language.h"
#include "toolkit/Report.h"
#include "toolkit/Surface.h"
#include "toolkit/Text.h"

#include <QBuffer>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

namespace {

// The picture a slot shows: the stage at a third of its size, which the panel draws as it is.
constexpr QSize Picture_size{200, 133};

// Draws the stage into exactly 200 by 133 pixels, whatever its own proportions, and encodes it in
// memory: the buffer writes straight into png, so the array returned holds the finished file.
QByteArray stage_png(const QImage& stage)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    stage.scaled(Picture_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .save(&buffer, "PNG");
    return png;
}

} // namespace

// Follows the reading through the window's signals, so that here() can tell at any moment which
// message waits and which version of the chapter it belongs to. The keys come in through the event
// filter, the menu entries through Menu_entries_join; both end in the same methods.
Saves::Saves(Form1& game)
    : game_(game)
    , note_(new QLabel(game.content))
    , note_timer_(game.services().clock, [this] { note_->hide(); })
{
    Label_place(note_, QRect(8, 8, 0, 0),
        {.font = Font_make(Font_pgothic, 9.75), .text = Qt::white, .back = QColor(40, 40, 40)});
    note_->setMargin(3);
    note_->hide();
    load = [this](const Checkpoint& point) { reopen(point); };
    game.installEventFilter(this);
    connect(&game, &Form1::Chapter_opened, this, &Saves::Chapter_opened);
    // A message that does not wait leaves line_ and message_ alone, so a save made then takes the
    // last waiting message of this chapter.
    connect(&game, &Form1::Message_begins, this, [this](int line, const MessageArg& m, bool w) {
        if (w) {
            line_ = line;
            message_ = m;
        }
    });
    // From here until another waiting message begins, here() refuses to save.
    connect(&game, &Form1::Chapter_ended, this, [this] { line_ = 0; });
    game.Menu_entries_join(
        MenuPlace::Reading, this, [this](QMenu* menu) { Menu_entries_add(menu); });
}

// Notes which version of which chapter is being read, then spends the place left by set_place(),
// if there is one.
void Saves::Chapter_opened(int, const QString& shown, const QByteArray& digest)
{
    shown_ = shown;
    digest_ = digest;
    // A line number means something only within its own file: the last chapter's line must not be
    // saved with this chapter's digest.
    line_ = 0;
    if (!place_)
        return;
    // The place is emptied before it is used, so it serves one opening. Otherwise the next chapter
    // would also run to this line, or report a change.
    const auto [line, wanted] = *std::exchange(place_, std::nullopt);
    // The line was worked out for the bytes with the wanted digest; in other bytes the same number
    // could be a different message.
    if (digest != wanted) {
        Report(Tr("%1: changed since the slot was chosen; it is read from its start").arg(shown));
        return;
    }
    game_.Run_to(line);
}

// Moves the reading with the place's replay flag and name in Game_state, and puts both old values
// back when Reopen_at fails, so a refused load leaves them as they were.
bool Saves::reopen_at(int chapter, int line, std::int16_t replay, const QString& name)
{
    // The name and the flag are the place's before its messages are drawn; the reader's options
    // stay as they are.
    const std::int16_t old_replay = Game_state.Replay_flag;
    const QString old_name = Game_state.Chara_nm;
    Game_state.Replay_flag = replay;
    Game_state.Chara_nm = name;
    if (game_.Reopen_at(chapter, line))
        return true;
    Game_state.Replay_flag = old_replay;
    Game_state.Chara_nm = old_name;
    return false;
}

// Checks the place first, announces the move, then moves. A place refused by the check is reported
// before moving is called; a move that fails afterwards is taken back with moving(false).
void Saves::reopen(const Checkpoint& point)
{
    const CheckpointOffer offer = Checkpoint_offer(point);
    if (offer.found.line == 0) {
        Report(offer.found.problem);
        return;
    }
    if (moving)
        moving(true);
    if (!reopen_at(point.chapter, offer.found.line, point.replay, point.name)) {
        if (moving)
            moving(false);
        Report(
            Tr("dat/n%1 cannot be read to line %2").arg(NN(point.chapter)).arg(offer.found.line));
        return;
    }
    // Said after the move has worked, so the note never speaks of a place the window did not
    // reach.
    if (!offer.found.note.isEmpty())
        note(offer.found.note);
}

// Does nothing by itself: the place waits for the next Chapter_opened, so it has to be set before
// the chapter opens.
void Saves::set_place(int line, const QByteArray& digest)
{
    place_.emplace(line, digest);
}

// Builds the checkpoint from the message last noted, the current Game_state and a fresh reading of
// the chapter file. On failure it returns before any of the checkpoint is filled in, with the
// reason in problem.
std::optional<Checkpoint> Saves::here(QString* problem) const
{
    if (line_ == 0) {
        *problem = Tr("Nothing to save yet");
        return std::nullopt;
    }
    QString why;
    // The file is read again and must still have the digest it had when the chapter opened,
    // because line_ counts lines of that version. With a changed file, the text kept around the
    // message would not be what the reader saw.
    const std::optional<ChapterBytes> file = Chapter_bytes(Game_state.Chapter_no, &why);
    if (!file || file->digest != digest_) {
        *problem = Tr("%1 changed while it was read: nothing saved").arg(shown_);
        return std::nullopt;
    }
    Checkpoint point;
    point.chapter = Game_state.Chapter_no;
    point.line = line_;
    point.replay = Game_state.Replay_flag;
    point.name = Game_state.Chara_nm;
    point.digest = digest_;
    // The lines around the message, to find it again in another version of the file.
    ChapterFile chapter;
    chapter.open_bytes(file->bytes);
    QStringList before;
    // Stops with the message as the next line to read: for line_ 10 the loop ends once
    // line_number() is 9, and the read after it gives the message itself.
    while (!chapter.at_end() && chapter.line_number() < line_ - 1) {
        before << chapter.read_line();
        // Drops the oldest line, so before ends with the line just above the message. Near the
        // start of the file it simply holds fewer.
        if (before.size() > Checkpoint::Around)
            before.removeFirst();
    }
    point.before = before;
    point.message = chapter.read_line();
    while (!chapter.at_end() && point.after.size() < Checkpoint::Around)
        point.after << chapter.read_line();
    // As the backlog keeps it: the hero's name put in, cut to what the box shows.
    BacklogHistory shown;
    // This history is made for the one message, so its last entry can only be that message. It may
    // stay empty, and speaker and first are then left unset; value(0) gives an empty string where
    // an entry has no lines.
    shown.Message_add(message_, Game_state.Chara_nm);
    if (!shown.empty()) {
        point.speaker = shown.entries().back().name;
        point.first = shown.entries().back().lines.value(0);
    }
    point.caption = Checkpoint_caption(point.chapter);
    point.date = QDateTime::currentDateTimeUtc();
    // Cuts the time to whole seconds: 12:34:56.789 becomes 12:34:56.
    point.date.setTime(
        QTime(point.date.time().hour(), point.date.time().minute(), point.date.time().second()));
    point.picture = stage_png(game_.stage.main->buffer().image);
    return point;
}

// Saves without a panel and without asking, replacing what the quick slot held.
void Saves::quick_save()
{
    QString problem;
    const std::optional<Checkpoint> point = here(&problem);
    if (!point) {
        note(problem);
        return;
    }
    Slot_read(Slot::quick()); // a damaged one is kept beside before it is replaced
    // A failure is reported once in a process; the note says it at every key.
    note(Slot_write(Slot::quick(), *point) ? Tr("Saved to the quick slot")
                                           : Tr("Not saved: the quick slot keeps what it held"));
}

// The folder is made only when there is a place to keep. The problem text is filled in but shown
// nowhere, which is what keeps this silent.
void Saves::keep_automatic()
{
    QString problem;
    if (const std::optional<Checkpoint> point = here(&problem);
        point && QDir().mkpath(Saves_folder()))
        File_write_atomic(Slot_path(Slot::automatic()), Checkpoint_bytes(*point), &problem);
}

// An empty slot and a place that cannot load are said in the brief note; a slot that holds
// something but gives no point is reported.
void Saves::quick_load()
{
    const SlotRead read = Slot_read(Slot::quick());
    if (read.kind == SlotRead::Empty) {
        note(Tr("No quick save yet"));
        return;
    }
    if (!read.point) {
        Report(read.problem);
        return;
    }
    // Asked here before load() so that a refusal appears as a note over the stage; reopen() asks
    // again for itself and would use Report.
    const CheckpointOffer offer = Checkpoint_offer(*read.point);
    if (offer.found.line == 0) {
        note(offer.found.problem);
        return;
    }
    load(*read.point);
}

// The place is taken before the panel opens, so what is stored is the moment the key was pressed.
// With nothing to save, the panel does not open at all.
void Saves::save_panel()
{
    QString problem;
    const std::optional<Checkpoint> point = here(&problem);
    if (!point) {
        note(problem);
        return;
    }
    std::optional<Slot> saved;
    {
        // As under the game's own dialogs: the reading waits, whatever drives it.
        game_.hold_reading();
        SavePanel panel(PanelMode::Save, point, &game_);
        panel.exec();
        // Copied out because the panel is destroyed at the end of this block, before the note is
        // shown.
        saved = panel.done_slot;
        game_.resume_reading();
    }
    if (saved)
        note(Tr("Saved to %1").arg(Slot_shown(*saved)));
}

// Takes the choice out of the panel and acts on it after the panel is gone and the reading has
// been released.
void Saves::load_panel()
{
    std::optional<Checkpoint> chosen;
    bool automatic = false;
    {
        game_.hold_reading();
        SavePanel panel(PanelMode::Load, std::nullopt, &game_);
        panel.exec();
        chosen = panel.chosen;
        automatic = panel.chosen_automatic;
        game_.resume_reading();
    }
    // The panel's exec() runs its own event loop, in which the game window may close; a closed
    // window must not be moved.
    if (game_.closed())
        return;
    if (chosen) {
        load(*chosen);
    } else if (automatic) {
        const ResumeOffer offer = Resume_offer();
        // The order of the tests matters: reopen_at runs only with a point to go to, and the note
        // follows only a move that worked.
        if (offer.point
            && reopen_at(
                offer.point->chapter, offer.point->line, offer.point->replay, offer.point->name)
            && !offer.found_again.isEmpty())
            note(offer.found_again);
    }
}

// Fits the label to the new text and lifts it above the stage; the timer's callback from the
// constructor hides it again after three seconds.
void Saves::note(const QString& text)
{
    note_->setText(text);
    note_->adjustSize();
    note_->show();
    note_->raise();
    note_timer_.set_interval(3000);
    note_timer_.set_enabled(true);
}

void Saves::Menu_entries_add(QMenu* menu)
{
    // The text after the tab is just shown in the menu's shortcut column; the key itself is
    // handled in eventFilter.
    const auto entry = [&](const QString& text, void (Saves::*act)()) {
        // Once the menu has closed, as the key would.
        connect(menu->addAction(text), &QAction::triggered, this,
            [this, act] { QMetaObject::invokeMethod(this, act, Qt::QueuedConnection); });
    };
    menu->addSeparator();
    entry(Tr("Save…") + QStringLiteral("\tF2"), &Saves::save_panel);
    entry(Tr("Load…") + QStringLiteral("\tF3"), &Saves::load_panel);
}

bool Saves::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &game_ || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift is not tested, so Shift+F5 saves as F5 does.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    void (Saves::*act)() = nullptr;
    switch (key->key()) {
    case Qt::Key_F2:
        act = &Saves::save_panel;
        break;
    case Qt::Key_F3:
        act = &Saves::load_panel;
        break;
    case Qt::Key_F5:
        act = &Saves::quick_save;
        break;
    case Qt::Key_F9:
        act = &Saves::quick_load;
        break;
    default:
        return false;
    }
    // A held key repeats; the repeats are swallowed without acting, so holding F5 saves once.
    if (!key->isAutoRepeat())
        (this->*act)();
    return true;
}

CheckpointOffer Checkpoint_offer(const Checkpoint& point)
{
    QString problem;
    const std::optional<ChapterBytes> file = Chapter_bytes(point.chapter, &problem);
    if (!file)
        return {{0, {}, problem}, {}};
    return {Place_find(point, file->bytes, file->digest, file->shown), file->digest};
}

// A refusal comes before Game_state is touched. The assignments follow Setting_load, so nothing it
// loads can replace them.
std::optional<CheckpointOffer> Checkpoint_prepare(const Checkpoint& point)
{
    const CheckpointOffer offer = Checkpoint_offer(point);
    if (offer.found.line == 0) {
        Report(offer.found.problem);
        return std::nullopt;
    }
    // The reader's options as they stand, the checkpoint's chapter, replay flag and name.
    Setting_load();
    Game_state.Chapter_no = point.chapter;
    Game_state.Replay_flag = point.replay;
    Game_state.Chara_nm = point.name;
    return offer;
}

bool Checkpoint_play(Services& services, QWidget* parent, const Checkpoint& point)
{
    const std::optional<CheckpointOffer> prepared = Checkpoint_prepare(point);
    if (!prepared)
        return false;
    const CheckpointOffer& offer = *prepared;
    // Declared before game and therefore destroyed after it, so it lasts as long as the window
    // does.
    const Progress_kept_high kept;
    Form1 game(services, parent);
    Comforts& comforts = Comforts_attach(game);
    // Set before exec(), so the place is waiting when the window's chapter opens.
    comforts.saves.set_place(offer.found.line, offer.digest);
    if (!offer.found.note.isEmpty())
        comforts.saves.note(offer.found.note);
    game.exec();
    return true;
}

// The panel is gone before a game window opens. The automatic place is looked at first; with
// nothing chosen the last test stops before the empty optional is read.
bool Load_panel_play(Services& services, QWidget* parent)
{
    std::optional<Checkpoint> chosen;
    bool automatic = false;
    {
        SavePanel panel(PanelMode::Load, std::nullopt, parent);
        panel.exec();
        chosen = panel.chosen;
        automatic = panel.chosen_automatic;
    }
    if (automatic)
        return Resume_play(services, parent);
    return chosen && Checkpoint_play(services, parent, *chosen);
}

// Given as context to both calls, the object guards them: once it is destroyed the connection ends
// and a queued call not yet run is dropped.
void Load_entry_add(QMenu* menu, QObject* context, std::function<void()> choose)
{
    QObject::connect(menu->addAction(Tr("Load…")), &QAction::triggered, context,
        [context, choose] { QMetaObject::invokeMethod(context, choose, Qt::QueuedConnection); });
}

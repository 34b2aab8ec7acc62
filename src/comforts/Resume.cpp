// SPDX-License-Identifier: MIT
#include "comforts/Resume.h"

#include "comforts/Checkpoint.h"
#include "comforts/Comforts.h"
#include "player/Form1.h"
#include "player/GameData.h"
#include "player/Runner.h"
#include "state/Module1.h"
#include "toolkit/ChapterFile.h"
#include "toolkit/Clock.h"
#include "toolkit/Files.h"
#include "toolkit/Language.h"
#include "toolkit/Text.h"

#include <QEvent>
#include <QMenu>

namespace {

// The stamp taken as a chapter opens and the one an offer is checked against both start from this
// lookup, so they speak of the same file.
Lookup chapter_lookup(int n)
{
    return File_lookup(QStringLiteral("dat"), QStringLiteral("n") + NN(n));
}

QString chapter_named(int chapter)
{
    if (chapter == 0)
        return Tr("the prologue");
    if (chapter == Epilogue)
        return Tr("the epilogue");
    return Tr("chapter %1").arg(chapter);
}

} // namespace

namespace {

// The place in a chapter file changed since: its message looked for again by the checkpoint kept
// with it, when there is one of that place.
ResumeOffer offer_found_again(const ResumePoint& point, const QString& cannot)
{
    const QString changed = cannot + Tr("changed since you left it");
    const SlotRead kept = Slot_read(Slot::automatic());
    // The automatic slot helps only if it was kept at this very chapter and line; otherwise its
    // checkpoint describes another place.
    if (!kept.point || kept.point->chapter != point.chapter || kept.point->line != point.line)
        return {std::nullopt, changed, {}};
    QString problem;
    const std::optional<ChapterBytes> file = Chapter_bytes(point.chapter, &problem);
    if (!file)
        return {std::nullopt, cannot + Tr("cannot be read"), {}};
    const PlaceFound found = Place_find(*kept.point, file->bytes, file->digest, file->shown);
    const Lookup lookup = chapter_lookup(point.chapter);
    const std::optional<FileStamp> stamp = File_stamp(lookup.path);
    if (found.line == 0 || !stamp)
        return {std::nullopt, changed, {}};
    ResumePoint moved = point;
    // Line and stamp move together: Chapter_opened() compares the stamp with the file again and
    // would refuse the point with its old one.
    moved.line = found.line;
    moved.stamp = *stamp;
    return {moved, {}, found.note};
}

} // namespace

QString Resume_caption(int chapter)
{
    return Tr("Resume %1 where you left it").arg(chapter_named(chapter));
}

// The clock of the last store starts at construction, so a message beginning sooner than
// Keep_every_ms after it is not stored by Message_begins().
Resume::Resume(Form1& game)
    : game_(game)
    , stored_at_(game.services().clock.now())
{
    game.installEventFilter(this);
    connect(&game, &Form1::Chapter_opened, this,
        [this](int chapter, const QString&, const QByteArray&) { Chapter_opened(chapter); });
    connect(&game, &Form1::Message_begins, this, [this](int line, const MessageArg&, bool waits) {
        // A resume runs to a waiting message, so one that does not wait leaves the last remembered
        // line as it is.
        if (waits && game_.pace() != Pace::Timeless)
            Message_begins(line);
    });
    connect(&game, &Form1::Chapter_ended, this, &Resume::Chapter_ended);
    connect(&game, &Form1::Window_closing, this, &Resume::Window_closing);
}

void Resume::Chapter_opened(int n)
{
    message_line_ = 0;
    const Lookup found = chapter_lookup(n);
    stamp_ = found.found() ? File_stamp(found.path) : std::nullopt;
    if (!point_)
        return;
    // Taken out at once, so the point serves one chapter only and the next one opened in this
    // window starts normally.
    const ResumePoint point = *std::exchange(point_, std::nullopt);
    // A file that is missing or has no stamp is unequal too, and ends up here.
    if (stamp_ != point.stamp) {
        // Changed between the menu and the reading: the place may be another now.
        Report(Tr("%1: changed since you left it; %2 is read from its start")
                   .arg(found.shown, chapter_named(n)));
        return;
    }
    if (!game_.Run_to(point.line)) {
        Resume_damaged(point, Tr("a waiting message of %1").arg(found.shown));
        Resume_clear();
    }
}

void Resume::Message_begins(int line)
{
    message_line_ = line;
    // When store() finds the place unchanged it leaves stored_at_ alone, so the next message tries
    // again without another wait.
    if (game_.services().clock.now() - stored_at_ >= Keep_every_ms)
        store(false);
}

void Resume::Chapter_ended()
{
    message_line_ = 0;
    // Forgotten because the file's place may be cleared below; store() would otherwise take the
    // same place, reached again, as already written.
    stored_.reset();
    const std::optional<ResumePoint> stored = Resume_read();
    // A place in another chapter is left alone.
    if (!stored || stored->chapter == Game_state.Chapter_no)
        Resume_clear(); // a damaged place goes too
}

void Resume::Window_closing()
{
    store(true);
}

void Resume::store(bool always)
{
    if (message_line_ == 0 || !stamp_)
        return;
    const ResumePoint place{
        Game_state.Chapter_no, message_line_, Game_state.Replay_flag, *stamp_, Game_state.Chara_nm};
    // `always` skips this comparison, so closing the window writes the place even if it equals the
    // last one stored.
    if (!always && stored_ && Resume_text(*stored_) == Resume_text(place))
        return;
    Resume_write(place);
    // `stored` is a callback, told after the write; `stored_` is the place last written.
    if (stored)
        stored();
    stored_ = place;
    stored_at_ = game_.services().clock.now();
}

bool Resume::eventFilter(QObject* watched, QEvent* event)
{
    // The reader turns to another window, or the window is hidden (minimized, a handheld put
    // to sleep): what follows may be a logout, a lost display or a flat battery.
    if (watched == &game_
        && (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide))
        store(false);
    // The events are only watched, and go on to the window.
    return false;
}

// Gives one of three results: a point to resume, a note saying why it cannot be, or nothing at all
// when no place is stored or the stored one turns out damaged.
ResumeOffer Resume_offer()
{
    const std::optional<ResumePoint> point = Resume_read();
    if (!point)
        return {};
    const Lookup found = chapter_lookup(point->chapter);
    const QString cannot
        = Tr("Cannot resume %1: %2 ").arg(chapter_named(point->chapter), found.shown);
    if (!found.found())
        return {std::nullopt, cannot + Tr("is missing"), {}};
    // A stamp that cannot be taken counts as a change as well.
    if (File_stamp(found.path) != point->stamp)
        return offer_found_again(*point, cannot);
    // Whether the place is a waiting message of the file is looked up once for a file of this
    // size and time: a menu opened again reads nothing, however long the chapter.
    static struct {
        QByteArray path;
        FileStamp stamp;
        int line = 0;
        bool waiting = false;
    } looked;
    if (looked.path != found.path || looked.stamp != point->stamp || looked.line != point->line) {
        ChapterFile file;
        // A failed open is not remembered in `looked`, so the next offer tries the file again.
        if (!file.open(found.path))
            return {std::nullopt, cannot + Tr("cannot be read"), {}};
        looked = {found.path, point->stamp, point->line, Waiting_message_at(file, point->line)};
    }
    if (!looked.waiting) {
        Resume_damaged(*point, Tr("a waiting message of %1").arg(found.shown));
        return {};
    }
    return {point, {}, {}};
}

void Resume_entry_add(QMenu* menu, QObject* context, std::function<void()> choose)
{
    const ResumeOffer offer = Resume_offer();
    if (offer.point) {
        QAction* entry = menu->addAction(Resume_caption(offer.point->chapter));
        // Once the menu has closed: the game window opens modally.
        QObject::connect(entry, &QAction::triggered, context, [context, choose] {
            QMetaObject::invokeMethod(context, choose, Qt::QueuedConnection);
        });
    } else if (!offer.note.isEmpty()) {
        // The reason stands in the menu as a disabled entry, where the choice would have been.
        menu->addAction(offer.note)->setEnabled(false);
    }
}

void Resume_prepare(const ResumePoint& point)
{
    // Loaded first, so that the point's own values stand over anything the load puts in the same
    // fields.
    Setting_load();
    Game_state.Chapter_no = point.chapter;
    Game_state.Replay_flag = point.replay;
    Game_state.Chara_nm = point.name;
}

bool Resume_play(Services& services, QWidget* parent)
{
    // Asked anew, since the file or the stored place may have changed after the menu was built.
    // False means that no window was opened.
    const ResumeOffer offer = Resume_offer();
    if (!offer.point)
        return false;
    Resume_prepare(*offer.point);
    Form1 game(services, parent);
    Comforts& comforts = Comforts_attach(game);
    // Must come before exec(): Chapter_opened() takes the point when the chapter opens, and
    // without it the chapter would play from its start.
    comforts.resume.set_point(*offer.point);
    if (!offer.found_again.isEmpty())
        comforts.saves.note(offer.found_again);
    game.exec();
    return true;
}

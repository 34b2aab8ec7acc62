// SPDX-License-Identifier: MIT
#include "player/Resume.h"

#include "player/Form1.h"
#include "player/GameData.h"
#include "state/Module1.h"
#include "toolkit/Files.h"
#include "toolkit/Text.h"

#include <QLabel>
#include <QMenu>

#include <vector>

namespace {

// Brings the reader back to the waiting message at which the game window was closed, by replaying
// the chapter's earlier lines without typing, sounds or waits. Window_closed stores the place,
// Resume_offer tests it against the chapter file, and Resume_play loads it into Game_state and
// gives it to the form. Chapter_opened uses it up: it compares the stamp again, has Rebuild_to
// restore the stage and the box, then runs the message's own line as normal play does. It needs
// file1_ open and standing at its start.
Lookup chapter_lookup(int n)
{
    return File_lookup(QStringLiteral("dat"), QStringLiteral("n") + NN(n));
}

QString chapter_named(int chapter)
{
    if (chapter == 0)
        return QStringLiteral("the prologue");
    if (chapter == Epilogue)
        return QStringLiteral("the epilogue");
    return QStringLiteral("chapter %1").arg(chapter);
}

// Whether line `target` of `file`, read from where it stands, is a message with a wait.
bool waiting_message_at(ChapterFile file, int target)
{
    while (!file.at_end() && file.line_number() < target - 1)
        file.read_line();
    return !file.at_end() && Line_parse(file.read_line()).op == Op::Message_wait;
}

} // namespace

QString Resume_caption(int chapter)
{
    return QStringLiteral("Resume %1 where you left it").arg(chapter_named(chapter));
}

bool Resume::Chapter_opened(int n)
{
    // Zero means there is no place to keep: Window_closed stores nothing while it stands.
    message_line_ = 0;
    const Lookup found = chapter_lookup(n);
    stamp_ = found.found() ? File_stamp(found.path) : std::nullopt;
    if (!point_)
        return false;
    // Taken out before any check, so a place is tried once, and chapters opened later start
    // normally even when this one is refused.
    const ResumePoint point = *std::exchange(point_, std::nullopt);
    Form1& f = form_;
    if (stamp_ != point.stamp) {
        // Changed between the menu and the reading: the place may be another now.
        Report(QStringLiteral("%1: changed since you left it; %2 is read from its start")
                   .arg(found.shown, chapter_named(n)));
        return false;
    }
    // False comes before file1_ has been read or the stage touched, so the chapter can still be
    // read from its start.
    if (!Rebuild_to(point.line)) {
        Resume_damaged(point, QStringLiteral("a waiting message of ") + found.shown);
        Resume_clear();
        return false;
    }
    if (f.closed_)
        return true;
    // The message it was at, read as Advance reads a line.
    const QString line = f.file1_.read_line();
    // Rebuild_to sets the same flag, so a chapter with bad bytes both before and at this line is
    // reported once.
    if (f.file1_.line_invalid() && !f.file_invalid_said_) {
        f.file_invalid_said_ = true;
        f.report_line(Invalid_bytes_problem, line);
    }
    f.Line_exec(line);
    return true;
}

void Resume::Chapter_finished()
{
    message_line_ = 0;
    const std::optional<ResumePoint> stored = Resume_read();
    // A place in another chapter stays: finishing chapter 2 does not lose one stored in chapter 4.
    if (!stored || stored->chapter == Game_state.Chapter_no)
        Resume_clear(); // a damaged place goes too
}

void Resume::Window_closed()
{
    if (!form_.file1_.is_open() || message_line_ == 0 || !stamp_)
        return;
    // The stamp is the one taken when the chapter was opened, so a file changed during play no
    // longer matches at the next offer.
    Resume_write({Game_state.Chapter_no, message_line_, Game_state.Replay_flag, *stamp_,
        Game_state.Chara_nm});
}

bool Resume::Rebuild_to(int target)
{
    Form1& f = form_;
    if (!waiting_message_at(f.file1_, target))
        return false;
    // The messages without wait since the reader last went on: Advance empties the box before
    // it reads on, so only these are in it when the message of the place begins.
    std::vector<MessageArg> in_box;
    // Leaves the target line unread, for Chapter_opened to run.
    while (f.file1_.line_number() < target - 1 && !f.closed_) {
        const QString text = f.file1_.read_line();
        if (f.file1_.line_invalid() && !f.file_invalid_said_) {
            f.file_invalid_said_ = true;
            f.report_line(Invalid_bytes_problem, text);
        }
        if (!f.file_lf_said_ && Lf_only(text)) {
            f.file_lf_said_ = true;
            Report(Lf_only_problem(f.file_shown_, text));
        }
        const ScriptLine line = Line_parse(text);
        switch (line.op) {
        case Op::Skip:
        case Op::Sound_sync:
        case Op::Sound_async:
        case Op::Name_entry: // the name is the place's
            break;
        case Op::Bad:
            f.report_line(line.problem, text);
            break;
        case Op::Wait:
        case Op::Message_wait:
            in_box.clear();
            break;
        case Op::Message:
            in_box.push_back(line.message);
            break;
        case Op::Back:
            f.report_line(f.stage.Back_show(line.number), text);
            break;
        case Op::Event:
            f.report_line(f.stage.Event_show(line.number), text);
            break;
        case Op::Chara:
            f.stage.Chara_put(line.column, line.number);
            break;
        case Op::Clear:
            f.stage.main->set_back_color(Qt::black);
            f.stage.main->clear();
            f.stage.main->refresh();
            in_box.clear();
            break;
        case Op::Chara_list:
            f.report_line(line.problem, text);
            for (const QString& problem : f.stage.Chara_load(line.ids))
                f.report_line(problem, text);
            break;
        case Op::Title_show:
            f.lbl_Chapter->setText(Game_state.Chapter_no == Epilogue
                    ? QStringLiteral("Epilogue")
                    : QStringLiteral("Chapter %1").arg(Game_state.Chapter_no));
            f.lbl_Chapter->show();
            break;
        case Op::Title_hide:
            f.lbl_Chapter->hide();
            break;
        }
    }
    // Drawn only now, since a later stop or clear could still have emptied the list. Message_draw
    // also records each message in the window, so a later redraw finds them.
    f.message.clear();
    for (const MessageArg& message : in_box)
        f.message.Message_draw(message);
    return true;
}

ResumeOffer Resume_offer()
{
    const std::optional<ResumePoint> point = Resume_read();
    if (!point)
        return {};
    const Lookup found = chapter_lookup(point->chapter);
    const QString cannot = QStringLiteral("Cannot resume %1: %2 ").arg(chapter_named(point->chapter), found.shown);
    if (!found.found())
        return {std::nullopt, cannot + QStringLiteral("is missing")};
    // Tested before the line is looked at: in a changed file the same line number may hold another
    // waiting message.
    if (File_stamp(found.path) != point->stamp)
        return {std::nullopt, cannot + QStringLiteral("changed since you left it")};
    ChapterFile file;
    if (!file.open(found.path))
        return {std::nullopt, cannot + QStringLiteral("cannot be read")};
    if (!waiting_message_at(file, point->line)) {
        Resume_damaged(*point, QStringLiteral("a waiting message of ") + found.shown);
        // Neither point nor note, so Resume_entry_add adds nothing to the menu.
        return {};
    }
    return {point, {}};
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
        // The reason stands in the menu as an entry that cannot be chosen.
        menu->addAction(offer.note)->setEnabled(false);
    }
}

void Resume_prepare(const ResumePoint& point)
{
    Setting_load();
    // Set after Setting_load, so the place's chapter, replay flag and name stand whatever the
    // settings brought.
    Game_state.Chapter_no = point.chapter;
    Game_state.Replay_flag = point.replay;
    Game_state.Chara_nm = point.name;
}

bool Resume_play(Services& services, QWidget* parent)
{
    // Asked anew, since the file may have changed while the menu was open.
    const ResumeOffer offer = Resume_offer();
    if (!offer.point)
        return false;
    Resume_prepare(*offer.point);
    Form1 game(services, parent);
    // Must come before exec, or Chapter_opened finds no place and the chapter starts at its top.
    game.resume.set_point(*offer.point);
    game.exec();
    return true;
}

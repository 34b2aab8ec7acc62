// SPDX-License-Identifier: MIT
#include "comforts/Resume.h"

#include "comforts/Comforts.h"
#include "player/Form1.h"
#include "player/GameData.h"
#include "state/Module1.h"
#include "toolkit/Files.h"
#include "toolkit/Text.h"

#include <QLabel>
#include <QMenu>

#include <vector>

namespace {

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

// Which picture commands among `lines`, the lines before the place, must run for the stage and
// its buffers to end as reading left them: most were drawn over before the place, and their
// pictures replaced. A story's every scene starts with a background, so only the last scene's
// lines are drawn.
std::vector<bool> Stage_lines_needed(const std::vector<ScriptLine>& lines)
{
    const auto n = std::ptrdiff_t(lines.size());
    // The last line that draws the whole stage anew: the visible stage owes nothing to the
    // lines before it.
    std::ptrdiff_t whole = -1;
    for (std::ptrdiff_t i = n - 1; i >= 0 && whole < 0; --i) {
        const Op op = lines[std::size_t(i)].op;
        if (op == Op::Back || op == Op::Event || op == Op::Clear)
            whole = i;
    }
    std::vector<bool> run(lines.size(), false);
    for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(whole, 0); i < n; ++i)
        run[std::size_t(i)] = true;
    // Before it, only what the buffers keep: the last background picture, the last event
    // picture and the last event line (the overlay flag), the last stage color, and for each
    // character holder the last list that filled it.
    bool back = false, event = false, event_line = false, color = false;
    bool any_list = false;
    std::ptrdiff_t listed = -1; // the holders that later lists fill: 0 to listed
    for (std::ptrdiff_t i = n - 1; i >= 0; --i) {
        const ScriptLine& line = lines[std::size_t(i)];
        const bool picture = line.number != 0;
        bool needed = false;
        if (line.op == Op::Back) {
            const bool colored = line.number == 0 || line.number == -1;
            needed = (!colored && !std::exchange(back, true))
                || (colored && !std::exchange(color, true));
        } else if (line.op == Op::Clear) {
            needed = !std::exchange(color, true);
        } else if (line.op == Op::Event) {
            needed = !std::exchange(event_line, true);
            if (picture)
                needed = !std::exchange(event, true) || needed;
        } else if (line.op == Op::Chara_list) {
            // The last list sets the count; an earlier one fills the holders past later ones.
            const auto top = std::ptrdiff_t(line.ids.size()) - 1;
            needed = !any_list || top > listed;
            any_list = true;
            listed = std::max(listed, top);
        }
        if (needed)
            run[std::size_t(i)] = true;
    }
    return run;
}

} // namespace

QString Resume_caption(int chapter)
{
    return QStringLiteral("Resume %1 where you left it").arg(chapter_named(chapter));
}

Resume::Resume(Form1& game)
    : game_(game)
{
    connect(&game, &Form1::Chapter_opened, this,
        [this](int chapter, const QString&, const QByteArray&) { Chapter_opened(chapter); });
    connect(&game, &Form1::Message_begins, this, [this](int line, const MessageArg&, bool waits) {
        if (waits)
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
    const ResumePoint point = *std::exchange(point_, std::nullopt);
    Form1& f = game_;
    if (stamp_ != point.stamp) {
        // Changed between the menu and the reading: the place may be another now.
        Report(QStringLiteral("%1: changed since you left it; %2 is read from its start")
                   .arg(found.shown, chapter_named(n)));
        return;
    }
    if (!Rebuild_to(point.line)) {
        Resume_damaged(point, QStringLiteral("a waiting message of ") + found.shown);
        Resume_clear();
        return;
    }
    if (f.closed_)
        return;
    // The message it was at, read as Advance reads a line.
    const QString line = f.file1_.read_line();
    if (f.file1_.line_invalid() && !f.file_invalid_said_) {
        f.file_invalid_said_ = true;
        f.report_line(Invalid_bytes_problem, line);
    }
    f.Line_exec(line);
}

void Resume::Chapter_ended()
{
    message_line_ = 0;
    const std::optional<ResumePoint> stored = Resume_read();
    if (!stored || stored->chapter == Game_state.Chapter_no)
        Resume_clear(); // a damaged place goes too
}

void Resume::Window_closing()
{
    if (message_line_ == 0 || !stamp_)
        return;
    Resume_write({Game_state.Chapter_no, message_line_, Game_state.Replay_flag, *stamp_,
        Game_state.Chara_nm});
}

bool Resume::Rebuild_to(int target)
{
    Form1& f = game_;
    std::vector<ScriptLine> lines;
    {
        ChapterFile file = f.file1_; // shares the text: reading it leaves file1_ where it is
        while (!file.at_end() && file.line_number() < target - 1)
            lines.push_back(Line_parse(file.read_line()));
        if (file.at_end() || Line_parse(file.read_line()).op != Op::Message_wait)
            return false;
    }
    const std::vector<bool> run = Stage_lines_needed(lines);
    // The messages without wait since the reader last went on: Advance empties the box before
    // it reads on, so only these are in it when the message of the place begins.
    std::vector<MessageArg> in_box;
    for (std::size_t i = 0; i < lines.size() && !f.closed_; ++i) {
        const QString text = f.file1_.read_line();
        if (f.file1_.line_invalid() && !f.file_invalid_said_) {
            f.file_invalid_said_ = true;
            f.report_line(Invalid_bytes_problem, text);
        }
        if (!f.file_lf_said_ && Lf_only(text)) {
            f.file_lf_said_ = true;
            Report(Lf_only_problem(f.file_shown_, text));
        }
        const ScriptLine& line = lines[i];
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
            if (run[i])
                f.report_line(f.stage.Back_show(line.number), text);
            break;
        case Op::Event:
            if (run[i])
                f.report_line(f.stage.Event_show(line.number), text);
            break;
        case Op::Chara:
            if (run[i])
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
            if (run[i])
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
    const QString cannot
        = QStringLiteral("Cannot resume %1: %2 ").arg(chapter_named(point->chapter), found.shown);
    if (!found.found())
        return {std::nullopt, cannot + QStringLiteral("is missing")};
    if (File_stamp(found.path) != point->stamp)
        return {std::nullopt, cannot + QStringLiteral("changed since you left it")};
    ChapterFile file;
    if (!file.open(found.path))
        return {std::nullopt, cannot + QStringLiteral("cannot be read")};
    if (!waiting_message_at(file, point->line)) {
        Resume_damaged(*point, QStringLiteral("a waiting message of ") + found.shown);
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
        menu->addAction(offer.note)->setEnabled(false);
    }
}

void Resume_prepare(const ResumePoint& point)
{
    Setting_load();
    Game_state.Chapter_no = point.chapter;
    Game_state.Replay_flag = point.replay;
    Game_state.Chara_nm = point.name;
}

bool Resume_play(Services& services, QWidget* parent)
{
    const ResumeOffer offer = Resume_offer();
    if (!offer.point)
        return false;
    Resume_prepare(*offer.point);
    Form1 game(services, parent);
    Comforts_attach(game).resume.set_point(*offer.point);
    game.exec();
    return true;
}

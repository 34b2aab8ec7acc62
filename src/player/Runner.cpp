// SPDX-License-Identifier: MIT
#include "player/Runner.h"

#include "player/GameData.h"
#include "player/MessageWindow.h"
#include "state/Module1.h"
#include "toolkit/ChapterFile.h"
#include "toolkit/Picture.h"
#include "toolkit/Surface.h"

#include <QLabel>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

// Commands 3 -1 and 0 clear the stage to a color; the others show a picture.
bool colored(int n)
{
    return n == 0 || n == -1;
}

// The start of `field` that the box draws: the hero's name stands for "＠", and past the 36th
// cell nothing is drawn. A line of the data may be as long as its chapter.
QString drawn_start(const QString& field)
{
    const qsizetype hero = Game_state.Chara_nm.size();
    qsizetype cells = 0, i = 0;
    for (; i < field.size() && cells <= Box_cells; ++i)
        cells += field[i] == QChar(Name_placeholder) ? hero : 1;
    return field.left(i);
}

} // namespace

TimelessRecord::TimelessRecord(Stage& stage, Reporter report)
    : stage_(stage)
    , report_(std::move(report))
{
    holder_id_.fill(-1);
}

void TimelessRecord::Back_show(int n, const LinePlace& at)
{
    if (colored(n))
        color_ = n == -1 ? QColor(Qt::black) : QColor(Qt::white);
    else
        back_ = Picked{n, at};
    whole_ = Op::Back;
    whole_number_ = n;
    puts_.clear();
}

void TimelessRecord::Event_show(int n, const LinePlace& at)
{
    overlay_ = n < 0 ? 1 : 0;
    if (n != 0)
        view_ = Picked{n, at};
    whole_ = Op::Event;
    whole_number_ = n;
    puts_.clear();
}

void TimelessRecord::Clear()
{
    color_ = QColor(Qt::black);
    whole_ = Op::Clear;
    whole_number_ = 0;
    puts_.clear();
    box_.clear();
}

void TimelessRecord::Chara_put(int code, int n)
{
    Put put{code, n, -1, -1, {}};
    if (n != 0) {
        const int slot = stage_.Chara_slot(std::abs(n));
        if (slot >= 0 && std::size_t(slot) < holder_id_.size()) {
            put.slot = slot;
            put.holder_id = holder_id_[std::size_t(slot)];
            if (put.holder_id >= 0)
                put.at = holder_at_[std::size_t(slot)];
        }
    }
    // The column is drawn anew from the background: what an earlier character drew inside it
    // is gone.
    std::erase_if(puts_, [code](const Put& p) { return p.code == code && p.n >= 0; });
    puts_.push_back(put);
    if (puts_.size() > Puts_kept)
        stage_draw();
}

void TimelessRecord::Chara_load(const std::vector<std::int16_t>& ids, const LinePlace& at)
{
    const std::size_t count = std::min(ids.size(), Game_state.Chara_tbl.size());
    Game_state.Chara_cnt = std::int16_t(int(count) - 1);
    for (std::size_t i = 0; i < count; ++i) {
        Game_state.Chara_tbl[i] = ids[i];
        holder_id_[i] = ids[i];
        holder_at_[i] = at;
    }
    listed_top_ = std::max(listed_top_, int(count) - 1);
}

void TimelessRecord::Title_show(const QString& text)
{
    title_text_ = text;
    title_shown_ = true;
}

void TimelessRecord::Title_hide()
{
    title_shown_ = false;
}

void TimelessRecord::Message_draw(const MessageArg& message)
{
    // Of a hostile line only what draws is kept; the name label and the speaker marker show
    // the message at the place, over these.
    MessageArg drawn{message.column, message.name.left(64), {}};
    for (qsizetype i = 0; i < message.lines.size() && i * Box_line_step < Box_clip_bottom; ++i)
        drawn.lines << drawn_start(message.lines[i]);
    box_.push_back(std::move(drawn));
    if (box_.size() > Box_kept)
        box_.pop_front();
}

void TimelessRecord::stage_draw()
{
    std::vector<std::pair<LinePlace, QString>> problems;
    const auto note = [&](const LinePlace& at, const QString& problem) {
        if (!problem.isEmpty())
            problems.emplace_back(at, problem);
    };
    // What the characters put were drawn from, where the holder is loaded anew below.
    std::vector<Picture> drawn(puts_.size());
    for (std::size_t i = 0; i < puts_.size(); ++i)
        if (puts_[i].slot >= 0 && puts_[i].holder_id < 0)
            drawn[i] = stage_.chara_picture[std::size_t(puts_[i].slot)];

    // The buffers as the last lines that loaded them left them, then the stage as the last
    // line that drew it whole drew it.
    if (back_)
        note(back_->at, stage_.Back_load(back_->n));
    if (view_)
        note(view_->at, stage_.Event_load(view_->n));
    for (int slot = 0; slot <= listed_top_; ++slot)
        note(holder_at_[std::size_t(slot)],
            stage_.Chara_hold(std::size_t(slot), holder_id_[std::size_t(slot)]));
    if (overlay_)
        stage_.Event_overlay = *overlay_;
    if (color_)
        stage_.main->set_back_color(*color_);
    if (whole_ == Op::Clear || (whole_ == Op::Back && colored(whole_number_))) {
        stage_.main->clear();
        stage_.main->refresh();
    } else if (whole_ == Op::Back) {
        stage_.Back_draw();
    } else if (whole_ == Op::Event) {
        stage_.Event_draw(whole_number_);
    }
    // An event loaded for its report and covered since is let go, as reading lets it go once
    // drawn.
    if (view_ && !(whole_ == Op::Event && whole_number_ != 0))
        stage_.Event_release();
    // Pictures of holders that later lists refilled, loaded once each as their list loaded them.
    std::map<std::int16_t, Picture> refilled;
    for (std::size_t i = 0; i < puts_.size(); ++i) {
        const Put& put = puts_[i];
        Picture picture;
        if (put.slot >= 0) {
            if (put.holder_id < 0)
                picture = drawn[i];
            else if (put.holder_id == holder_id_[std::size_t(put.slot)])
                picture = stage_.chara_picture[std::size_t(put.slot)];
            else if (const auto kept = refilled.find(put.holder_id); kept != refilled.end())
                picture = kept->second;
            else { // a later list put another character in that holder
                QString problem;
                picture = stage_.Picture_beside(Chara_file(put.holder_id), &problem);
                note(put.at, problem);
                refilled.emplace(put.holder_id, picture);
            }
        }
        stage_.Chara_draw(put.code, put.n < 0, picture);
    }

    std::stable_sort(problems.begin(), problems.end(),
        [](const auto& a, const auto& b) { return a.first.number < b.first.number; });
    for (const auto& [at, problem] : problems)
        report_(problem, at);

    back_.reset();
    view_.reset();
    overlay_.reset();
    color_.reset();
    whole_ = Op::Skip;
    puts_.clear();
    listed_top_ = -1;
}

void TimelessRecord::draw(MessageWindow& message, QLabel* title)
{
    stage_draw();
    if (title_text_)
        title->setText(*title_text_);
    if (title_shown_)
        title->setVisible(*title_shown_);
    message.clear();
    for (const MessageArg& m : box_)
        message.Message_draw(m);
    box_.clear();
}

bool Waiting_message_at(ChapterFile file, int target)
{
    if (target <= file.line_number())
        return false; // read already: no place ahead
    while (!file.at_end() && file.line_number() < target - 1)
        file.skip_line();
    return !file.at_end() && Line_parse(file.read_line()).op == Op::Message_wait;
}

// SPDX-License-Identifier: MIT
#include "player/Stage.h"

#include "draw/DrawEffect.h"
#include "state/Module1.h"
#include "toolkit/PictureCache.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr QSize Stage_size(Stage_width, Stage_height);

// A pixel copy of w x h from (sx, sy) of `from` to (dx, dy) of `to`, clipped to both: copies
// into `main` lose what falls under its border.
void copy(QImage& to, int dx, int dy, const QImage& from, int sx, int sy, int w, int h)
{
    if (sx < 0) {
        dx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        dy -= sy;
        h += sy;
        sy = 0;
    }
    if (dx < 0) {
        sx -= dx;
        w += dx;
        dx = 0;
    }
    if (dy < 0) {
        sy -= dy;
        h += dy;
        dy = 0;
    }
    w = std::min({w, from.width() - sx, to.width() - dx});
    h = std::min({h, from.height() - sy, to.height() - dy});
    if (w <= 0 || h <= 0)
        return;
    if (to.format() != from.format()) {
        QPainter painter(&to);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(dx, dy), from, QRect(sx, sy, w, h));
        return;
    }
    const int bytes = from.depth() / 8;
    for (int row = 0; row < h; ++row)
        std::memcpy(to.scanLine(dy + row) + dx * bytes, from.constScanLine(sy + row) + sx * bytes,
            std::size_t(w) * std::size_t(bytes));
}

// The whole stage, (0, 0) to (0, 0).
void copy(QImage& to, const QImage& from)
{
    copy(to, 0, 0, from, 0, 0, Stage_size.width(), Stage_size.height());
}

} // namespace

Stage::CacheTrim::~CacheTrim()
{
    Picture_cache_trim();
}

Stage::Stage(QWidget* form)
    : main(new Surface(form, Stage_size + QSize(4, 0), Qt::black, 2))
    // Made when first drawn in or copied from: a background or an event that fills the stage
    // takes the picture's own pixels, and the game window opens a millisecond and a half sooner.
    , back(Buffer::Later(Stage_size, Qt::black))
    , view(Buffer::Later(Stage_size, Qt::white))
{
    main->move(0, 0);
    holders_reset();
}

void Stage::holders_reset()
{
    // The holders are white until a picture is loaded into one, and made only then: the stage
    // draws characters from their pictures, and a picture that fills its holder is shared with
    // it.
    for (Buffer& b : chara)
        b = Buffer::Later(QSize(Column_width, Stage_height), Qt::white);
}

void Stage::reset()
{
    main->set_back_color(Qt::black);
    main->clear();
    main->refresh();
    back = Buffer::Later(Stage_size, Qt::black);
    view = Buffer::Later(Stage_size, Qt::white);
    holders_reset();
    view_picture = Picture();
    chara_picture.fill(Picture());
    Event_overlay = 0;
    warm_.clear();
    Picture_cache_trim(); // what the stage held may be only the cache's now
}

Stage::Kept Stage::keep() const
{
    return {main->buffer(), back, view, chara, view_picture, chara_picture, Event_overlay};
}

void Stage::restore(const Kept& kept)
{
    main->buffer() = kept.main;
    main->refresh();
    back = kept.back;
    view = kept.view;
    chara = kept.chara;
    view_picture = kept.view_picture;
    chara_picture = kept.chara_picture;
    Event_overlay = kept.Event_overlay;
}

Picture Stage::load(Buffer& buffer, const QString& name, QString* problem, const Picture* kept)
{
    // Decoded ahead for the opening: that one is on its way; a picture the opening did not name
    // means the opening is over, and the cache may let the rest go.
    const auto warm = std::find_if(
        warm_.begin(), warm_.end(), [&name](const auto& w) { return w.first == name; });
    if (warm != warm_.end())
        warm_.erase(warm);
    else
        warm_.clear();
    Picture picture = Picture_load(name, problem);
    if (kept)
        picture = budgeted(std::move(picture), name, *kept, problem);
    Picture_show(buffer, picture);
    return picture;
}

Picture Stage::Picture_beside(const QString& name, QString* problem) const
{
    return budgeted(Picture_load(name, problem), name, Picture(), problem);
}

Picture Stage::budgeted(
    Picture picture, const QString& name, const Picture& kept, QString* problem) const
{
    if (picture.empty())
        return picture;
    qint64 held = view_picture.image.sizeInBytes() - kept.image.sizeInBytes();
    for (const Picture& c : chara_picture)
        held += c.image.sizeInBytes();
    if (held + picture.image.sizeInBytes() <= picture_budget)
        return picture;
    *problem = QStringLiteral("img/%1: not kept: %2 × %3 pixels would take the pictures "
                              "shown past %4 MB")
                   .arg(name)
                   .arg(picture.size().width())
                   .arg(picture.size().height())
                   .arg(picture_budget >> 20);
    return Picture();
}

Picture Stage::load_in(Buffer& buffer, const QString& name, QString* problem, Picture* kept)
{
    // A picture the buffer shares goes before the new one is loaded: the cache still has it for
    // the same picture again, and for another it can let the oldest of what nothing shows go
    // before decoding, so that three pictures are never held for two. An image of the buffer's
    // own (an icon drawn on white) is kept, to be drawn in again.
    if (!buffer.image.isDetached())
        buffer = Buffer::Later(buffer.size(), buffer.back);
    if (kept)
        *kept = Picture();
    Picture picture = load(buffer, name, problem, kept);
    if (kept)
        *kept = picture;
    // What the buffer and `kept` held before may be only the cache's now: within its room for
    // pictures nothing shows, or gone at once.
    Picture_cache_trim();
    return picture;
}

void Stage::Pictures_warm(const QStringList& names)
{
    for (const QString& name : names) {
        Picture picture = Picture_load(name, nullptr);
        if (!picture.empty())
            warm_.emplace_back(name, std::move(picture));
    }
}

QString Stage::Back_show(int n)
{
    if (n == -1 || n == 0) {
        main->set_back_color(n == -1 ? Qt::black : Qt::white);
        main->clear();
        main->refresh();
        return {};
    }
    const QString problem = Back_load(n);
    Back_draw();
    return problem;
}

QString Stage::Back_load(int n)
{
    QString problem;
    load_in(back, Back_file(n), &problem, nullptr);
    return problem;
}

void Stage::Back_draw()
{
    copy(main->image(), back.made());
    main->refresh();
}

QString Stage::Event_show(int n)
{
    const QString problem = Event_load(n);
    Event_draw(n);
    return problem;
}

QString Stage::Event_load(int n)
{
    Event_overlay = n < 0 ? 1 : 0;
    QString problem;
    if (n != 0)
        load_in(view, Event_file(std::abs(n)), &problem, &view_picture);
    return problem;
}

void Stage::Event_draw(int n)
{
    if (n == 0) {
        copy(main->image(), back.made());
    } else if (Event_overlay == 0) {
        copy(main->image(), view.made());
    } else {
        copy(main->image(), back.made());
        Draw_transparent(main->image(), 0, 0, Stage_width, Stage_height, view_picture);
    }
    if (n != 0)
        Event_release();
    main->refresh();
}

void Stage::Event_release()
{
    view = Buffer::Later(Stage_size, Qt::white);
    view_picture = Picture();
    Picture_cache_trim();
}

void Stage::Chara_put(int code, int n)
{
    const bool mirrored = n < 0;
    if (mirrored)
        n = -n;
    const int slot = n > 0 ? Chara_slot(n) : -1;
    Chara_draw(code, mirrored,
        slot >= 0 && std::size_t(slot) < chara_picture.size() ? chara_picture[std::size_t(slot)]
                                                              : Picture());
}

void Stage::Chara_draw(int code, bool mirrored, const Picture& picture)
{
    const int x = (code - 5) * Column_width;
    copy(main->image(), x, 0, back.made(), x, 0, Column_width, Stage_height);
    if (!picture.empty())
        Draw_transparent(
            main->image(), x, 0, mirrored ? -Column_width : Column_width, Stage_height, picture);
    main->refresh();
}

QStringList Stage::Chara_load(const std::vector<std::int16_t>& ids)
{
    const std::size_t count = std::min(ids.size(), Game_state.Chara_tbl.size());
    Game_state.Chara_cnt = std::int16_t(int(count) - 1);
    QStringList problems;
    for (std::size_t i = 0; i < count; ++i) {
        Game_state.Chara_tbl[i] = ids[i];
        const QString problem = Chara_hold(i, ids[i]);
        if (!problem.isEmpty())
            problems << problem;
    }
    return problems;
}

QString Stage::Chara_hold(std::size_t slot, std::int16_t id)
{
    QString problem;
    load_in(chara[slot], Chara_file(id), &problem, &chara_picture[slot]);
    return problem;
}

int Stage::Chara_slot(int id) const
{
    for (int i = 0; i <= Game_state.Chara_cnt; ++i)
        if (Game_state.Chara_tbl[std::size_t(i)] == id)
            return i;
    return Game_state.Chara_cnt + 1;
}

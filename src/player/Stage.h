// SPDX-License-Identifier: MIT
// The 600 x 400 stage of the game window: the visible picture box `main` and its hidden
// buffers. Every picture command edits the current image through the buffers and copies the
// result to `main`; nothing is redrawn from a scene description. The original composed in a
// hidden buffer of its own, as drawing on the visible box would have flickered; `main` draws from
// an off-screen image that shows only at its refresh, so the composing goes straight into that
// image, with the same pixels and without a fourth 600 x 400 image.
#pragma once

#include "player/GameData.h"
#include "toolkit/Picture.h"
#include "toolkit/Surface.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class Stage {
public:
    explicit Stage(QWidget* form);

private:
    // Declared first, so gone last: once the stage has let its pictures go with the window, the
    // cache keeps of them only its room for pictures nothing shows.
    struct CacheTrim {
        ~CacheTrim();
    } cache_trim_;

public:
    // Back to how a new game window has it: black, every buffer as made, no picture kept.
    void reset();

    // The holders chara(0) to chara(22): the longest list, the one after it that a character
    // missing from the list shows, and one more, as the original's window had.
    static constexpr std::size_t Chara_holders = 23;

    // All the stage holds, the visible image included, to be put back as it was. The images
    // are shared until either side draws, so keeping costs little.
    struct Kept {
        Buffer main;
        Buffer back, view;
        std::array<Buffer, Chara_holders> chara;
        Picture view_picture;
        std::array<Picture, Chara_holders> chara_picture;
        std::int16_t Event_overlay = 0;
    };
    Kept keep() const;
    void restore(const Kept& kept);

    Surface* main; // the visible stage, with its border
    Buffer back; // the current background; black at load, made when first used
    Buffer view; // the event picture while it is drawn; white at load, made when first used
    std::array<Buffer, Chara_holders>
        chara; // the pictures of the character list, slot i in chara[i]
    // The pictures the buffers were last loaded with: an overlay event and the characters are
    // drawn from the picture itself, not from its buffer. The event's is let go once drawn.
    Picture view_picture;
    std::array<Picture, Chara_holders> chara_picture;
    std::int16_t Event_overlay = 0; // 1 while the last event picture was asked for as an overlay

    // What the pictures kept above may cost together, in bytes of decoded pixels: a picture
    // that would pass it is refused and reported, as one that does not load. Twenty-three
    // characters of 4096 x 4096 would otherwise hold a gigabyte and a half.
    static constexpr qint64 Picture_budget_default = qint64(256) << 20;
    qint64 picture_budget = Picture_budget_default;

    // The commands that load pictures return what went wrong ("img/back05: file not found"),
    // for the caller to report with the line; a picture that does not load shows as empty.

    // Command 3: -1 clears the stage to black, 0 to white, n > 0 shows background n.
    QString Back_show(int n);
    // Command 4: event picture n, opaque, or over the background when n < 0; 0 brings the
    // background back.
    QString Event_show(int n);
    // The two halves of commands 3 and 4, for a stage drawn once from what many lines left:
    // the buffers loaded as the command loads them (n a picture), and the stage drawn from them.
    QString Back_load(int n);
    void Back_draw();
    QString Event_load(int n);
    void Event_draw(int n);
    // Nothing reads an event picture again once it is drawn: the next event loads its own, and
    // the background comes back from `back`. Event_draw lets it go (960 KB) back to the picture
    // cache, which keeps it while it has room for pictures nothing shows.
    void Event_release();
    // Commands 5 to 7: rebuilds one column from the background and puts character n in it,
    // mirrored when n < 0; 0 leaves the column empty.
    void Chara_put(int code, int n);
    // The same with the picture chosen: an empty one leaves the column empty.
    void Chara_draw(int code, bool mirrored, const Picture& picture);
    // Command B: the ids, already positive, become the character list and their pictures are
    // loaded into the first holders.
    QStringList Chara_load(const std::vector<std::int16_t>& ids);
    // Loads the picture of character `id` into holder `slot`, as a list naming it there does;
    // what went wrong, if anything.
    QString Chara_hold(std::size_t slot, std::int16_t id);
    // The holder of character `id`: its place in the list, or the one after the list.
    int Chara_slot(int id) const;
    // Picture img/`name` as a holder would load it, held for a moment beside those the stage
    // keeps: refused, and `problem` set, where the budget would refuse it.
    Picture Picture_beside(const QString& name, QString* problem) const;

    // Decodes the pictures img/`names` (the picture cache keeps them) and holds each until a
    // picture command loads it, as the stage would once it shows it: the cache keeps little of
    // what nothing shows. A command that loads another lets them all go. A picture that does
    // not load is left for its command to report.
    void Pictures_warm(const QStringList& names);

private:
    void holders_reset();
    // Loads img/`name` into `buffer` in place of `kept`, the picture kept for it (null for the
    // background, which keeps none); a bad file, or one past the budget, leaves the buffer
    // empty and sets `problem`.
    Picture load(Buffer& buffer, const QString& name, QString* problem, const Picture* kept);
    // `picture`, or none and `problem` set when it and the pictures kept, `kept` aside, would
    // pass the budget.
    Picture budgeted(
        Picture picture, const QString& name, const Picture& kept, QString* problem) const;
    // The same, the picture kept in `kept` (when given), and what they held before let go.
    Picture load_in(Buffer& buffer, const QString& name, QString* problem, Picture* kept);

    std::vector<std::pair<QString, Picture>> warm_; // decoded ahead, by name, until loaded
};

// SPDX-License-Identifier: MIT
// A checkpoint: a place of the reading the reader chose to keep, in a file of its own under
// $XDG_DATA_HOME/nemori/saves/, one per slot (ten pages of twelve, and the quick slot). It holds
// what the stage rebuild needs (the chapter, the line of the waiting message, the replay flag,
// the hero's name), what tells the chapter file's version (its digest) and what finds the
// message again in another version (its text and the lines around it), and what the panels
// show of it: the speaker, the caption, the date, the reader's note and a picture of the stage.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

struct Checkpoint {
    static constexpr int Note_limit = 100; // characters
    static constexpr int Around = 2; // lines kept on each side of the message

    std::int16_t chapter = 0; // 0 to Epilogue
    int line = 0; // from 1: a waiting message of the chapter file
    std::int16_t replay = 0; // Replay_flag
    QString name; // Chara_nm, as it was in the game window
    QByteArray digest; // of the chapter file (ChapterFile::Digest)
    QString message; // the message's line as the file holds it
    QStringList before, after; // up to Around lines on either side of it, nearest last / first
    QString speaker; // as the box showed it
    QString first; // the message's first line, as the box showed it
    QString caption; // "Chapter 2"
    QDateTime date; // UTC, to the second
    QString note; // the reader's, at most Note_limit characters
    QByteArray picture; // the stage, PNG

    bool operator==(const Checkpoint&) const = default;
};

// The caption a checkpoint of `chapter` is shown with: "Prologue", "Chapter 3", "Epilogue".
QString Checkpoint_caption(int chapter);
// The same in the program's language, as the save panel shows it: the slot's file keeps the
// English, whatever the language it was saved in.
QString Checkpoint_caption_shown(int chapter);

// The file's bytes, and back. Parse is safe on any bytes: nullopt, with `problem` set, for
// anything the program never writes.
QByteArray Checkpoint_bytes(const Checkpoint& point);
std::optional<Checkpoint> Checkpoint_parse(const QByteArray& bytes, QString* problem);

// ---- Slots ----------------------------------------------------------------------------------

inline constexpr int Slot_pages = 10;
inline constexpr int Slots_per_page = 12;
// A slot: a page from 1 to Slot_pages and a place from 1 to Slots_per_page, or the quick slot.
struct Slot {
    int page = 0; // 0: the quick slot
    int place = 0;
    static Slot quick() { return {}; }
    // The resume place's own: what finds its message again when its chapter changed.
    static Slot automatic() { return {-1, 0}; }
    bool is_quick() const { return page == 0; }
    bool is_automatic() const { return page == -1; }
    bool operator==(const Slot&) const = default;
};

// $XDG_DATA_HOME/nemori/saves (~/.local/share when XDG_DATA_HOME is unset).
QString Saves_folder();
// The slot's file: "saves/slot-03-12", "saves/quick", "saves/automatic".
QString Slot_path(Slot slot);
// As reports name it: "quick slot", "slot 3-12".
QString Slot_shown(Slot slot);

// What a slot holds as it is read: nothing, a checkpoint, or a damaged file (`problem` says
// why; a copy of the file is kept beside it as ".bad").
struct SlotRead {
    enum Kind { Empty, Good, Damaged } kind = Empty;
    std::optional<Checkpoint> point;
    QString problem;
};
// Reads a slot: only a regular file of at most Slot_size_limit bytes. A damaged one is copied
// to ".bad" beside it once (an older copy is never written over) and left where it is.
inline constexpr qint64 Slot_size_limit = qint64(4) << 20;
SlotRead Slot_read(Slot slot);
// Writes the slot whole or not at all; the old one stays on any failure. The problem of a
// failed write is reported once in a process (a full disk fails again at once) and false
// returned.
bool Slot_write(Slot slot, const Checkpoint& point);
bool Slot_delete(Slot slot);

// ---- Finding the place again ------------------------------------------------------------------

// Where `point` loads in the chapter file of `bytes` with `digest`, or why it does not: in the
// version it was saved from at its line (if that is still a waiting message); in another, at the
// one waiting message of the same text whose lines around it match best, when exactly one does
// (`note` then says where it was found again); otherwise refused (`problem`).
struct PlaceFound {
    int line = 0; // 0 when refused
    QString note;
    QString problem;
};
PlaceFound Place_find(const Checkpoint& point, const QByteArray& bytes, const QByteArray& digest,
    const QString& shown);

// The chapter file's bytes as a game window would read them, looked up for `chapter`; nullopt,
// with `problem` set, when it cannot be read.
struct ChapterBytes {
    QByteArray bytes;
    QByteArray digest;
    QString shown; // "dat/n02"
};
std::optional<ChapterBytes> Chapter_bytes(int chapter, QString* problem);

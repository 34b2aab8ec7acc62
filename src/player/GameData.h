// SPDX-License-Identifier: MIT
// What the game's data is made for, without a window: the names of its files, the stage its
// pictures fill and the message box its texts are typed into. The player and the checker both
// read the data through these.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class ChapterFile;

// The stage: backgrounds and event pictures fill it, each character stands in one of three
// columns.
constexpr int Stage_width = 600;
constexpr int Stage_height = 400;
constexpr int Column_width = 200;

// The message box: every character moves the pen one cell, whatever its width; a line is
// 18 px below the one before; the box clips at (561, 81), so it shows 35 cells on 4 whole
// lines (a fifth shows only its top).
constexpr int Box_pen_step = 16;
constexpr int Box_line_step = 18;
constexpr int Box_clip_right = 561;
constexpr int Box_clip_bottom = 81;
constexpr int Box_cells = Box_clip_right / Box_pen_step;
constexpr int Box_lines = Box_clip_bottom / Box_line_step;
static_assert(Box_cells == 35 && Box_lines == 4);
// "＠" in a message stands for the hero's name.
constexpr char16_t Name_placeholder = 0xFF20;

// The picture files in img: background n ("back05"), event picture n ("nibent05"), and the
// character of `id` ("ed07", "oa02" for 42, "bel05" for 105 ...).
QString Back_file(int n);
QString Event_file(int n);
QString Chara_file(int id);

// Opens the file of chapter `n` (dat/n05 for the epilogue) into `file`. `shown` gets its name as
// reports give it, "dat/n05". False, with `problem` set to the whole report ("dat/n05: cannot
// open the chapter: file not found"), when the file cannot be read. With `digest`, it gets the
// digest of the bytes read (ChapterFile::Digest), from the same read.
bool Chapter_file_open(
    ChapterFile& file, int n, QString* shown, QString* problem, QByteArray* digest = nullptr);
// The bytes of chapter `n`'s file, as Chapter_file_open reads them, with the same `shown` and
// `problem`.
std::optional<QByteArray> Chapter_bytes(int n, QString* shown, QString* problem);

// What a chapter line is reported for when it holds bytes that are not code page 932.
extern const QString Invalid_bytes_problem;

// What a chapter whose lines end in LF alone (ChapterFile::lf_only) is reported for, once: the
// player reads it as one long line, as the original did. The report names the file
// ("dat/n01") and quotes the start of its first line.
QString Lf_only_problem(const QString& shown, const QString& line);

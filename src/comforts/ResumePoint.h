// SPDX-License-Identifier: MIT
// Where a game window was closed in the middle of a chapter, kept in the store's group [reader]
// as one value, so that a write cut short never leaves half of one place and half of another:
//   Resume=CHAPTER,LINE,REPLAY,SIZE,TIME,NAME
// the chapter, the line of the message the reader was at, the replay flag, the chapter file's
// size in bytes and modification time (UTC, to the millisecond) when it was read, and the name.
// Empty when there is nothing to resume.
#pragma once

#include "toolkit/Files.h"

#include <QString>

#include <cstdint>
#include <optional>

struct ResumePoint {
    std::int16_t chapter = 0; // 0 to Epilogue
    int line = 0; // from 1: a message-with-wait line of the chapter
    std::int16_t replay = 0; // Replay_flag
    FileStamp stamp; // of the chapter file as it was read
    QString name; // Chara_nm
};

extern const QString Resume_key; // "Resume"

// The stored place. Nullopt when there is none, and when the value is damaged (not six fields,
// a chapter outside 0 to the epilogue, a line below 1, a replay flag other than 0 or 1, a bad
// size or time, an empty name), which is reported once in a process.
std::optional<ResumePoint> Resume_read();
bool Resume_write(const ResumePoint& point);
// Forgets the place; writes nothing when none is stored.
void Resume_clear();
// Reports that the stored `point` is damaged because it is not `wanted`, once in a process.
void Resume_damaged(const ResumePoint& point, const QString& wanted);

QString Resume_text(const ResumePoint& point);
std::optional<ResumePoint> Resume_parse(const QString& text);

// SPDX-License-Identifier: MIT
// The script language, parsed without any window: a line into a command, a message argument
// into its column, name and text lines. The player executes what these return; the fuzzers and
// the checker call them alone.
#pragma once

#include "state/Module1.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

enum class Op {
    Wait, // 0: seconds
    Sound_sync, // 1: file name; reading goes on when it has played
    Sound_async, // 2: file name
    Back, // 3: background number
    Event, // 4: event picture number, negative for an overlay
    Chara, // 5, 6, 7: character id in the left, centre, right column
    Message_wait, // 8: message, then wait for the reader
    Message, // 9: message, reading goes on
    Clear, // A
    Chara_list, // B: character ids
    Name_entry, // C
    Title_show, // D
    Title_hide, // E
    Skip, // any other first character, or an empty line
    Bad, // the command cannot run; `problem` says why
};

struct MessageArg {
    int column = 0; // the speaker column digit, 1 to 3 on the stage
    QString name; // field 0
    QStringList lines; // fields 1 to last
};

struct ScriptLine {
    Op op = Op::Skip;
    QChar code;
    int number = 0; // Wait, Back, Event, Chara
    int column = 0; // Chara: 5, 6 or 7
    QString text; // Sound_*: the file name
    MessageArg message; // Message*
    std::vector<std::int16_t> ids; // Chara_list, already made positive and cut to Chara_tbl_size
    QString problem; // Bad: why; Chara_list: a warning when it was cut
};

ScriptLine Line_parse(const QString& line);

// Parses the argument of the message commands. False, with `problem` set, when it is too short,
// its first character is not a digit, or nothing follows the separator.
bool Message_parse(const QString& argument, MessageArg& out, QString& problem);

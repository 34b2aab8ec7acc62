// SPDX-License-Identifier: MIT
// Fuzzes the script line parser and the message parser on arbitrary UTF-16 text.
#include "player/Script.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_line: %s\n", what);
        std::abort();
    }
}

// A message argument parses into a column digit, a name and lines that join back to the text.
void check_message(const QString& argument)
{
    MessageArg message;
    QString problem;
    if (!Message_parse(argument, message, problem)) {
        check(!problem.isEmpty(), "a refused message says why");
        return;
    }
    check(message.column >= 0 && message.column <= 9, "column is one digit");
    const QString joined = (QStringList{message.name} + message.lines).join(QLatin1Char(','));
    check(joined == argument.mid(2), "fields join back to the message");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Two bytes a unit, lone surrogates and all: what a decoder could ever hand the parser.
    const QString text(reinterpret_cast<const QChar*>(data), qsizetype(size / 2));
    const ScriptLine line = Line_parse(text);
    check_message(text);

    switch (line.op) {
    case Op::Skip:
        break;
    case Op::Bad:
        check(!line.problem.isEmpty(), "a bad line says why");
        break;
    case Op::Wait:
        check(line.number >= 1 && line.number <= 32, "wait is 1 to 32 seconds");
        break;
    case Op::Chara:
        check(line.column >= 5 && line.column <= 7, "character column is 5, 6 or 7");
        [[fallthrough]];
    case Op::Back:
    case Op::Event:
        check(line.number >= -32767 && line.number <= 32767, "number can be made positive");
        break;
    case Op::Chara_list:
        check(line.ids.size() <= std::size_t(Chara_tbl_size), "list fits the table");
        for (const std::int16_t id : line.ids)
            check(id >= 0, "ids are made positive");
        break;
    case Op::Message_wait:
    case Op::Message: {
        MessageArg again;
        QString problem;
        check(Message_parse(text.mid(2), again, problem), "a message line parses its argument");
        check(again.column == line.message.column && again.name == line.message.name
                && again.lines == line.message.lines,
            "the line holds the parsed message");
        check_message(text.mid(2));
        break;
    }
    case Op::Sound_sync:
    case Op::Sound_async:
        check(line.text == text.mid(2), "a sound takes the rest of the line");
        break;
    case Op::Clear:
    case Op::Name_entry:
    case Op::Title_show:
    case Op::Title_hide:
        break;
    }
    return 0;
}

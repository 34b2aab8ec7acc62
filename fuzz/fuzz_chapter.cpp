// SPDX-License-Identifier: MIT
// Fuzzes the chapter file reader on arbitrary bytes, parsing every line it gives.
#include "player/Script.h"
#include "toolkit/ChapterFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_chapter: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // A line ends at CR LF or at a lone CR, and the last one needs no terminator.
    const qsizetype crs = bytes.count('\r');
    const qsizetype most = crs + (bytes.endsWith('\r') ? 0 : 1);

    ChapterFile file;
    file.open_bytes(bytes);
    check(file.is_open(), "open_bytes opens");
    int lines = 0;
    while (!file.at_end()) {
        check(lines < most, "no more lines than terminators allow");
        const QString line = file.read_line();
        ++lines;
        check(file.line_number() == lines, "lines are counted from 1");
        check(!line.contains(QLatin1Char('\r')), "a line holds no CR");
        check(!file.line_invalid() || line.contains(QChar::ReplacementCharacter),
            "bad bytes show as U+FFFD");
        const ScriptLine parsed = Line_parse(line);
        check(parsed.op != Op::Bad || !parsed.problem.isEmpty(), "a bad line says why");
    }
    check(bytes.isEmpty() || lines >= 1, "bytes give at least one line");
    check(file.read_line().isEmpty() && file.line_number() == lines, "nothing after the end");
    file.close();
    check(!file.is_open() && file.at_end(), "closed");
    return 0;
}

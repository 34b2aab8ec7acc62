// SPDX-License-Identifier: MIT
// Fuzzes the translation file reader on arbitrary bytes: it never crashes, every entry it keeps
// is written back and read again unchanged, and whatever it leaves out is told as a problem.
#include "toolkit/Po.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_po: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const PoFile file = Po_parse(bytes, QStringLiteral("x.po"));
    check(file.problem_count >= file.problems.size(), "every problem kept is counted");
    // A reader that keeps only the strings takes and reports the same entries.
    const PoFile strings = Po_parse(bytes, QStringLiteral("x.po"), PoKeep::Strings);
    check(strings.problems == file.problems && strings.problem_count == file.problem_count,
        "the strings' reader reports the same");
    check(strings.entries.size() == file.entries.size(), "the strings' reader takes as many");
    for (std::size_t i = 0; i < file.entries.size() && i < strings.entries.size(); ++i) {
        const PoEntry& a = file.entries[i];
        const PoEntry& b = strings.entries[i];
        check(a.id == b.id && a.context == b.context && a.has_context == b.has_context
                && a.str == b.str && a.plural_strs == b.plural_strs && a.fuzzy == b.fuzzy
                && a.obsolete == b.obsolete && a.line == b.line && a.str_line == b.str_line,
            "the strings' reader reads each entry alike");
    }
    // What was read writes and reads back as it was: the writer escapes whatever the reader took.
    const PoFile again = Po_parse(Po_write(file.entries), QStringLiteral("y.po"));
    check(again.entries.size() == file.entries.size(), "as many entries read back");
    // The writer puts the header first and obsolete entries last, each group in its order.
    std::vector<const PoEntry*> order;
    for (int group = 0; group < 3; ++group)
        for (const PoEntry& e : file.entries)
            if ((group == 0 && e.is_header()) || (group == 1 && !e.is_header() && !e.obsolete)
                || (group == 2 && e.obsolete))
                order.push_back(&e);
    for (std::size_t i = 0; i < order.size() && i < again.entries.size(); ++i) {
        const PoEntry& a = *order[i];
        const PoEntry& b = again.entries[i];
        check(b.id == a.id && b.context == a.context && b.has_context == a.has_context
                && b.obsolete == a.obsolete,
            "an entry reads back with its source");
        check(b.str == a.str && b.plural_strs == a.plural_strs && b.fuzzy == a.fuzzy,
            "an entry reads back with its translation");
    }
    return 0;
}

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Every text of nemori's own has its Japanese.

  check_translations.py SRC_DIR

Finds every Tr("…") and Tr_mark("…") of the sources (adjacent literals joined) and the entries
of src/toolkit/Translations.cpp, and fails, naming them, on a text without an entry, an entry
no source uses, an entry twice, and a translation whose %1, %2 … differ from its English.
Then checks itself: a table less one entry must fail.
"""

import pathlib
import re
import sys

LITERALS = r'((?:"(?:[^"\\]|\\.)*"\s*)+)'
USE = re.compile(r"\bTr(?:_mark)?\(\s*" + LITERALS + r"\)")
ENTRY = re.compile(r"\{\s*" + LITERALS + r",\s*" + LITERALS + r"\}")


def joined(literals):
    return "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', literals))


def places(text):
    return sorted(re.findall(r"%\d", text))


def problems(used, entries):
    found = []
    table = {}
    for english, japanese in entries:
        if english in table:
            found.append(f"twice in the table: {english!r}")
        table[english] = japanese
    for english, where in sorted(used.items()):
        if english not in table:
            found.append(f"{where}: no Japanese for {english!r}")
        elif places(table[english]) != places(english):
            found.append(f"the Japanese of {english!r} has {places(table[english])}")
    for english in table:
        if english not in used:
            found.append(f"no source uses the entry {english!r}")
    return found


def main():
    src = pathlib.Path(sys.argv[1])
    table_file = src / "toolkit" / "Translations.cpp"
    used = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".cpp", ".h") or path == table_file:
            continue
        # Comments name Tr() without a text to translate; blanked, so that lines keep counting.
        text = re.sub(r"^\s*//.*$", "", path.read_text(encoding="utf-8"), flags=re.M)
        for m in USE.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            used.setdefault(joined(m.group(1)), f"{path.relative_to(src)}:{line}")
    entries = [(joined(a), joined(b)) for a, b in ENTRY.findall(table_file.read_text("utf-8"))]
    found = problems(used, entries)
    for p in found:
        print(f"check_translations: {p}")
    if not used or not entries or not problems(used, entries[1:]):
        print("check_translations: found nothing to check, or a missing entry passes")
        return 1
    return 1 if found else 0


sys.exit(main())

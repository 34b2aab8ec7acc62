#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""scripts/ts_from_table.py on small fixtures:

  check_ts_from_table.py SCRIPT [LRELEASE]

a table merged into a .ts (new entries added, a changed Japanese taken over, the rest kept, C
escapes and XML's special characters kept through), what lupdate found folded in (new texts
unfinished, unused ones removed), and, with LRELEASE, the result compiled by lrelease.
"""

import pathlib
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

TABLE = r"""
const Translation Translations[] = {
    // a comment
    {"Backlog", "バックログ"},
    {"\"Save…\" & <Load…>", "「セーブ…」と<ロード…>"},
    {"Resume %1 where you left it",
        "%1を中断した所から"
        "再開"},
    {"it's", "それは"},
};
"""

TS = """<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>nemori</name>
    <message>
        <source>Kept</source>
        <translation>残る</translation>
    </message>
    <message>
        <source>Backlog</source>
        <translation>古い訳</translation>
    </message>
</context>
</TS>
"""

# As lupdate 6.4 writes an id-based file: quotation marks inside an id left as they are.
FOUND = """<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name></name>
    <message id="Backlog">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id=""Save…" &amp; &lt;Load…&gt;">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
    <message id="New text">
        <source></source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
"""


def messages(path):
    found = {}
    for context in ET.parse(path).getroot().iter("context"):
        assert context.findtext("name") == "nemori", context.findtext("name")
        for m in context.iter("message"):
            t = m.find("translation")
            found[m.findtext("source")] = (t.text or "", t.get("type"))
    return found


def run(script, *args):
    done = subprocess.run([sys.executable, script, *args], capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError(f"{args}: exit {done.returncode}: {done.stderr}")
    return done.stdout


def main(argv):
    script = argv[0]
    problems = []

    def expect(what, got, wanted):
        if got != wanted:
            problems.append(f"{what}: {got!r}, not {wanted!r}")

    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        (work / "Translations.cpp").write_text(TABLE, encoding="utf-8")
        ts = work / "nemori_ja.ts"
        ts.write_text(TS, encoding="utf-8")
        said = run(script, str(work / "Translations.cpp"), str(ts))
        got = messages(ts)
        expect("kept", got.get("Kept"), ("残る", None))
        expect("taken over", got.get("Backlog"), ("バックログ", None))
        expect("escapes", got.get('"Save…" & <Load…>'), ("「セーブ…」と<ロード…>", None))
        expect("joined", got.get("Resume %1 where you left it"), ("%1を中断した所から再開", None))
        expect("apostrophe", got.get("it's"), ("それは", None))
        expect("order", list(got)[:2], ["Kept", "Backlog"])
        expect("named", "replaces" in said and "added" in said, True)
        before = ts.read_bytes()
        expect("again: nothing said", run(script, str(work / "Translations.cpp"), str(ts)), "")
        expect("again: the same file", ts.read_bytes(), before)

        (work / "found.ts").write_text(FOUND, encoding="utf-8")
        run(script, "--found", str(work / "found.ts"), str(ts))
        got = messages(ts)
        expect("found: the texts", sorted(got), sorted(["Backlog", '"Save…" & <Load…>', "New text"]))
        expect("found: new ones unfinished", got.get("New text"), ("", "unfinished"))
        expect("found: translations kept", got.get("Backlog"), ("バックログ", None))

        if len(argv) > 1:
            qm = work / "nemori_ja.qm"
            done = subprocess.run([argv[1], "-silent", str(ts), "-qm", str(qm)], capture_output=True, text=True)
            expect("lrelease", (done.returncode, qm.exists()), (0, True))

    for p in problems:
        print(f"check_ts_from_table: {p}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

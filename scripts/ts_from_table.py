#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Merges a table of {"English", "Japanese"} entries, as src/toolkit/Translations.cpp held them,
into translations/nemori_ja.ts.

  ts_from_table.py TABLE.cpp [TS]        (TS: translations/nemori_ja.ts of this tree)
  ts_from_table.py --found FOUND.ts [TS]

A branch made before the texts moved to the .ts file may still add entries to its table: this
takes them over. An entry the .ts lacks is added; one whose Japanese differs replaces it (the
table is then the newer work) and is named. Nothing is removed.

With --found, FOUND.ts is what lupdate found in the sources (docs/development.md gives the
command): every text it names that the .ts lacks is added unfinished, to be translated, and
every text of the .ts it no longer names is removed and named.
"""

import html
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

CONTEXT = "nemori"
LITERALS = r'((?:"(?:[^"\\]|\\.)*"\s*)+)'
ENTRY = re.compile(r"\{\s*" + LITERALS + r",\s*" + LITERALS + r"\}")
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "'": "'", "\\": "\\"}


def c_text(literals):
    """The text of adjacent C string literals."""
    raw = "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', literals))
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(0)), raw)


def table_entries(path):
    return [(c_text(a), c_text(b)) for a, b in ENTRY.findall(path.read_text(encoding="utf-8"))]


def read_ts(path):
    """[(source, translation, finished)] of the nemori context, in the file's order."""
    if not path.exists():
        return []
    root = ET.parse(path).getroot()
    messages = []
    for context in root.iter("context"):
        if context.findtext("name", "") != CONTEXT:
            continue
        for message in context.iter("message"):
            translation = message.find("translation")
            finished = translation is not None and translation.get("type") is None
            messages.append(
                (message.findtext("source", ""), (translation.text or "") if translation is not None else "", finished)
            )
    return messages


def found_texts(path):
    """The texts lupdate found, in its order: the ids of its id-based messages. Read by line, not
    as XML: lupdate 6.4 leaves a quotation mark inside an id unescaped."""
    ids = re.findall(r'^\s*<message id="(.*)">\s*$', path.read_text(encoding="utf-8"), flags=re.M)
    return [html.unescape(text) for text in ids]


def escape(text):
    return (
        text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;").replace("'", "&apos;")
    )


def write_ts(path, messages):
    """As lupdate writes it, so that lupdate or Linguist leave few differences behind."""
    lines = [
        '<?xml version="1.0" encoding="utf-8"?>',
        "<!DOCTYPE TS>",
        '<TS version="2.1" language="ja_JP" sourcelanguage="en">',
        "<context>",
        f"    <name>{CONTEXT}</name>",
    ]
    for source, translation, finished in messages:
        kind = "" if finished else ' type="unfinished"'
        lines += [
            "    <message>",
            f"        <source>{escape(source)}</source>",
            f"        <translation{kind}>{escape(translation)}</translation>",
            "    </message>",
        ]
    lines += ["</context>", "</TS>", ""]
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text("\n".join(lines), encoding="utf-8")


def merge_table(messages, entries):
    index = {source: i for i, (source, _, _) in enumerate(messages)}
    for english, japanese in entries:
        if english not in index:
            index[english] = len(messages)
            messages.append((english, japanese, True))
            print(f"ts_from_table: added {english!r}")
        elif messages[index[english]][1] != japanese or not messages[index[english]][2]:
            messages[index[english]] = (english, japanese, True)
            print(f"ts_from_table: the table's Japanese replaces the .ts's for {english!r}")
    return messages


def merge_found(messages, found):
    wanted = set(found)
    kept = []
    for message in messages:
        if message[0] in wanted:
            kept.append(message)
        else:
            print(f"ts_from_table: no source uses {message[0]!r} any more: removed")
    have = {source for source, _, _ in kept}
    for text in found:
        if text not in have:
            have.add(text)
            kept.append((text, "", False))
            print(f"ts_from_table: new, to translate: {text!r}")
    return kept


def main(argv):
    default_ts = pathlib.Path(__file__).resolve().parent.parent / "translations" / "nemori_ja.ts"
    if len(argv) >= 2 and argv[0] == "--found":
        ts = pathlib.Path(argv[2]) if len(argv) > 2 else default_ts
        write_ts(ts, merge_found(read_ts(ts), found_texts(pathlib.Path(argv[1]))))
        return 0
    if len(argv) not in (1, 2) or argv[0].startswith("-"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    ts = pathlib.Path(argv[1]) if len(argv) > 1 else default_ts
    entries = table_entries(pathlib.Path(argv[0]))
    if not entries:
        print(f"ts_from_table: no entries in {argv[0]}", file=sys.stderr)
        return 1
    write_ts(ts, merge_table(read_ts(ts), entries))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

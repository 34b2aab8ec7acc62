#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Every text of nemori's own has its finished Japanese.

  check_translations.py SRC_DIR TS_FILE [LUPDATE]

Finds every Tr("…") and Tr_mark("…") of the sources (adjacent literals joined) and the messages
of TS_FILE (translations/nemori_ja.ts), and fails, naming them, on a text without a message, a
message no source uses, a message twice, one outside the context "nemori", one unfinished or
empty, and a translation whose %1, %2 … differ from its English. With LUPDATE, also fails when
lupdate, run as docs/development.md says, finds other texts than these. Then checks itself: a
file less one message, or with one unfinished, must fail.
"""

import pathlib
import re
import subprocess
import sys
import tempfile
import html
import xml.etree.ElementTree as ET

LITERALS = r'((?:"(?:[^"\\]|\\.)*"\s*)+)'
USE = re.compile(r"\bTr(?:_mark)?\(\s*" + LITERALS + r"\)")
ESCAPES = {"n": "\n", "t": "\t", '"': '"', "'": "'", "\\": "\\"}
CONTEXT = "nemori"


def c_text(literals):
    raw = "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', literals))
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(0)), raw)


def places(text):
    return sorted(re.findall(r"%\d", text))


def sources_used(src):
    used = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        # Comments name Tr() without a text to translate; blanked, so that lines keep counting.
        text = re.sub(r"^\s*//.*$", "", path.read_text(encoding="utf-8"), flags=re.M)
        for m in USE.finditer(text):
            line = text.count("\n", 0, m.start()) + 1
            used.setdefault(c_text(m.group(1)), f"{path.relative_to(src)}:{line}")
    return used


def ts_messages(path):
    """[(context, source, translation, type)] of every message of the file."""
    messages = []
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name", "")
        for message in context.iter("message"):
            translation = message.find("translation")
            messages.append(
                (
                    name,
                    message.findtext("source", ""),
                    (translation.text or "") if translation is not None else "",
                    translation.get("type") if translation is not None else "missing",
                )
            )
    return messages


def lupdate_found(lupdate, src):
    """The texts lupdate finds in the sources, as the documented command runs it."""
    with tempfile.TemporaryDirectory() as work:
        out = pathlib.Path(work) / "found.ts"
        subprocess.run(
            [lupdate, "-silent", "-locations", "none", "-tr-function-alias", "qtTrId+=Tr,QT_TRID_NOOP+=Tr_mark", str(src), "-ts", str(out)],
            check=True,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        # By line: lupdate 6.4 leaves a quotation mark inside an id unescaped.
        ids = re.findall(r'^\s*<message id="(.*)">\s*$', out.read_text(encoding="utf-8"), flags=re.M)
        return {html.unescape(text) for text in ids}


def problems(used, messages):
    found = []
    table = {}
    for context, english, japanese, kind in messages:
        if context != CONTEXT:
            found.append(f"in the context {context!r}, not {CONTEXT!r}: {english!r}")
        if english in table:
            found.append(f"twice in the file: {english!r}")
        if kind in ("vanished", "obsolete"):
            found.append(f"left {kind} (remove it): {english!r}")
        elif kind is not None or not japanese.strip():
            found.append(f"not finished: {english!r}")
        table[english] = japanese
    for english, where in sorted(used.items()):
        if english not in table:
            found.append(f"{where}: no Japanese for {english!r}")
        elif places(table[english]) != places(english):
            found.append(f"the Japanese of {english!r} has {places(table[english])}")
    for english in table:
        if english not in used:
            found.append(f"no source uses the message {english!r}")
    return found


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src, ts = pathlib.Path(argv[0]), pathlib.Path(argv[1])
    used = sources_used(src)
    messages = ts_messages(ts)
    found = problems(used, messages)
    if len(argv) == 3:
        seen = lupdate_found(argv[2], src)
        for text in sorted(seen - set(used)):
            found.append(f"lupdate finds {text!r}, which this check does not")
        for text in sorted(set(used) - seen):
            found.append(f"lupdate does not find {text!r}: give Tr() the literal text")
    for p in found:
        print(f"check_translations: {p}")
    if messages:
        context, english, japanese, _ = messages[0]
        unfinished = [(context, english, japanese, "unfinished")] + messages[1:]
    if not used or not messages or not problems(used, messages[1:]) or not problems(used, unfinished):
        print("check_translations: found nothing to check, or a missing or unfinished message passes")
        return 1
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

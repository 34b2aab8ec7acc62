#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Writes the bundled story's chapter files data/dat/n00 .. n05 (code page 932, CR LF) from the
# UTF-8 sources in tools/story/, after checking every line the way the player will read it.
# Deterministic; the output is committed so that building nemori never needs python.
"""Usage: tools/make_story.py [--check]

--check  only checks the sources and that data/dat/ holds what they would write.
Lines of a source that start with "#" are notes for its writers and are not written."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.join(HERE, "story")
OUTPUT = os.path.join(HERE, "..", "data", "dat")
SOUNDS = os.path.join(HERE, "..", "data", "snd")
CHAPTERS = range(6)

HERO = "＠"               # replaced by the hero's name when shown
DEFAULT_NAME = "ラドヴィーク"  # what the name entry offers; lines must fit with it
LINE_CELLS = 35          # characters wholly inside a message line (16 px each, 561 px wide)
MESSAGE_LINES = 4        # lines wholly inside the message box


class StoryError(Exception):
    pass


def check_message(argument, named, where):
    if len(argument) < 3 or argument[0] not in "123" or argument[1] != ",":
        raise StoryError(f"{where}: a message is <column 1-3>,<name>,<line>...")
    fields = argument[2:].split(",")
    name, lines = fields[0], fields[1:]
    if not lines or not any(lines):
        raise StoryError(f"{where}: a message needs at least one text line")
    if len(lines) > MESSAGE_LINES:
        raise StoryError(f"{where}: {len(lines)} text lines; at most {MESSAGE_LINES} are seen"
                         " (is there a \",\" in the text? write \"、\")")
    if HERO in argument and not named:
        raise StoryError(f"{where}: \"{HERO}\" before the name command has asked for the name")
    for text in lines:
        shown = text.replace(HERO, DEFAULT_NAME)
        if len(shown) > LINE_CELLS:
            raise StoryError(f"{where}: {len(shown)} characters in \"{text}\"; at most "
                             f"{LINE_CELLS} fit on a line")
        if any(ord(c) < 0x80 for c in shown):
            raise StoryError(f"{where}: half-width characters in \"{text}\" leave gaps; use "
                             "full-width ones")
    if len(name.replace(HERO, DEFAULT_NAME)) > 10:
        raise StoryError(f"{where}: the name \"{name}\" does not fit its label")


def check_line(line, named, where):
    """Checks one command line; returns whether it was the name command."""
    if not line:
        raise StoryError(f"{where}: empty line")
    code, argument = line[0], line[2:]
    if code not in "0123456789ABCDE":
        raise StoryError(f"{where}: \"{code}\" is not a command")
    if code in "0123456789B" and (len(line) < 2 or line[1] != ","):
        raise StoryError(f"{where}: the command needs \",\" and an argument")
    if code in "ACDE" and len(line) != 1:
        raise StoryError(f"{where}: \"{code}\" takes no argument")
    if code == "0":
        if not argument.isdigit() or not 1 <= int(argument) <= 32:
            raise StoryError(f"{where}: wait needs 1 to 32 seconds")
    elif code in "12":
        if not os.path.isfile(os.path.join(SOUNDS, argument)):
            raise StoryError(f"{where}: no sound data/snd/{argument}")
    elif code in "34567":
        try:
            int(argument)
        except ValueError:
            raise StoryError(f"{where}: \"{argument}\" is not a number") from None
    elif code in "89":
        check_message(argument, named, where)
    return code == "C"


def build(n, named):
    """Returns the chapter's bytes and whether the name has been asked by its end."""
    path = os.path.join(SOURCES, f"n{n:02d}.txt")
    try:
        with open(path, encoding="utf-8") as f:
            source = f.read().splitlines()
    except (OSError, UnicodeDecodeError) as e:
        raise StoryError(f"{path}: {e}") from None
    out = bytearray()
    codes = set()
    white = False
    for number, line in enumerate(source, 1):
        if line.startswith("#"):
            continue
        where = f"tools/story/n{n:02d}.txt:{number}"
        named = check_line(line, named, where) or named
        codes.add(line[0])
        # The chapter title is white: on the plain white stage it could not be read.
        if line[0] in "34567A":
            white = line == "3,0"
        elif line[0] == "D" and white:
            raise StoryError(f"{where}: the white chapter title does not show on a white stage")
        try:
            encoded = line.encode("cp932")
        except UnicodeEncodeError as e:
            bad = line[e.start]
            raise StoryError(f"{where}: U+{ord(bad):04X} \"{bad}\" has no code page 932 form")
        back = encoded.decode("cp932")
        if back != line:
            # Some characters have a look-alike in the code page that reads back as another.
            bad = next(a for a, b in zip(line, back) if a != b)
            raise StoryError(f"{where}: U+{ord(bad):04X} \"{bad}\" reads back from code page 932 "
                             "as another character")
        out += encoded + b"\r\n"
    if not {"D", "E"} <= codes:
        raise StoryError(f"{path}: every chapter shows and hides its title (D and E)")
    return bytes(out), named


def main(argv):
    check = argv[1:] == ["--check"]
    if argv[1:] and not check:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        named = False
        chapters = []
        for n in CHAPTERS:
            data, named = build(n, named)
            chapters.append((n, data))
    except StoryError as e:
        print(f"make_story: {e}", file=sys.stderr)
        return 1
    stale = 0
    os.makedirs(OUTPUT, exist_ok=True)
    for n, data in chapters:
        target = os.path.join(OUTPUT, f"n{n:02d}")
        if check:
            try:
                with open(target, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                print(f"make_story: data/dat/n{n:02d} is not what tools/story/n{n:02d}.txt "
                      "writes; run tools/make_story.py", file=sys.stderr)
                stale += 1
            continue
        with open(target, "wb") as f:
            f.write(data)
        lines = data.count(b"\r\n")
        print(f"data/dat/n{n:02d}: {lines} lines")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

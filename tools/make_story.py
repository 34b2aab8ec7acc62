#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Writes the bundled story's chapter files data/dat/n00 .. n05 (code page 932, CR LF) from the
# UTF-8 sources in tools/story/, after checking every line the way the player will read it.
# Deterministic; the output is committed so that building nemori never needs python.
"""Usage: tools/make_story.py [--check]

--check  only checks the sources and that data/dat/ holds what they would write.
Lines of a source that start with "#" are notes for its writers and are not written. A note
"#cast NAME=ID NAME=ID ..." tells which character id a speaker's picture has; a message by a
speaker who stands on the stage must then point at the speaker's column, and no message may
point at a column where someone else stands. Narration and voices from off the stage use
column 0, which puts the speaker marker outside the stage."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.join(HERE, "story")
OUTPUT = os.path.join(HERE, "..", "data", "dat")
SOUNDS = os.path.join(HERE, "..", "data", "snd")
PICTURES = os.path.join(HERE, "..", "data", "img")
CHAPTERS = range(6)

HERO = "＠"               # replaced by the hero's name when shown
DEFAULT_NAME = "ラドヴィーク"  # what the name entry offers; lines must fit with it
LINE_CELLS = 35          # characters wholly inside a message line (16 px each, 561 px wide)
MESSAGE_LINES = 4        # lines wholly inside the message box
LIST_FIELDS = 21         # character list slots
COLUMNS = {"5": 1, "6": 2, "7": 3}  # column command -> the speaker column digit under it


class StoryError(Exception):
    pass


def number(text, where):
    """A 16-bit signed number, as the player parses it."""
    try:
        value = int(text)
    except ValueError:
        raise StoryError(f"{where}: \"{text}\" is not a number") from None
    if not -32768 <= value <= 32767:
        raise StoryError(f"{where}: {value} does not fit 16 bits")
    return value


def two_digits(n):
    return f"{n:02d}"


def chara_file(n):
    for limit, prefix, base in ((40, "ed", 0), (100, "oa", 40), (200, "bel", 100),
                                (300, "mu", 200), (400, "ha", 300)):
        if n < limit:
            return prefix + two_digits(n - base)
    return "as" + two_digits(n - 400)


_pictures = None


def picture_path(name, where):
    """The picture's file in data/img, matched without regard to case as the player's is."""
    global _pictures
    if _pictures is None:
        try:
            _pictures = {f.lower(): f for f in os.listdir(PICTURES)}
        except OSError:
            _pictures = {}
    found = _pictures.get(name.lower())
    if found is None:
        raise StoryError(f"{where}: no picture data/img/{name}")
    return os.path.join(PICTURES, found)


def is_icon(path):
    with open(path, "rb") as f:
        return f.read(4) == b"\x00\x00\x01\x00"


class Stage:
    """What the stage shows while a chapter is read, as far as the checks need it."""

    def __init__(self):
        self.list = []             # the ids of the latest character list
        self.icons = set()         # ids in it whose picture is an icon
        self.background = False    # a background has been loaded in this chapter
        self.shows = "black"       # black, white, background, event or overlay
        self.standing = {}         # column digit -> the id shown there
        self.drawn_over = None     # where a message that does not wait was drawn

    def picture(self, code, value, where):
        """Checks a picture command (3 to 7) against the stage and applies it."""
        if code == "3":
            if value in (-1, 0):
                self.shows = "white" if value == 0 else "black"
            elif value < 0:
                raise StoryError(f"{where}: a background is 3,-1 (black), 3,0 (white) or 3,N "
                                 "with N > 0")
            else:
                picture_path("back" + two_digits(value), where)
                self.background = True
                self.shows = "background"
            self.standing = {}
        elif code == "4":
            if value == 0:
                if not self.background:
                    raise StoryError(f"{where}: 4,0 brings back a background this chapter has "
                                     "not shown")
                self.shows = "background"
            else:
                picture_path("nibent" + two_digits(abs(value)), where)
                self.shows = "overlay" if value < 0 else "event"
            self.standing = {}
        elif code in COLUMNS:
            column = COLUMNS[code]
            if self.shows != "background":
                # A column is rebuilt from the background: it would cut a hole in what shows.
                raise StoryError(f"{where}: a character on the {self.shows} stage; show a "
                                 "background first (3,N or 4,0)")
            if value == 0:
                self.standing.pop(column, None)
                return
            n = abs(value)
            if n not in self.list:
                raise StoryError(f"{where}: id {n} is not in this chapter's character list")
            if value < 0 and n in self.icons:
                raise StoryError(f"{where}: id {n} is an icon, which is never mirrored")
            self.standing = {c: i for c, i in self.standing.items() if c != column}
            self.standing[column] = n

    def load(self, argument, where):
        fields = argument.split(",")
        if len(fields) > LIST_FIELDS:
            raise StoryError(f"{where}: {len(fields)} ids; the character list holds "
                             f"{LIST_FIELDS}")
        ids = [abs(number(field, where)) for field in fields]
        self.icons = {n for n in ids if is_icon(picture_path(chara_file(n), where))}
        self.list = ids

    def message(self, code, argument, cast, where):
        if self.drawn_over is not None:
            raise StoryError(f"{where}: drawn over the message of line {self.drawn_over}, which "
                             "did not wait; put a wait (0,N) or a clear (A) between them")
        if code == "9":
            self.drawn_over = where.rsplit(":", 1)[1]
        column = int(argument[0])
        speaker = argument[2:].split(",")[0]
        if speaker in cast:
            stands = [c for c, n in self.standing.items() if n == cast[speaker]]
            if stands and column not in stands:
                raise StoryError(f"{where}: {speaker} stands in column {stands[0]}, the message "
                                 f"points at column {column}")
        there = self.standing.get(column)
        if there is not None and (not speaker or cast.get(speaker, there) != there):
            who = speaker or "narration"
            raise StoryError(f"{where}: the marker of {who} points at id {there} in column "
                             f"{column}; narration and voices off the stage use column 0")


def check_message(argument, named, where):
    if len(argument) < 3 or argument[0] not in "0123" or argument[1] != ",":
        raise StoryError(f"{where}: a message is <column 0-3>,<name>,<line>...")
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
        number(argument, where)
    elif code in "89":
        check_message(argument, named, where)
    return code == "C"


def build(n, named, cast):
    """Returns the chapter's bytes and whether the name has been asked by its end; adds the
    chapter's #cast notes to cast."""
    path = os.path.join(SOURCES, f"n{n:02d}.txt")
    try:
        with open(path, encoding="utf-8") as f:
            source = f.read().splitlines()
    except (OSError, UnicodeDecodeError) as e:
        raise StoryError(f"{path}: {e}") from None
    out = bytearray()
    codes = set()
    white = False
    stage = Stage()
    for at, line in enumerate(source, 1):
        where = f"tools/story/n{n:02d}.txt:{at}"
        if line.startswith("#cast"):
            for pair in line.split()[1:]:
                name, _, id_ = pair.partition("=")
                cast[name] = abs(number(id_, where))
        if line.startswith("#"):
            continue
        named = check_line(line, named, where) or named
        codes.add(line[0])
        if line[0] in "34567":
            stage.picture(line[0], int(line[2:]), where)
        elif line[0] == "B":
            stage.load(line[2:], where)
        elif line[0] in "89":
            stage.message(line[0], line[2:], cast, where)
        if line[0] == "A":
            stage.shows, stage.standing = "black", {}
        if line[0] in "0A":
            stage.drawn_over = None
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
        cast = {}
        chapters = []
        for n in CHAPTERS:
            data, named = build(n, named, cast)
            chapters.append((n, data))
    except StoryError as e:
        print(f"make_story: {e}", file=sys.stderr)
        return 1
    stale = 0
    if not check:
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

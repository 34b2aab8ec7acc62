#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The manual page, the reader's guide and the program name the same inputs and settings.

  check_manual.py --docs docs/reading.md --readme README.md --manual build/packaging/nemori.6
                  --player build/nemori

Fails, naming what is missing where, when a key or click (by the window it works in), a menu
entry, a command-line option, or a settings group or key is in one of these and missing from
another:
  - docs/reading.md: the keys table (where | key or click | menu entry | what it does), the
    options table (option | what it does) and the settings reference (each "### `[group]`"
    heading with the key | value table under it);
  - `nemori --help`: its options, and the keys it names;
  - the manual page: OPTIONS, KEYS AND MOUSE and SETTINGS (the layout its comments describe).
The README's short keys table may name only inputs of the keys table, and the README, the guide
and the manual page may name only the settings groups of the reference, and must name them all.

Then it checks itself: each source less one of its items must fail, so that a parser that
found nothing cannot pass.
"""

import argparse
import copy
import re
import subprocess
import sys

# ---- markdown ------------------------------------------------------------------------------


def md_cells(line):
    """The cells of a table row: split on | that is not escaped, each stripped."""
    cells, cell, i = [], "", 0
    body = line.strip()
    if body.startswith("|"):
        body = body[1:]
    if body.endswith("|") and not body.endswith("\\|"):
        body = body[:-1]
    while i < len(body):
        if body[i] == "\\" and i + 1 < len(body) and body[i + 1] == "|":
            cell += "|"
            i += 2
            continue
        if body[i] == "|":
            cells.append(cell.strip())
            cell = ""
        else:
            cell += body[i]
        i += 1
    cells.append(cell.strip())
    return cells


def md_plain(text):
    """Markdown inline text as read: links by their text, code without its backticks."""
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text)
    return text.replace("`", "")


def shown(text):
    """A markdown text less its comments, which a reader never sees."""
    return re.sub(r"<!--.*?-->", "", text, flags=re.S)


def md_tables(text, source):
    """Every table of a markdown text: (line number, header cells, rows of cells)."""
    lines = text.split("\n")
    tables, i = [], 0
    while i < len(lines):
        if (
            lines[i].lstrip().startswith("|")
            and i + 1 < len(lines)
            and re.fullmatch(r"\s*\|?\s*:?-+:?\s*(\|\s*:?-+:?\s*)*\|?\s*", lines[i + 1])
        ):
            header = [c.lower() for c in md_cells(lines[i])]
            rows, j = [], i + 2
            while j < len(lines) and lines[j].lstrip().startswith("|"):
                row = md_cells(lines[j])
                if len(row) != len(header):
                    raise Problem(
                        f"{source}:{j + 1}: a row of {len(row)} cells in a table of {len(header)}"
                    )
                rows.append((j + 1, row))
                j += 1
            tables.append((i + 1, header, rows))
            i = j
        else:
            i += 1
    return tables


def one_table(text, source, header):
    found = [t for t in md_tables(text, source) if t[1] == header]
    if len(found) != 1:
        raise Problem(
            f"{source}: {len(found)} tables with the header | {' | '.join(header)} |, not one"
        )
    return found[0]


class Problem(Exception):
    pass


# ---- what is named, as the sources name it ----------------------------------------------------


def split_top(text, separator=","):
    """Splits on `separator` outside parentheses and quotes."""
    parts, part, depth, quoted = [], "", 0, False
    for c in text:
        if c == '"':
            quoted = not quoted
        elif not quoted and c == "(":
            depth += 1
        elif not quoted and c == ")":
            depth -= 1
        if c == separator and depth == 0 and not quoted:
            parts.append(part)
            part = ""
        else:
            part += c
    parts.append(part)
    return [p.strip() for p in parts if p.strip()]


def input_name(text):
    """An input as compared: lower case, one space, no leading article."""
    name = re.sub(r"\s+", " ", text.strip()).lower()
    return re.sub(r"^(a|an|the) ", "", name)


def where_names(text):
    """"title, chapter select" or "In the title and the chapter select": {title, chapter select}."""
    text = re.sub(r"^in ", "", text.strip().lower())
    parts = re.split(r",\s*|\s+and\s+", text)
    return frozenset(re.sub(r"^the ", "", p.strip()) for p in parts if p.strip())


def where_text(where):
    return " and ".join(sorted(where))


def entries_in(text):
    return [e.strip() for e in re.findall(r'"([^"]+)"', text)]


OPTION = re.compile(r"(?<![\w-])--[a-z][a-z-]*")
GROUP = re.compile(r"\[([a-z]+)\]")
# The keys --help may name, by their names: function keys, modifiers with a key, named keys.
HELP_KEY = re.compile(
    r"\b(?:F[1-9][0-9]?|(?:Ctrl|Alt|Shift)\+\w+|Page Up|Page Down|Home|End|Escape|Delete|"
    r"Space|Enter|Tab|Ctrl|right click)\b"
)


class Named:
    """What one source names: inputs and entries by where, options, groups with their keys."""

    def __init__(self, source):
        self.source = source
        self.inputs = set()  # (where, input name)
        self.entries = set()  # (where, entry)
        self.options = set()
        self.groups = {}  # group -> set of keys
        self.group_mentions = set()
        self.synopsis = set()  # the manual page's


def read_docs(path):
    text = open(path, encoding="utf-8").read()
    named = Named(path)
    _, _, rows = one_table(text, path, ["where", "key or click", "menu entry", "what it does"])
    for line, (where, inputs, entries, _) in rows:
        w = where_names(md_plain(where))
        if not w:
            raise Problem(f"{path}:{line}: a row of the keys table says not where it works")
        for i in split_top(md_plain(inputs)):
            named.inputs.add((w, input_name(i)))
        for e in entries_in(md_plain(entries)):
            named.entries.add((w, e))
        if not inputs.strip() and not entries_in(entries):
            raise Problem(f"{path}:{line}: a row of the keys table names no input and no entry")
    _, _, rows = one_table(text, path, ["option", "what it does"])
    for line, (option, _) in rows:
        found = OPTION.findall(md_plain(option))
        if not found:
            raise Problem(f"{path}:{line}: no --option in the options table's first cell")
        named.options.add(found[0])

    reference = re.search(r"^## Settings reference\n(.*?)(?=^## |\Z)", text, re.M | re.S)
    if not reference:
        raise Problem(f"{path}: no section '## Settings reference'")
    parts = re.split(r"^### (.*)\n", reference.group(1), flags=re.M)
    for heading, body in zip(parts[1::2], parts[2::2]):
        group = GROUP.search(heading)
        if not group:
            continue
        tables = [t for t in md_tables(body, path) if t[1] == ["key", "value"]]
        if not tables:
            raise Problem(f"{path}: [{group.group(1)}] has no key | value table")
        keys = set()
        for _, (key, _) in tables[0][2]:
            keys.update(k for k in split_top(md_plain(key)))
        named.groups[group.group(1)] = keys
    named.group_mentions = set(re.findall(r"`\[([a-z]+)\]`", shown(text)))
    return named


def read_readme(path):
    text = open(path, encoding="utf-8").read()
    named = Named(path)
    _, _, rows = one_table(text, path, ["key or click", "what it does"])
    for _, (inputs, _) in rows:
        for i in split_top(md_plain(inputs)):
            named.inputs.add((None, input_name(i)))
    named.group_mentions = set(re.findall(r"`\[([a-z]+)\]`", shown(text)))
    return named


def read_help(player):
    try:
        done = subprocess.run([player, "--help"], capture_output=True, text=True, timeout=60)
    except OSError as e:
        raise Problem(f"{player} --help: {e}")
    if done.returncode != 0:
        raise Problem(f"{player} --help exited {done.returncode}: {done.stderr.strip()}")
    return parse_help(done.stdout, f"{player} --help")


def parse_help(text, source):
    named = Named(source)
    lines = text.split("\n")
    usage = OPTION.findall(lines[0]) if lines and lines[0].startswith("usage:") else []
    if not usage:
        raise Problem(f"{source}: the first line is not 'usage: ...' with the options")
    listed = set()
    for line in lines[1:]:
        m = re.match(r"^  (--[a-z][a-z-]*)", line)
        if m:
            listed.add(m.group(1))
    for option in sorted(set(usage) ^ listed):
        has, lacks = ("its usage line", "its list")[:: 1 if option in usage else -1]
        raise Problem(f"{source}: option {option}: in {has}; missing from {lacks}")
    named.options = listed
    named.inputs = {(None, input_name(k)) for k in HELP_KEY.findall(text)}
    return named


# ---- roff ------------------------------------------------------------------------------------

ROFF_CHARS = {"dq": '"', "lq": '"', "rq": '"', "aq": "'", "mu": "×", "em": "—", "en": "–"}


def roff_text(text, where):
    """A line of roff as read: fonts dropped, escapes resolved; an escape not known fails."""
    out, i = "", 0
    while i < len(text):
        c = text[i]
        if c != "\\":
            out += c
            i += 1
            continue
        n = text[i + 1 : i + 2]
        if n == "f":
            if text[i + 2 : i + 3] == "(":
                i += 5
            else:
                i += 3
        elif n == "(":
            name = text[i + 2 : i + 4]
            if name not in ROFF_CHARS:
                raise Problem(f"{where}: the character \\({name} is not one the check reads")
            out += ROFF_CHARS[name]
            i += 4
        elif n in ("-", "e", "&", " ", "|", "^"):
            out += {"-": "-", "e": "\\", "&": "", " ": " ", "|": "", "^": ""}[n]
            i += 2
        else:
            raise Problem(f"{where}: the escape \\{n} is not one the check reads")
    return out


def roff_args(text):
    """The arguments of a macro line: words, or "quoted" with "" for a quote."""
    args, i = [], 0
    while i < len(text):
        if text[i] == " ":
            i += 1
            continue
        if text[i] == '"':
            arg, i = "", i + 1
            while i < len(text):
                if text[i] == '"':
                    if text[i + 1 : i + 2] == '"':
                        arg += '"'
                        i += 2
                        continue
                    i += 1
                    break
                arg += text[i]
                i += 1
            args.append(arg)
        else:
            j = text.find(" ", i)
            j = len(text) if j < 0 else j
            args.append(text[i:j])
            i = j
    return args


FONT_MACROS = {"B", "I", "BR", "RB", "IR", "RI", "BI", "IB", "SM", "SB"}


def roff_lines(text, source):
    """The page as (line number, macro or None, text as read), comments left out."""
    for number, line in enumerate(text.split("\n"), 1):
        where = f"{source}:{number}"
        if line.startswith('.\\"') or line.startswith("'\\\""):
            continue
        if line.startswith("."):
            m = re.match(r"\.(\S+)\s*(.*)", line)
            macro, rest = (m.group(1), m.group(2)) if m else ("", "")
            args = roff_args(rest)
            joiner = " " if macro in ("B", "I", "SM", "SB", "SH", "SS") else ""
            yield number, macro, roff_text(joiner.join(args), where)
        else:
            yield number, None, roff_text(line, where)


def read_manual(path):
    text = open(path, encoding="utf-8").read()
    named = Named(path)
    section, sub = None, None
    tag_next = False
    sections = {}
    for number, macro, line in roff_lines(text, path):
        if macro == "SH":
            section, sub = line.strip().upper(), None
            sections[section] = number
            continue
        if macro == "SS":
            sub = line.strip()
            if section == "SETTINGS":
                group = GROUP.fullmatch(sub)
                if not group:
                    raise Problem(f"{path}:{number}: a SETTINGS subsection not named [group]")
                named.groups.setdefault(group.group(1), set())
            continue
        if macro == "TP":
            tag_next = True
            continue
        if section not in ("SYNOPSIS", "OPTIONS"):
            named.group_mentions.update(GROUP.findall(line))
        if section == "SYNOPSIS":
            named.synopsis.update(OPTION.findall(line))
        if not tag_next:
            continue
        tag_next = False
        tag = line.strip()
        if section == "OPTIONS":
            found = OPTION.findall(tag)
            if not found:
                raise Problem(f"{path}:{number}: an OPTIONS tag without an --option: {tag!r}")
            named.options.add(found[0])
        elif section == "KEYS AND MOUSE":
            if sub is None:
                raise Problem(f"{path}:{number}: a key before the first .SS of KEYS AND MOUSE")
            w = where_names(sub)
            # "input, input; menu "entry", "entry"" or "Menu "entry"".
            parts = re.split(r";\s*(?=(?i:menu)\b)", tag, maxsplit=1)
            if re.match(r"(?i)menu\b", tag):
                inputs, entries = "", tag
            else:
                inputs, entries = parts[0], parts[1] if len(parts) > 1 else ""
            if '"' in inputs:
                raise Problem(f"{path}:{number}: a menu entry before '; menu': {tag!r}")
            for i in split_top(inputs):
                named.inputs.add((w, input_name(i)))
            for e in entries_in(entries):
                named.entries.add((w, e))
        elif section == "SETTINGS":
            group = GROUP.fullmatch(sub or "")
            if group:
                named.groups[group.group(1)].update(split_top(tag))
    for needed in ("SYNOPSIS", "OPTIONS", "KEYS AND MOUSE", "SETTINGS", "FILES"):
        if needed not in sections:
            raise Problem(f"{path}: no section {needed}")
    return named


# ---- comparing -------------------------------------------------------------------------------


def differences(docs, readme, helped, manual):
    """Every item that some sources have and others lack, as a sentence."""
    said = []

    def agree(kind, sources, show=str):
        every = set().union(*(items for items, _ in sources))
        for item in sorted(every, key=str):
            has = [label for items, label in sources if item in items]
            lacks = [label for items, label in sources if item not in items]
            if lacks:
                said.append(
                    f"{kind} {show(item)}: in {', '.join(has)}; missing from {', '.join(lacks)}"
                )

    def pair(item):
        return f'"{item[1]}" ({where_text(item[0])})'

    guide = f"{docs.source} (keys table)"
    page = f"{manual.source} (KEYS AND MOUSE)"
    agree("key or click", [(docs.inputs, guide), (manual.inputs, page)], pair)
    agree("menu entry", [(docs.entries, guide), (manual.entries, page)], pair)

    # --help and the README name keys without where: each must be an input somewhere.
    docs_inputs = {i for _, i in docs.inputs}
    manual_inputs = {i for _, i in manual.inputs}
    for _, key in sorted(helped.inputs):
        for names, label in ((docs_inputs, guide), (manual_inputs, page)):
            if key not in names:
                said.append(f'key "{key}": in {helped.source}; missing from {label}')
    for _, key in sorted(readme.inputs):
        if key not in docs_inputs:
            said.append(f'key or click "{key}": in {readme.source}; missing from {guide}')

    agree(
        "option",
        [
            (docs.options, f"{docs.source} (options table)"),
            (helped.options, helped.source),
            (manual.options, f"{manual.source} (OPTIONS)"),
            (manual.synopsis, f"{manual.source} (SYNOPSIS)"),
        ],
    )

    reference = f"{docs.source} (settings reference)"
    settings = f"{manual.source} (SETTINGS)"
    agree(
        "settings group",
        [(set(docs.groups), reference), (set(manual.groups), settings)],
        lambda g: f"[{g}]",
    )
    for group in sorted(set(docs.groups) & set(manual.groups)):
        agree(f"[{group}] key", [(docs.groups[group], reference), (manual.groups[group], settings)])
    for named in (docs, readme, manual):
        for group in sorted(named.group_mentions - set(docs.groups)):
            said.append(
                f"settings group [{group}]: named in {named.source}; missing from {reference}"
            )
    for named in (readme, manual):
        for group in sorted(set(docs.groups) - named.group_mentions):
            said.append(f"settings group [{group}]: in {reference}; never named in {named.source}")
    return said


def self_check(docs, readme, helped, manual):
    """Each source less one item of each kind must be told: else a parser found nothing."""
    cases = []
    for named, field in (
        (docs, "inputs"),
        (docs, "entries"),
        (docs, "options"),
        (manual, "inputs"),
        (manual, "entries"),
        (manual, "options"),
        (manual, "synopsis"),
        (helped, "options"),
    ):
        items = getattr(named, field)
        if not items:
            cases.append(f"{named.source} names no {field}")
            continue
        less = copy.deepcopy(named)
        getattr(less, field).discard(sorted(items, key=str)[0])
        args = [less if n is named else n for n in (docs, readme, helped, manual)]
        if not differences(*args):
            cases.append(f"{named.source} less one of its {field} passes")
    for named in (docs, manual):
        if not named.groups or not all(named.groups.values()):
            cases.append(f"{named.source} names no settings group, or a group without keys")
            continue
        less = copy.deepcopy(named)
        group = sorted(less.groups)[0]
        less.groups[group].discard(sorted(less.groups[group])[0])
        args = [less if n is named else n for n in (docs, readme, helped, manual)]
        if not differences(*args):
            cases.append(f"{named.source} less one key of [{group}] passes")
    if not readme.inputs:
        cases.append(f"{readme.source} names no key")
    return cases


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--docs", required=True)
    parser.add_argument("--readme", required=True)
    parser.add_argument("--manual", required=True)
    parser.add_argument("--player", required=True)
    args = parser.parse_args()
    try:
        docs = read_docs(args.docs)
        readme = read_readme(args.readme)
        helped = read_help(args.player)
        manual = read_manual(args.manual)
    except (Problem, OSError) as e:
        print(f"check_manual: FAIL: {e}")
        return 1
    said = differences(docs, readme, helped, manual)
    for line in said:
        print(f"check_manual: FAIL: {line}")
    for line in self_check(docs, readme, helped, manual):
        print(f"check_manual: FAIL: the check itself: {line}")
        said.append(line)
    if said:
        print(
            "check_manual: the keys table and settings reference of docs/reading.md, "
            "nemori --help and packaging/nemori.6.in must name the same keys, entries, "
            "options and settings"
        )
        return 1
    print(
        f"check_manual: {len(docs.inputs)} inputs, {len(docs.entries)} menu entries, "
        f"{len(docs.options)} options and {len(docs.groups)} settings groups agree"
    )
    return 0


if __name__ == "__main__":
    sys.exit(main())

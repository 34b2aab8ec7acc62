#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Holds the seams that the build's include paths cannot: only src/toolkit/ touches files,
settings, picture readers, timers, libraries loaded at run time, SDL and X; the game window befriends no comfort and includes
none. Prints each breach as file:line and exits 1 when there is one.

    check_seams.py SRC_DIR
"""
import re
import sys
from pathlib import Path

# What only the toolkit may include: everything else reaches the platform through it.
TOOLKIT_ONLY = re.compile(
    r'#\s*include\s*<((?:Qt\w+/)?(?:QFile|QSaveFile|QLockFile|QSettings|QImageReader|QTimer|QLibrary)'
    r'|SDL[^>]*|xcb/[^>]*|X11/[^>]*|dlfcn\.h)>')
FRIEND = re.compile(r'\bfriend\s+(class|struct)\s+(\w+)')
INCLUDE = re.compile(r'#\s*include\s*"(\w+)/')


def breaches(src: Path):
    comforts = {p.stem for p in (src / 'comforts').glob('*.h')}
    for path in sorted(src.rglob('*')):
        if path.suffix not in ('.h', '.cpp'):
            continue
        folder = path.relative_to(src).parts[0]
        for number, line in enumerate(path.read_text(encoding='utf-8').splitlines(), 1):
            where = f'{path.relative_to(src.parent)}:{number}'
            found = TOOLKIT_ONLY.search(line)
            if found and folder != 'toolkit':
                yield f'{where}: <{found.group(1)}> outside src/toolkit/ (use the toolkit\'s seam)'
            if folder != 'player':
                continue
            found = FRIEND.search(line)
            if found and found.group(2) in comforts:
                yield f'{where}: the game window befriends the comfort {found.group(2)}'
            found = INCLUDE.search(line)
            if found and found.group(1) == 'comforts':
                yield f'{where}: the game window includes a comfort; comforts listen to it'


def main() -> int:
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src = Path(sys.argv[1])
    found = list(breaches(src))
    for breach in found:
        print(breach)
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())

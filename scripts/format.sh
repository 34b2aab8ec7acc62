#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Formats every tracked C++ file (.cpp, .h) with clang-format and the repository's .clang-format.
#   scripts/format.sh           rewrites the files that are not formatted
#   scripts/format.sh --check   changes nothing; names each file that is not formatted, exit 1
# Installs clang-format when it is missing (as test.sh does). CLANG_FORMAT names another
# binary; the layout is that of clang-format 14 (Debian 12), and other versions break lines
# differently, so a check with another version says so.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

check=0
case "${1:-}" in
--check) check=1 ;;
'') ;;
*)
    echo "usage: scripts/format.sh [--check]" >&2
    exit 2
    ;;
esac

tool=${CLANG_FORMAT:-clang-format}
[[ -n ${CLANG_FORMAT:-} ]] || command -v "$tool" >/dev/null || nemori_install clang-format
command -v "$tool" >/dev/null || nemori_die "$tool not found"
version=$("$tool" --version)
[[ $version =~ version\ 14\. ]] || nemori_say "note: $version is not clang-format 14; its layout may differ"

cd "$NEMORI_ROOT"
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || nemori_die "not a git checkout: the files are those git tracks"
files=()
while IFS= read -r -d '' file; do files+=("$file"); done < <(git ls-files -z -- '*.cpp' '*.h')
((${#files[@]} > 0)) || nemori_die "no C++ files tracked"

if ((check)); then
    # -Werror turns each place that would change into an error naming the file and line.
    "$tool" --dry-run -Werror "${files[@]}" || {
        nemori_say "not formatted (see above); run scripts/format.sh"
        exit 1
    }
    nemori_say "${#files[@]} C++ files formatted"
else
    "$tool" -i "${files[@]}"
fi

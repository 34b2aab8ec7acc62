#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package, as a reader gets it: builds it from a copy of the tree with
# dpkg-buildpackage, checks it with lintian, installs it with apt-get, checks the installed
# player, its manual page and its metadata, starts it from the desktop entry's launcher under an
# X server of its own, then purges it and checks that nothing it installed is left.
#   packaging/check-deb.sh      as root, or with sudo for apt-get
# The package and the logs go to build-deb/ (NEMORI_DEB_DIR). A nemori package already
# installed is purged first: the check needs the one it built.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/setup.sh"

started=$SECONDS
say() { printf 'check-deb: %s (%ds)\n' "$*" $((SECONDS - started)); }
die() {
    printf 'check-deb: FAIL: %s\n' "$*" >&2
    exit 1
}

nemori_install "${NEMORI_RUN_PACKAGES[@]}" "${NEMORI_DEB_PACKAGES[@]}" "${NEMORI_TEST_PACKAGES[@]}"
sudo=()
((EUID == 0)) || sudo=(sudo)

out=${NEMORI_DEB_DIR:-$NEMORI_ROOT/build-deb}
[[ $out == /* ]] || out=$NEMORI_ROOT/$out
version=$(dpkg-parsechangelog -l "$NEMORI_ROOT/debian/changelog" -S Version)
upstream=${version#*:}
upstream=${upstream%-*}
arch=$(dpkg --print-architecture)
deb=$out/nemori_${version#*:}_${arch}.deb

# ---- build: dpkg-buildpackage writes beside the source folder, so the tree is copied into
# $out first (what git tracks or would track, as it is on disk now).
rm -rf "$out"
src=$out/nemori-$upstream
mkdir -p "$src"
git -C "$NEMORI_ROOT" ls-files -z --cached --others --exclude-standard \
    | (cd "$NEMORI_ROOT" && while IFS= read -r -d '' f; do
        [[ -e $f || -L $f ]] && printf '%s\0' "$f"
    done) \
    | tar -C "$NEMORI_ROOT" --null -T - -cf - | tar -C "$src" -xf -
say "building nemori $version (log in $out/build.log)"
(cd "$src" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc -b) \
    >"$out/build.log" 2>&1 || {
    tail -40 "$out/build.log"
    die "dpkg-buildpackage failed"
}
[[ -f $deb ]] || die "no $deb after the build"
dpkg-deb --info "$deb" | sed -n '/^ Package:/,$p'

# The .changes: the package, its debug symbols and the build's record.
say "lintian"
lintian --fail-on error,warning --display-info --pedantic "${deb%.deb}.changes" \
    || die "lintian found errors or warnings"

# ---- install
leftover_package() { [[ $(dpkg-query -W -f='${db:Status-Abbrev}' nemori 2>/dev/null || true) == [ic]* ]]; }
if leftover_package; then
    say "purging the nemori package installed before"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q nemori >/dev/null
fi
installed=0
cleanup() {
    [[ -n ${game_pid:-} ]] && kill "$game_pid" 2>/dev/null
    [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    if ((installed)); then
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q nemori >/dev/null 2>&1
    fi
    [[ -n ${work:-} ]] && rm -rf "$work"
}
trap cleanup EXIT
say "installing $deb"
installed=1
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" \
    || die "apt-get install failed"
dpkg -L nemori >"$out/installed.txt"
dpkg-query -W -f='${Depends}\n' nemori | tee "$out/depends.txt"
for dependency in libsdl2-mixer-2.0-0 fonts-ipafont-gothic libqt6widgets6; do
    grep -qE "(^|, )$dependency( |,|$)" "$out/depends.txt" || die "the package does not depend on $dependency"
done
# Speech is loaded when the reader turns it on: its libraries are recommended, not required.
grep -q texttospeech "$out/depends.txt" && die "the package depends on Qt's text to speech"
grep -q '/nemori-speech.so$' "$out/installed.txt" || die "the speech module is not installed"

# ---- the installed player, as the desktop entry starts it
entry=/usr/share/applications/nemori.desktop
launcher=$(sed -n 's/^Exec=//p' "$entry" | tr -d '"')
[[ $launcher == /usr/games/nemori ]] || die "$entry starts \"$launcher\", not /usr/games/nemori"
said=$("$launcher" --version) || die "$launcher --version failed"
[[ $said == "nemori $upstream" ]] || die "$launcher --version says \"$said\", the package is $version"
say "$launcher --version: $said"
"$launcher" --check || die "$launcher --check on the installed story exited $?"
page=$(man -w nemori) || die "man -w nemori finds no page"
[[ $page == /usr/share/man/man6/nemori.6* ]] || die "man -w nemori finds $page"
MANPAGER=cat MANWIDTH=80 man nemori | grep -q -- "--check" || die "man nemori does not show the options"
say "man -w nemori: $page"
sh "$NEMORI_ROOT/packaging/check-metadata.sh" /usr/share/metainfo/nemori.metainfo.xml "$entry" "$page" \
    || die "the installed metadata does not validate"

work=$(mktemp -d /tmp/nemori-deb.XXXXXX)
# -displayfd: the server takes a free display and says which, so it is certainly its own.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || die "Xvfb gave no display in 10 s: $(tail -3 "$work/xvfb.log")"
DISPLAY=:$(head -1 "$work/display")
export DISPLAY
mkdir -p "$work/config" "$work/runtime" && chmod 700 "$work/runtime"
XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime SDL_AUDIODRIVER=dummy \
    "$launcher" >"$work/nemori.log" 2>&1 &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" | head -1) || true
[[ -n $window ]] || die "no window of $launcher on $DISPLAY within 20 s: $(tail -3 "$work/nemori.log")"
name=$(xdotool getwindowname "$window")
[[ $name == "ピルカ ネモリ" ]] || die "the first window is \"$name\", not the title"
sleep 0.5
import -window "$window" "$out/title.png"
colors=$(identify -format %k "$out/title.png")
((colors > 16)) || die "the title window shows $colors colors: it did not draw (see $out/title.png)"
say "the title \"$name\" shows on $DISPLAY ($colors colors, $out/title.png)"
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=''

# ---- purge: every file the package put there goes, and every folder no other package keeps
say "purging"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q nemori || die "apt-get purge failed"
installed=0
! leftover_package || die "dpkg still knows nemori after the purge"
left=()
while IFS= read -r path; do
    [[ $path != /. && ( -e $path || -L $path ) ]] || continue
    [[ -d $path && ! -L $path ]] && dpkg-query -S "$path" >/dev/null 2>&1 && continue
    left+=("$path")
done <"$out/installed.txt"
((${#left[@]} == 0)) || die "left after the purge: ${left[*]}"
say "passed: built, lintian clean, installed, checked, started, purged ($(wc -l <"$out/installed.txt") paths gone)"

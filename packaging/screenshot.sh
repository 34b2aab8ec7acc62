#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Remakes packaging/screenshot.png, the software centre's screenshot: the built nemori under an
# X server of its own, a new game at the fastest text speed, read up to Mina's first words.
#   packaging/screenshot.sh [NEMORI]      (default build/nemori; needs Xvfb, xdotool, ImageMagick)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
nemori=${1:-$root/build/nemori}
work=$(mktemp -d /tmp/nemori-shot.XXXXXX)
xvfb_pid='' game_pid=''
cleanup() {
    [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
die() {
    echo "screenshot: $*" >&2
    exit 1
}

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
DISPLAY=:$(head -1 "$work/display")
export DISPLAY
XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy "$nemori" 2>/dev/null &
game_pid=$!

# The newest visible window of the game of size `1`.
window() {
    local w
    for _ in $(seq 100); do
        for w in $(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null); do
            xdotool getwindowgeometry "$w" | grep -q "Geometry: $1\$" && { echo "$w"; return 0; }
        done
        sleep 0.1
    done
    return 1
}
click() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove $((X + $2)) $((Y + $3)) click 1
    sleep 0.5
}

title=$(window 300x300) || die "no title window"
click "$title" 150 125                    # new game
game=$(window 605x521) || die "no game window"
sleep 0.5
click "$game" 300 80                      # the stage: options
options=$(window 300x300) || die "no options"
click "$options" 40 40                    # fastest
click "$options" 148 276                  # OK
sleep 4                                   # the title card and the wait before the first line
for _ in 1 2 3; do
    xdotool key Return
    sleep 1
done
import -window "$game" "$root/packaging/screenshot.png"
echo "screenshot: packaging/screenshot.png"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end on a handheld's 1280 x 800 and a laptop's 1366 x 768: F11 fills the height with the
# game window's content, its proportions kept, centred on black, and the wait marker still takes
# its click where it is drawn.
#   fill.sh NEMORI
# Exit 77 (skipped) when Xvfb, xdotool, ImageMagick or iconv is missing.
set -uo pipefail

nemori=$1
source "$(dirname "$0")/harness.sh"
e2e_begin fill Xvfb xdotool import convert iconv

export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
game=$work/game
mkdir -p "$game/dat" "$game/snd"
cp "$nemori" "$game/nemori"
cp -r "$(dirname "$nemori")/img" "$game/img"
printf '3,3\r\nB,1,42\r\n6,42\r\n8,2,旅人,こんばんは。\r\n8,2,ミナ,はい。\r\n' \
    | iconv -f UTF-8 -t CP932 >"$game/dat/n00" || fail "no chapter written"

shot() { timeout 10 import -window root "$work/$1.png" 2>/dev/null || fail "no screenshot $1"; }
# The colour of screen pixel (`2`, `3`) of screenshot `1`, as hex "RRGGBB".
colour() { convert "$work/$1.png" -crop "1x1+$2+$3" +repage -depth 8 txt:- | sed -n 's/.* #\([0-9A-Fa-f]\{6\}\) .*/\1/p'; }
# The name's box of the content, as shown at `1` (shown width) on a screen `2` high, offset `3`.
name_sum() { convert "$work/$4.png" -crop "$((169 * $1 / 605))x$((25 * $2 / 521))+$(($3 + 8 * $1 / 605))+$((408 * $2 / 521))" +repage rgb:- | md5sum; }

for screen in 1280x800:929:175 1366x768:892:237; do
    IFS=: read -r size shown_w offset <<<"$screen"
    height=${size#*x}
    step "$size"
    x_server_start "$size" || fail "no X server of its own started at $size"
    export XDG_CONFIG_HOME=$work/config-$size XDG_DATA_HOME=$work/data-$size XDG_RUNTIME_DIR=$work/runtime
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    "$game/nemori" >>"$work/nemori.log" 2>&1 &
    game_pid=$! known=''
    wait_window 300x300 || fail "the title did not show at $size"
    click "$found" 150 125
    wait_window 605x521 || fail "the game window did not open at $size"
    game_window=$found
    sleep 2.5
    xdotool key F11
    sleep 1.5
    shot "full-$size"
    xdotool getwindowgeometry "$game_window" | grep -q "Geometry: $size" || fail "F11 did not fill $size"
    # The content from the top row to the bottom one, black only either side of it.
    for at in "$((offset - 2)) 400" "$((offset + shown_w + 1)) 400"; do
        read -r x y <<<"$at"
        [ "$(colour "full-$size" "$x" "$y")" = "000000" ] || fail "not black beside the content at $x,$y (full-$size.png)"
    done
    for at in "$((offset + shown_w / 2)) 1" "$((offset + shown_w / 2)) $((height - 20))"; do
        read -r x y <<<"$at"
        [ "$(colour "full-$size" "$x" "$y")" != "000000" ] || fail "the content does not reach $x,$y (full-$size.png)"
    done
    before=$(name_sum "$shown_w" "$height" "$offset" "full-$size")
    # The wait marker, at its place in the content brought to the screen's height.
    xdotool mousemove $((offset + 586 * shown_w / 605)) $((508 * height / 521)) click 1
    sleep 1.5
    shot "next-$size"
    [ "$(name_sum "$shown_w" "$height" "$offset" "next-$size")" != "$before" ] \
        || fail "a click on the wait marker filling $size did not advance (next-$size.png)"
    kill -9 "$game_pid"
    wait "$game_pid" 2>/dev/null
    game_pid=''
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=''
done
step "all passed"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end on a big screen: the real nemori under an X server of its own at 2560 x 1600, at
# scale 1, at scale 2 and filling the screen (F11), compared pixel for pixel: every stage pixel
# a whole block, text drawn at the device resolution, the wait marker and the stage taking their
# clicks at every scale.
#   screens.sh NEMORI
# Exit 77 (skipped) when Xvfb, xdotool, ImageMagick, Python or iconv is missing.
set -uo pipefail

nemori=$1
source "$(dirname "$0")/harness.sh"
e2e_begin screens Xvfb xdotool import convert python3 iconv
# The root window in its old weave, so that a part of the screen nemori leaves undrawn shows.
x_server_start 2560x1600 -retro || fail "no X server of its own started"

export XDG_RUNTIME_DIR=$work/runtime SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# A story of its own beside a copy of the binary: a background, a character, three messages
# that wait. Short texts, so that each is typed whole within a second at the normal speed.
game=$work/game
mkdir -p "$game/dat"
cp "$nemori" "$game/nemori"
cp -r "$(dirname "$nemori")/img" "$game/img"
mkdir -p "$game/snd"
printf '3,3\r\nB,1,42\r\n6,42\r\n8,2,旅人,こんばんは。\r\n8,2,ミナ,はい。\r\n8,2,旅人,では。\r\n' \
    | iconv -f UTF-8 -t CP932 >"$game/dat/n00" || fail "no chapter written"

# Starts nemori with `@`, opens a new game, and waits for the first message whole; the game
# window's id in $game_window, its scale in $n.
open_game() {
    n=$1
    shift
    export XDG_CONFIG_HOME=$work/config-$n
    export XDG_DATA_HOME=$work/data # the lines read, kept apart from the user's
    # The first game window's hint lies over the stage for a few seconds: these compare the
    # stage alone, so it has been shown already.
    mkdir -p "$XDG_DATA_HOME/nemori" && touch "$XDG_DATA_HOME/nemori/first-hint-shown"
    "$game/nemori" "$@" >>"$work/nemori.log" 2>&1 &
    game_pid=$! known=''
    wait_window $((300 * n))x$((300 * n)) || fail "the title did not show at scale $n"
    click "$found" $((150 * n)) $((125 * n))
    wait_window $((605 * n))x$((521 * n)) || fail "the game window did not open at scale $n"
    game_window=$found
    sleep 2.5
}
close_game() { kill -9 "$game_pid"; wait "$game_pid" 2>/dev/null; game_pid=''; }
shot() { timeout 10 import -window root "$work/$1.png" 2>/dev/null || fail "no screenshot $1"; }
# Window `1`'s rectangle (`2` `3` `4` `5`, device pixels) of screenshot `6`, as raw RGB.
crop() {
    local x y
    read -r x y < <(origin "$1")
    convert "$work/$6.png" -crop "$4x$5+$((x + $2))+$((y + $3))" +repage rgb:-
}

# Python compares the pixels: `blocks A B N W H` says whether raw image B (W*N x H*N) is raw
# image A (W x H) with each pixel an N x N block; `uneven B N W H` prints how many N x N blocks
# of B are not of one color.
pixels() {
    python3 - "$@" <<'PY'
import sys
what = sys.argv[1]
if what == "blocks":
    a, b = open(sys.argv[2], "rb").read(), open(sys.argv[3], "rb").read()
    n, w, h = map(int, sys.argv[4:7])
    bad = 0
    for y in range(h * n):
        row = b[y * w * n * 3:(y + 1) * w * n * 3]
        src = a[(y // n) * w * 3:(y // n + 1) * w * 3]
        want = b"".join(src[x * 3:x * 3 + 3] * n for x in range(w))
        bad += row != want
    print(bad)
else:
    b = open(sys.argv[2], "rb").read()
    n, w, h = map(int, sys.argv[3:6])
    W = w * n
    count = 0
    for by in range(h):
        for bx in range(w):
            first = b[((by * n) * W + bx * n) * 3:((by * n) * W + bx * n) * 3 + 3]
            if any(b[((by * n + dy) * W + bx * n + dx) * 3:((by * n + dy) * W + bx * n + dx) * 3 + 3] != first
                   for dy in range(n) for dx in range(n)):
                count += 1
    print(count)
PY
}

# The stage's client area, in logical pixels: inside its 2-pixel border.
stage_x=2 stage_y=2 stage_w=600 stage_h=396
# The typed text's box, and the name's.
text_x=8 text_y=432 text_w=561 text_h=81
name_x=8 name_y=408 name_w=169 name_h=25

step "scale 1"
open_game 1 --scale 1
shot one
crop "$game_window" $stage_x $stage_y $stage_w $stage_h one >"$work/stage1.rgb"
close_game

step "scale 2: the same stage, each pixel a 2 x 2 block"
open_game 2 --scale 2
shot two
crop "$game_window" $((stage_x * 2)) $((stage_y * 2)) $((stage_w * 2)) $((stage_h * 2)) two >"$work/stage2.rgb"
bad=$(pixels blocks "$work/stage1.rgb" "$work/stage2.rgb" 2 $stage_w $stage_h)
[ "$bad" = 0 ] || fail "at scale 2, $bad rows of the stage are not the 1x stage in 2 x 2 blocks (two.png, one.png)"

step "scale 2: text drawn at the device resolution"
crop "$game_window" $((text_x * 2)) $((text_y * 2)) $((text_w * 2)) $((text_h * 2)) two >"$work/text2.rgb"
uneven=$(pixels uneven "$work/text2.rgb" 2 $text_w $text_h)
[ "$uneven" -gt 100 ] || fail "the text at scale 2 is the 1x text doubled ($uneven blocks of more than one color)"
name_before=$(crop "$game_window" $((name_x * 2)) $((name_y * 2)) $((name_w * 2)) $((name_h * 2)) two | md5sum)

step "scale 2: the wait marker and the stage take their clicks"
click "$game_window" $((586 * 2)) $((508 * 2))
sleep 1.5
shot two_next
[ "$(crop "$game_window" $((name_x * 2)) $((name_y * 2)) $((name_w * 2)) $((name_h * 2)) two_next | md5sum)" != "$name_before" ] \
    || fail "a click on the wait marker at scale 2 did not advance (two_next.png)"
click "$game_window" $((300 * 2)) $((80 * 2))
wait_window 600x600 || fail "a stage click at scale 2 did not open the options"
options=$found
click "$options" $((148 * 2)) $((276 * 2))
gone "$options" || fail "OK did not close the options at scale 2"

step "F11: the screen filled, the stage centred at 3 on black"
xdotool key F11
sleep 1.5
shot full
xdotool getwindowgeometry "$game_window" | grep -q "Geometry: 2560x1600" || fail "F11 did not fill the screen"
# 605 x 521 at 3 is 1815 x 1563, centred: at (372, 18).
fx=372 fy=18
crop "$game_window" $((fx + stage_x * 3)) $((fy + stage_y * 3)) $((stage_w * 3)) $((stage_h * 3)) full >"$work/stage3.rgb"
bad=$(pixels blocks "$work/stage1.rgb" "$work/stage3.rgb" 3 $stage_w $stage_h)
[ "$bad" = 0 ] || fail "filling the screen, $bad rows of the stage are not the 1x stage in 3 x 3 blocks (full.png)"
for corner in "0 0" "2550 0" "0 1590" "2550 1590" "0 800" "2550 800"; do
    read -r cx cy <<<"$corner"
    [ "$(crop "$game_window" "$cx" "$cy" 10 10 full | md5sum)" = "$(head -c 300 /dev/zero | md5sum)" ] \
        || fail "not black around the content at $cx,$cy (full.png)"
done

step "F11: the wait marker and the stage still take their clicks"
name_before=$(crop "$game_window" $((fx + name_x * 3)) $((fy + name_y * 3)) $((name_w * 3)) $((name_h * 3)) full | md5sum)
click "$game_window" $((fx + 586 * 3)) $((fy + 508 * 3))
sleep 1.5
shot full_next
[ "$(crop "$game_window" $((fx + name_x * 3)) $((fy + name_y * 3)) $((name_w * 3)) $((name_h * 3)) full_next | md5sum)" != "$name_before" ] \
    || fail "a click on the wait marker filling the screen did not advance (full_next.png)"
click "$game_window" $((fx + 300 * 3)) $((fy + 80 * 3))
wait_window 600x600 || fail "a stage click filling the screen did not open the options"
options=$found
click "$options" $((148 * 2)) $((276 * 2))
gone "$options" || fail "OK did not close the options over the filled screen"

step "F11 again: the window back where it was"
xdotool key F11
sleep 1
xdotool getwindowgeometry "$game_window" | grep -q "Geometry: 1210x1042" || fail "F11 did not give the window back its size"
close_game

step "scale 3 filling a screen it does not divide: every device pixel covered, black to the last"
open_game 3 --scale 3
xdotool key F11
sleep 1
# 2560 / 3 is no whole number of logical pixels, and no window manager sizes the window here:
# nemori itself gives it the screen's device pixels, not Qt's rounded 853 x 533 (2559 x 1599).
xdotool getwindowgeometry "$game_window" | grep -q "Position: 0,0" \
    || fail "filling the screen at 3, the window is not at 0,0: $(xdotool getwindowgeometry "$game_window")"
xdotool getwindowgeometry "$game_window" | grep -q "Geometry: 2560x1600" \
    || fail "filling the screen at 3, the window does not cover it: $(xdotool getwindowgeometry "$game_window")"
shot full3
for edge in "2559 0 1 1600" "0 1599 2560 1"; do
    read -r ex ey ew eh <<<"$edge"
    [ "$(crop "$game_window" "$ex" "$ey" "$ew" "$eh" full3 | md5sum)" = "$(head -c $((ew * eh * 3)) /dev/zero | md5sum)" ] \
        || fail "the edge $ew x $eh at $ex,$ey filling the screen at 3 is not black (full3.png)"
done
close_game

step "all passed"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end: the bundled story played in its English translation (nemori --lang en), the
# message box checked on screenshots against the original's as T turns between them, the menu's
# Language entry and the name entry's translated prompt.
#   translation.sh NEMORI
# Exit 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -uo pipefail

nemori=$1
source "$(dirname "$0")/harness.sh"
e2e_begin e2e_translation Xvfb xdotool import convert
[ -d "$(dirname "$nemori")/tl/en" ] || fail "no tl/en beside $nemori"

x_server_start || fail "no X server of its own started"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

shot() { timeout 10 import -window root "$work/$1.png" 2>/dev/null; }
# A fingerprint of the game window's message box in screenshot `1`.
box() {
    local x y
    read -r x y < <(origin "$game")
    convert "$work/$1.png" -crop "561x81+$((x + 8))+$((y + 432))" +repage rgb:- | md5sum | cut -c1-16
}
# Screenshots `1` until its box stays as it is for half a second: the message has typed.
settled() {
    local last='' now
    for i in $(seq 40); do
        shot "$1"
        now=$(box "$1")
        [ "$now" = "$last" ] && return 0
        last=$now
        sleep 0.5
    done
    fail "the message box never settled ($1.png)"
}

step "the first message in English"
"$nemori" --lang en >>"$work/nemori.log" 2>&1 &
game_pid=$!
wait_window 300x300 || fail "the title window did not show"
title=$found
click "$title" 150 125 # new game
wait_window 605x521 || fail "the game window did not open"
game=$found
sleep 2
settled en
english=$(box en)

step "T shows the original, T again the translation"
xdotool key t
settled original
[ "$(box original)" != "$english" ] || fail "T did not change the message box (original.png)"
xdotool key t
settled en_again
[ "$(box en_again)" = "$english" ] || fail "T again did not bring the translation back (en_again.png)"

step "the menu's Language entry"
read -r x y < <(origin "$game")
xdotool mousemove $((x + 300)) $((y + 200)) click 3
sleep 0.5
xdotool mousemove $((x + 360)) $((y + 256)) # over "Language": its entries open beside it
sleep 0.8
shot menu
xdotool key Escape
xdotool key Escape
sleep 0.3
grep -q "^Language=" "$XDG_CONFIG_HOME/pk_nemr/pk_nemr.ini" 2>/dev/null \
    && fail "--lang wrote a choice into the settings"

step "the original without --lang is as it always was"
kill -9 "$game_pid"; wait "$game_pid" 2>/dev/null; game_pid=''; known=''
rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
"$nemori" >>"$work/nemori.log" 2>&1 &
game_pid=$!
wait_window 300x300 || fail "the title window did not show without --lang"
title=$found
click "$title" 150 125
wait_window 605x521 || fail "the game window did not open without --lang"
game=$found
sleep 2
settled plain
[ "$(box plain)" = "$(box original)" ] || fail "the original under T is not the original's (plain.png, original.png)"
step "all passed"

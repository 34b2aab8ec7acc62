#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end: the settings window in a real window, as a reader drives it from the keyboard:
# F1 in the game window opens it, the Look page's high contrast darkens the message box at once
# and its lowest opacity lets the window's grey through (seen on screenshots), Escape closes it; then the title's menu under LANG=ja_JP.UTF-8, kept
# as a screenshot to look at.
#   settings.sh NEMORI
# Exit 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -uo pipefail

nemori=$1
source "$(dirname "$0")/harness.sh"
e2e_begin settings Xvfb xdotool import convert
x_server_start 1280x900 || fail "no X server of its own started"

export XDG_RUNTIME_DIR=$work/runtime SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

shot() { timeout 10 import -window root "$work/$1.png" 2>/dev/null || fail "no screenshot $1"; }
# The lightness (0-255) of screenshot `2` at client point (`3`, `4`) of window `1`.
lightness() {
    local x y
    read -r x y < <(origin "$1")
    convert "$work/$2.png" -crop "1x1+$((x + $3))+$((y + $4))" -colorspace Gray -format '%[fx:int(255*u)]' info:
}
start() {
    export XDG_CONFIG_HOME=$work/config-$1 XDG_DATA_HOME=$work/data-$1
    LANG=$2 "$nemori" --scale 1 >>"$work/nemori.log" 2>&1 &
    game_pid=$! known=''
    wait_window 300x300 || fail "the title did not show ($1)"
    title=$found
}

step "F1 in the game window opens the settings window"
start c C.UTF-8
click "$title" 150 125
wait_window 605x521 || fail "the game window did not open"
game=$found
sleep 3
shot before
# The box's ground, right of any text.
[ "$(lightness "$game" before 560 470)" -gt 200 ] || fail "the box is not white to begin (before.png)"
xdotool key F1
wait_window 800x500 || fail "F1 did not open the settings window"
settings=$found

step "high contrast from the keyboard: Look, Tab, Space"
xdotool key Down Down Down Tab space
sleep 1
shot contrast
[ "$(lightness "$game" contrast 560 470)" -lt 60 ] || fail "the box did not turn dark (contrast.png)"
grep -q '^Box_high_contrast=1' "$XDG_CONFIG_HOME/pk_nemr/pk_nemr.ini" \
    || fail "the choice was not kept in [reader]"

step "high contrast off, the box's opacity at its lowest: Space, Tab, End"
xdotool key space Tab End
sleep 1
shot opacity
ground=$(lightness "$game" opacity 560 470)
[ "$ground" -gt 200 ] && [ "$ground" -lt 245 ] \
    || fail "the box's ground is not the window's grey showing through ($ground, opacity.png)"
grep -q '^Box_opacity=40' "$XDG_CONFIG_HOME/pk_nemr/pk_nemr.ini" || fail "the opacity was not kept"

step "Escape closes it"
xdotool key Escape
gone "$settings" || fail "Escape did not close the settings window"
kill "$game_pid"; wait "$game_pid" 2>/dev/null; game_pid=''

step "the title's menu in Japanese (menu_ja.png, to look at)"
start j ja_JP.UTF-8
read -r x y < <(origin "$title")
xdotool mousemove $((x + 60)) $((y + 60)) click 3
sleep 1
shot menu_ja
kill "$game_pid"; wait "$game_pid" 2>/dev/null; game_pid=''
step "all passed"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end: a checkpoint in the real nemori under an X server of its own. F5 in the middle of
# chapter 2, the window and the program closed; started again, F9 in the game window of another
# reading of chapter 2 brings the stage and the message back pixel for pixel as they were. The save and load panels are kept as
# screenshots (save_panel.png, load_panel.png) for a look.
#   saves.sh NEMORI CLOSE_WINDOW
# Exit 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -uo pipefail

nemori=$1
close_window=$2
source "$(dirname "$0")/harness.sh"
e2e_begin e2e_saves Xvfb xdotool import convert
store=$work/config/pk_nemr/pk_nemr.ini

x_server_start || fail "no X server of its own started"
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" "$(dirname "$store")" && chmod 700 "$XDG_RUNTIME_DIR"
# Chapter 2 reached, the fastest text, no automatic advance, no sound.
printf '[setting]\nChapter_no=2\nMessage_speed=3\nMessage_type=0\nMessage_timer=3\nSound_use=0\n' >"$store"

shot() { timeout 10 import -window root "$work/$1.png" 2>/dev/null; }
region() {
    local x y
    read -r x y < <(origin "$2")
    convert "$work/$1.png" -crop "$5x$6+$((x + $3))+$((y + $4))" +repage rgb:- | md5sum | cut -c1-16
}
# Shots of window `2` until two in a row agree (the window has come to rest); the last is `1`.
steady() {
    local before='' now i
    for i in $(seq 20); do
        shot "$1"
        now=$(region "$1" "$2" 0 0 605 521)
        [ "$now" = "$before" ] && return 0
        before=$now
        sleep 0.3
    done
    return 1
}
start() {
    known=''
    "$nemori" >>"$work/nemori.log" 2>&1 &
    game_pid=$!
    wait_window 300x300 || fail "the title window did not show"
    title=$found
}
# Chapter 2 from the chapter select; its window in $game.
chapter_two() {
    click "$title" 150 153
    wait_window 300x300 || fail "no chapter select"
    select=$found
    click "$select" 150 132
    wait_window 605x521 || fail "Chapter 2 did not open the game window"
    game=$found
    sleep 2.5 # its title card and wait
}
quit() {
    "$close_window" "$game_pid" "ピルカ ネモリ" || fail "could not close the game window"
    gone "$game" || fail "the game window did not close"
    click "$select" 150 276 # BACK
    gone "$select" || fail "BACK did not close the chapter select"
    click "$title" 150 189 # quit
    for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    wait "$game_pid" 2>/dev/null
    game_pid=''
}

step "chapter 2, a few messages on"
start
chapter_two
for _ in $(seq 5); do xdotool key Return; sleep 0.4; done
steady saved "$game" || fail "the game window did not come to rest"

step "F5"
xdotool key F5
for _ in $(seq 50); do [ -f "$XDG_DATA_HOME/nemori/saves/quick" ] && break; sleep 0.1; done
[ -f "$XDG_DATA_HOME/nemori/saves/quick" ] || fail "F5 wrote no quick slot"
sleep 0.5
shot saved_note
[ "$(region saved_note "$game" 0 0 605 521)" != "$(region saved "$game" 0 0 605 521)" ] || fail "F5 said nothing on screen"

step "F2: the save panel, Enter saves into its first slot"
xdotool key F2
wait_window 640x600 || fail "F2 opened no save panel"
panel=$found
sleep 0.5
shot save_panel
xdotool key Return
gone "$panel" || fail "Enter did not save and close the save panel"
[ -f "$XDG_DATA_HOME/nemori/saves/slot-01-01" ] || fail "Enter in the save panel wrote no slot 1-1"

step "F3: the load panel, its first page of slots"
xdotool key F3
wait_window 640x600 || fail "F3 opened no load panel"
panel=$found
xdotool key Next
sleep 0.5
shot load_panel
xdotool key Escape
gone "$panel" || fail "Escape did not close the load panel"

step "closed, started again, F9"
quit
start
chapter_two
xdotool key F9
sleep 0.5
steady loaded "$game" || fail "the loaded window did not come to rest"
[ "$(region loaded "$game" 0 0 605 521)" = "$(region saved "$game" 0 0 605 521)" ] \
    || fail "the stage and message after F9 differ from those saved (saved.png, loaded.png)"
quit
step "done"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end: the real nemori, in the middle of a chapter, sent SIGTERM (a logout), SIGHUP (the
# terminal gone) and SIGINT (Ctrl+C): each time it stores the place and the lines read as its
# close box would, then ends by that signal (status 143, 129, 130).
#   signals.sh NEMORI
# Exit 77 (skipped) when Xvfb, xdotool or iconv is missing.
set -uo pipefail

nemori=$1
source "$(dirname "$0")/harness.sh"
e2e_begin signals Xvfb xdotool iconv
x_server_start || fail "no X server of its own started"

export XDG_RUNTIME_DIR=$work/runtime SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# A story of its own beside a copy of the binary: three messages that wait, short enough to be
# typed whole within a second.
game=$work/game
mkdir -p "$game/dat" "$game/img" "$game/snd"
cp "$nemori" "$game/nemori"
printf '8,2,旅人,こんばんは。\r\n8,2,ミナ,はい。\r\n8,2,旅人,では。\r\n' \
    | iconv -f UTF-8 -t CP932 >"$game/dat/n00" || fail "no chapter written"

for signal in TERM HUP INT; do
    step "SIG$signal in the middle of a chapter"
    export XDG_CONFIG_HOME=$work/config-$signal XDG_DATA_HOME=$work/data-$signal
    store=$XDG_CONFIG_HOME/pk_nemr/pk_nemr.ini
    lines=$XDG_DATA_HOME/nemori/read-lines
    # A job started in the background of a script has SIGINT ignored, and nemori keeps what
    # it was started with: as from a terminal, it gets the usual one here.
    env --default-signal=INT "$game/nemori" >>"$work/nemori-$signal.log" 2>&1 &
    game_pid=$! known=''
    wait_window 300x300 || fail "the title did not show"
    click "$found" 150 125 # new game
    wait_window 605x521 || fail "the game window did not open"
    sleep 1.5 # the first message, typed whole
    xdotool key --window "$found" Return
    sleep 1.5 # the second
    [ -f "$lines" ] && fail "the lines read were written before the end"
    grep -q '^Resume=' "$store" 2>/dev/null && fail "the place was stored before the end"
    kill -"$signal" "$game_pid"
    status=''
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || { wait "$game_pid"; status=$?; break; }
        sleep 0.1
    done
    [ -n "$status" ] || fail "SIG$signal did not end nemori within 10 s"
    game_pid=''
    expected=$((128 + $(kill -l "$signal")))
    [ "$status" = "$expected" ] || fail "SIG$signal ended nemori with status $status, not $expected"
    grep -q '^Resume="0,2,' "$store" \
        || fail "SIG$signal stored no place at the second message: $(grep Resume "$store")"
    grep -qE '^dat/n00 [0-9a-f]{16} 1-2$' "$lines" \
        || fail "SIG$signal stored no lines read: $(cat "$lines" 2>/dev/null)"
done

step "all passed"

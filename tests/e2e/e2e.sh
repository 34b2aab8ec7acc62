#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end: the real nemori under an X server of its own, driven by xdotool as a reader would,
# checked on screenshots and on the settings file after each step.
#   e2e.sh NEMORI CLOSE_WINDOW
# Exit 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -uo pipefail

nemori=$1
close_window=$2
source "$(dirname "$0")/harness.sh"
e2e_begin e2e Xvfb xdotool import convert
store=$work/config/pk_nemr/pk_nemr.ini
# Inside the loops that press Enter: fails at once when nemori or the X server is gone, and
# once $SECONDS passes the step's deadline `1` (set at several times what the step takes here),
# so that a run that went wrong says why within a minute or two instead of pressing on.
still_going() {
    [ -n "$game_pid" ] && ! kill -0 "$game_pid" 2>/dev/null && fail "nemori ended while $2"
    [ -n "$(x_server_trouble)" ] && fail "the X server failed while $2"
    [ "$SECONDS" -lt "$1" ] || fail "$2 took too long; the last screenshots are in $work"
}

x_server_start || fail "no X server of its own started"

export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
export XDG_DATA_HOME=$work/data # the lines read, kept apart from the user's
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/audio.raw
export QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# Screenshots go to the pictures folder the desktop names: one of the run's own.
mkdir -p "$XDG_CONFIG_HOME" && printf 'XDG_PICTURES_DIR="%s"\n' "$work/pictures" >"$XDG_CONFIG_HOME/user-dirs.dirs"

start() {
    "$nemori" >>"$work/nemori.log" 2>&1 &
    game_pid=$!
    wait_window 300x300 || fail "the title window did not show"
    title=$found
}

hover() {
    local x y
    read -r x y < <(origin "$1")
    xdotool mousemove $((x + $2)) $((y + $3))
    sleep 0.3
}
shot() { timeout 10 import -window root "$work/$1.png" 2>/dev/null; }
# A fingerprint of a rectangle of a screenshot, in window `2`'s coordinates.
region() {
    local x y
    read -r x y < <(origin "$2")
    convert "$work/$1.png" -crop "$5x$6+$((x + $3))+$((y + $4))" +repage rgb:- | md5sum | cut -c1-16
}
# How many pixels of a rectangle (in window `2`'s coordinates) are exactly `7` (hex, "FF0080").
count_color() {
    local x y
    read -r x y < <(origin "$2")
    convert "$work/$1.png" -crop "$5x$6+$((x + $3))+$((y + $4))" +repage -depth 8 txt:- \
        | grep -ci "#$7\b"
}
# Whether some pixel of the rectangle is not `7`.
not_color() { [ "$(count_color "$@")" -lt $(($5 * $6)) ]; }
key_pixels() { count_color "$1" "$2" 2 2 600 396 FF0080; }
store_has() { [ -f "$store" ] && grep -qx "$1" "$store"; }
wait_store() {
    for _ in $(seq 100); do store_has "$1" && return 0; sleep 0.1; done
    return 1
}

# Closed in the middle of chapter 2, nemori offers to resume it from the title's right-click
# menu, and the game window opens on the stage and the message it was closed at.
resume_where_closed() {
    local select before after
    sed -i 's/^Message_type=.*/Message_type=0/' "$store" # the message waits for the reader
    known=''
    start
    click "$title" 150 153
    wait_window 300x300 || fail "no chapter select"
    select=$found
    click "$select" 150 132   # Chapter 2
    wait_window 605x521 || fail "Chapter 2 did not open the game window"
    game=$found
    sleep 2.5   # its title card and wait
    for _ in $(seq 8); do xdotool key Return; sleep 0.4; done
    before=''
    for i in $(seq 20); do
        shot "resume_before$i"
        [ -n "$before" ] && [ "$(region "resume_before$i" "$game" 0 0 605 521)" = "$before" ] && break
        before=$(region "resume_before$i" "$game" 0 0 605 521)
        sleep 0.3
    done
    cp "$work/resume_before$i.png" "$work/resume_before.png"
    not_color resume_before "$game" 8 432 569 81 FFFFFF || fail "no message before closing (resume_before.png)"
    "$close_window" "$game_pid" "ピルカ ネモリ" || fail "could not close the game window"
    gone "$game" || fail "the game window did not close"
    grep -q '^Resume="2,' "$store" || fail "closing mid-chapter stored no place: $(grep Resume "$store")"
    click "$select" 150 276   # BACK
    gone "$select" || fail "BACK did not close the chapter select"
    click "$title" 150 189    # quit
    for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    wait "$game_pid" 2>/dev/null; game_pid=''; known=''

    start
    local x y
    read -r x y < <(origin "$title")
    xdotool mousemove $((x + 60)) $((y + 60)) click 3
    sleep 0.5
    shot resume_menu
    xdotool key Down Return   # the first entry: the title's own
    wait_window 605x521 || fail "resume did not open the game window (resume_menu.png)"
    game=$found
    after=''
    for i in $(seq 20); do
        shot "resume_after$i"
        [ -n "$after" ] && [ "$(region "resume_after$i" "$game" 0 0 605 521)" = "$after" ] && break
        after=$(region "resume_after$i" "$game" 0 0 605 521)
        sleep 0.3
    done
    cp "$work/resume_after$i.png" "$work/resume_after.png"
    [ "$(region resume_after "$game" 0 400 605 121)" = "$(region resume_before "$game" 0 400 605 121)" ] \
        || fail "the resumed message is not the one closed at (resume_before.png, resume_after.png)"
    [ "$(region resume_after "$game" 0 0 605 400)" = "$(region resume_before "$game" 0 0 605 400)" ] \
        || fail "the resumed stage is not the one closed at (resume_before.png, resume_after.png)"
    "$close_window" "$game_pid" "ピルカ ネモリ"
    gone "$game" || fail "the game window did not close"
    click "$title" 150 189
    for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    game_pid=''; known=''
}

# The title from the keyboard: the arrow keys light the entries in turn and Enter opens the lit
# one; in the chapter select a focus frame shows only once a key moved the focus, and Enter
# presses the focused BACK. Called with the title showing continue.
keys_on_the_title() {
    step "the title and the chapter select from the keyboard"
    hover "$title" 20 20 # the background: nothing lit, and the pointer's window takes the keys
    shot keys0
    xdotool key Down
    sleep 0.3
    shot keys1
    [ "$(region keys0 "$title" 119 114 63 22)" != "$(region keys1 "$title" 119 114 63 22)" ] || fail "Down did not light new game"
    xdotool key Down
    sleep 0.3
    shot keys2
    [ "$(region keys0 "$title" 119 114 63 22)" = "$(region keys2 "$title" 119 114 63 22)" ] || fail "new game stayed lit after the second Down"
    [ "$(region keys0 "$title" 119 141 63 24)" != "$(region keys2 "$title" 119 141 63 24)" ] || fail "the second Down did not light continue"
    xdotool key Return
    wait_window 300x300 || fail "Enter on continue did not open the chapter select"
    local select=$found
    sleep 0.3
    shot keys_select0
    [ "$(count_color keys_select0 "$select" 5 261 291 31 FFD000)" = 0 ] || fail "a focus frame showed before any key (keys_select0.png)"
    xdotool key Tab
    sleep 0.3
    shot keys_select1
    [ "$(count_color keys_select1 "$select" 5 261 291 31 FFD000)" -gt 100 ] || fail "Tab showed no focus frame on BACK (keys_select1.png)"
    xdotool key Return
    gone "$select" || fail "Enter on BACK did not close the chapter select"
}

# The backlog three messages after the name entry: Page Up shows the messages over the stage and
# the message area, the reading waits beneath it (Space does nothing), Escape closes it and the
# reading goes on; Backspace then rolls back to the third message, pixel for pixel as it was.
backlog_after_three_messages() {
    step "the backlog after three messages"
    local i now previous='' settled=0 shown=0 moved=0 whole="0 0 605 521"
    # At the fastest speed a message shows whole at once.
    for i in $(seq 100); do
        shot backlog_first
        not_color backlog_first "$game" 8 432 560 72 FFFFFF && { shown=1; break; }
        sleep 0.1
    done
    [ $shown = 1 ] || fail "the first message never showed (backlog_first.png)"
    for i in 2 3; do xdotool key Return; sleep 0.3; done
    # Two shots alike: the third message is drawn whole.
    for i in $(seq 30); do
        shot backlog_before
        # shellcheck disable=SC2086
        now=$(region backlog_before "$game" $whole)
        [ "$now" = "$previous" ] && { settled=1; break; }
        previous=$now
        sleep 0.2
    done
    [ $settled = 1 ] || fail "the window never stood still at the third message"
    xdotool key Prior
    shown=0
    for i in $(seq 30); do
        shot backlog_open
        # Over the stage and over the whole message area, whose white it hides.
        # shellcheck disable=SC2086
        [ "$(region backlog_open "$game" 2 2 600 396)" != "$(region backlog_before "$game" 2 2 600 396)" ] \
            && [ "$(count_color backlog_open "$game" 8 432 560 72 FFFFFF)" -lt 1000 ] && { shown=1; break; }
        sleep 0.2
    done
    [ $shown = 1 ] || fail "Page Up showed no backlog over the stage and the message area (backlog_open.png)"
    sleep 0.3
    shot backlog_open
    xdotool key space
    sleep 0.5
    shot backlog_held
    # shellcheck disable=SC2086
    [ "$(region backlog_open "$game" $whole)" = "$(region backlog_held "$game" $whole)" ] \
        || fail "Space reached the reading under the backlog (backlog_held.png)"
    xdotool key Escape
    shown=1
    for i in $(seq 30); do
        shot backlog_closed
        # shellcheck disable=SC2086
        [ "$(region backlog_before "$game" $whole)" = "$(region backlog_closed "$game" $whole)" ] && { shown=0; break; }
        sleep 0.2
    done
    [ $shown = 0 ] || fail "Escape did not give back the window as it was (backlog_closed.png)"
    xdotool key Return
    for i in $(seq 30); do
        shot backlog_after
        [ "$(region backlog_closed "$game" 8 420 569 90)" != "$(region backlog_after "$game" 8 420 569 90)" ] && { moved=1; break; }
        sleep 0.2
    done
    [ $moved = 1 ] || fail "the reading did not go on after the backlog closed (backlog_after.png)"
    sleep 0.3
    xdotool key BackSpace
    moved=0
    for i in $(seq 30); do
        shot rolled_back
        # shellcheck disable=SC2086
        [ "$(region backlog_before "$game" $whole)" = "$(region rolled_back "$game" $whole)" ] && { moved=1; break; }
        sleep 0.2
    done
    [ $moved = 1 ] || fail "Backspace did not bring the third message back as it was (rolled_back.png)"
    xdotool key Return
    sleep 0.3
}

# Holding Ctrl skips what an earlier run read: a new game reaches the name entry in a moment,
# where each message would otherwise wait for a key.
e2e_skip() {
    step "Ctrl held skips the prologue read before, up to the name entry"
    grep -q '^dat/n00 ' "$XDG_DATA_HOME/nemori/read-lines" 2>/dev/null \
        || fail "the lines read in the prologue were not kept"
    start
    click "$title" 150 125 # new game
    wait_window 605x521 || fail "the game window did not open"
    local entry=''
    sleep 0.5
    xdotool keydown ctrl
    wait_window 419x49 15 && entry=$found
    shot skip_entry
    xdotool keyup ctrl
    [ -n "$entry" ] || fail "holding Ctrl did not skip to the name entry (skip_entry.png)"
    grep 'read-lines' "$work/nemori.log" && fail "the lines read were reported as damaged"
    kill -9 "$game_pid"; wait "$game_pid" 2>/dev/null; game_pid=''; known=''
}

# Tapping Enter through the prologue's messages, a tap every 250 ms: the taps that follow the
# name entry's opening are fresh presses, which no key gate holds back, and must leave it open
# with the name unconfirmed until the reader has used the box. Called with Chara_nm=Sora stored.
enter_taps_at_the_name_entry() {
    step "Enter tapped through the prologue does not confirm the name entry"
    sed -i 's/^Message_type=.*/Message_type=0/' "$store" # each message waits for a tap
    start
    click "$title" 150 125 # new game
    wait_window 605x521 || fail "the game window did not open"
    local entry='' deadline=$((SECONDS + 60)) i
    for i in $(seq 240); do
        xdotool key Return
        sleep 0.25
        if wait_window 419x49 0; then entry=$found; break; fi
        still_going "$deadline" "tapping Enter up to the name entry"
    done
    [ -n "$entry" ] || fail "tapping Enter never reached the name entry"
    for i in 1 2 3 4; do
        xdotool key Return
        sleep 0.25
    done
    shot taps_entry
    xdotool search --onlyvisible --pid "$game_pid" | grep -qx "$entry" \
        || fail "an Enter tapped after the name entry opened confirmed it (taps_entry.png)"
    store_has "Chara_nm=Sora" || fail "the taps stored a name: $(grep Chara_nm "$store")"
    # Once the reader has typed, Enter confirms.
    xdotool key ctrl+a
    xdotool type --delay 30 "Riku"
    xdotool key Return
    gone "$entry" || fail "Enter after typing did not confirm the name entry"
    wait_store "Chara_nm=Riku" || fail "the typed name was not stored"
    kill -9 "$game_pid"; wait "$game_pid" 2>/dev/null; game_pid=''; known=''
}

# F12 in the game window writes a PNG of its content to the pictures folder's nemori/, and a
# second one beside it, never over it.
screenshot_written() {
    step "F12 writes a screenshot"
    local i files=()
    for i in 1 2; do
        xdotool key F12
        for _ in $(seq 30); do
            files=("$work"/pictures/nemori/nemori-*.png)
            [ -e "${files[0]}" ] && [ ${#files[@]} -ge $i ] && break
            sleep 0.2
        done
    done
    [ ${#files[@]} = 2 ] || fail "F12 twice did not write two screenshots: ${files[*]}"
    for i in "${files[@]}"; do
        [ "$(timeout 10 identify -format '%m %wx%h' "$i")" = "PNG 605x521" ] || fail "$i is no 605 x 521 PNG"
    done
}

# ---- first run: title, new game, options, name, prologue end -----------------------------
step "title on an empty store"
start
shot title0
[ -f "$store" ] && fail "the store was written before anything happened"
hover "$title" 150 125
shot title_lit
[ "$(region title0 "$title" 119 114 63 22)" != "$(region title_lit "$title" 119 114 63 22)" ] || fail "new game did not light up"
hover "$title" 20 20
shot title_unlit
[ "$(region title0 "$title" 119 114 63 22)" = "$(region title_unlit "$title" 119 114 63 22)" ] || fail "the background did not clear the light"

step "new game"
click "$title" 150 125
wait_window 605x521 || fail "the game window did not open"
game=$found
sleep 0.5
[ -f "$store" ] && fail "a new game wrote the store before the prologue ended"

step "options from a stage click: fastest text"
click "$game" 300 80    # away from the chapter title, which takes its own clicks
wait_window 300x300 || fail "a stage click did not open the options"
options=$found
shot options
click "$options" 40 40     # 最速
click "$options" 148 276   # OK
gone "$options" || fail "OK did not close the options"
wait_store "Message_speed=3" || fail "the options were not stored"

step "reading the prologue up to the name entry, Enter held down"
# The server repeats the held key: the repeats advance the messages, and must not confirm the
# name entry that opens under them.
saw_background=0 entry=''
deadline=$((SECONDS + 90))
xdotool keydown Return
for i in $(seq 600); do
    if wait_window 419x49 0; then entry=$found; break; fi
    still_going "$deadline" "reading up to the name entry"
    sleep 0.15
    if [ $((i % 5)) = 0 ]; then
        shot "prologue$i"
        [ "$(key_pixels "prologue$i" "$game")" = 0 ] || fail "the key color shows on the stage (prologue$i.png)"
        not_color "prologue$i" "$game" 2 2 600 396 000000 && saw_background=1
    fi
done
[ -n "$entry" ] || fail "the name entry never showed"
sleep 1.5 # still held over the entry
xdotool keyup Return
sleep 0.3
xdotool search --onlyvisible --pid "$game_pid" | grep -qx "$entry" \
    || fail "the Enter held through the messages confirmed the name entry"
[ $saw_background = 1 ] || fail "no picture was ever seen on the stage"
xdotool key ctrl+a
xdotool type --delay 30 "Sora"
shot name_typed
not_color name_typed "$entry" 212 20 137 17 FFFFFF || fail "the typed name does not show"
xdotool key Return
gone "$entry" || fail "OK did not close the name entry"
wait_store "Chara_nm=Sora" || fail "the name was not stored"
backlog_after_three_messages
screenshot_written

step "to the end of the prologue"
options='' deadline=$((SECONDS + 60))
for i in $(seq 300); do
    if wait_window 300x300 0; then options=$found; break; fi
    still_going "$deadline" "reading to the end of the prologue"
    xdotool key Return
    sleep 0.15
    if [ $((i % 10)) = 0 ]; then
        shot "after_name$i"
        [ "$(key_pixels "after_name$i" "$game")" = 0 ] || fail "the key color shows on the stage (after_name$i.png)"
    fi
done
[ -n "$options" ] || fail "the options never showed at the end of the prologue"
store_has "Chapter_no=1" && fail "progress was written before the options closed"
click "$options" 148 276
wait_store "Chapter_no=1" || fail "the end of the prologue did not store progress 1"

step "killed right after the chapter end"
# The progress is on disk; the options follow it, one write each, so the kill may land in any
# of them. Each write replaces the whole file at once, and every value it writes equals the one
# on disk, so the store must be exactly this, whichever write was cut.
killed=$game_pid
kill -9 "$game_pid"; wait "$game_pid" 2>/dev/null; game_pid=''; known=''
expected=$(printf '%s\n' '[setting]' Chapter_no=1 Chara_nm=Sora Message_speed=3 Message_timer=3 \
    Message_type=0 Sound_use=1 '[reader]' Chapter_highest=1 | sort)
[ "$(grep -v '^$' "$store" | sort)" = "$expected" ] || fail "the store is not whole after SIGKILL: $(cat "$store")"
folder=$(dirname "$store")
echo "e2e: the kill left beside the store: $(ls -A "$folder" | grep -vx pk_nemr.ini | tr '\n' ' ')"
# Whatever that was, the next start must clear what a cut write leaves, and only that: a
# temporary of the new contents, the lock of the killed process, and none of the reader's files.
[ -e "$folder/pk_nemr.ini.lock" ] || printf '%s\nnemori\n%s\n' "$killed" "$(uname -n)" >"$folder/pk_nemr.ini.lock"
printf '[setting]\nChapter_no=1\nChara_nm=So' >"$folder/.pk_nemr.ini.nemori-tmp-Qz3xEc"
printf 'mine\n' >"$folder/pk_nemr.ini.bak"
printf 'mine too\n' >"$folder/pk_nemr.ini.backup"

# ---- second run: continue, chapter select, replay, closing the game window ---------------
step "continue after a restart"
start
[ "$(ls -A "$folder" | sort | tr '\n' ' ')" = "pk_nemr.ini pk_nemr.ini.backup pk_nemr.ini.bak " ] \
    || fail "the start left beside the store: $(ls -A "$folder" | tr '\n' ' ')"
grep '^nemori: .*the settings' "$work/nemori.log" && fail "the store did not read back whole"
shot title1
[ "$(region title0 "$title" 119 141 63 24)" != "$(region title1 "$title" 119 141 63 24)" ] || fail "continue did not appear at progress 1"
click "$title" 150 153
wait_window 300x300 || fail "continue did not open the chapter select"
select=$found
shot select1
click "$select" 150 100   # Chapter 1
wait_window 605x521 || fail "Chapter 1 did not open the game window"
game=$found

step "the reading waits behind the options dialog"
# Chapter 1 opens on its title card and a wait of 2 s: a stage click then opens the options,
# and behind them nothing may move, in automatic mode neither, until OK.
sleep 0.6
click "$game" 300 80
wait_window 300x300 || fail "a stage click during the wait did not open the options"
options=$found
click "$options" 170 88    # automatic advance
shot behind0
sleep 4
shot behind1
for r in "0 0 150 400" "455 0 150 400" "8 420 569 90"; do
    # shellcheck disable=SC2086
    [ "$(region behind0 "$game" $r)" = "$(region behind1 "$game" $r)" ] \
        || fail "the story moved on behind the options dialog (behind0.png, behind1.png)"
done
click "$options" 148 276   # OK
gone "$options" || fail "OK did not close the options"
wait_store "Message_type=1" || fail "automatic advance was not stored"
moved=0
for _ in $(seq 40); do
    shot resumed
    [ "$(region behind1 "$game" 8 420 569 90)" != "$(region resumed "$game" 8 420 569 90)" ] && { moved=1; break; }
    sleep 0.25
done
[ $moved = 1 ] || fail "the reading did not go on after the options closed"
for _ in $(seq 10); do xdotool key Return; sleep 0.2; done
shot replay
"$close_window" "$game_pid" "ピルカ ネモリ" || fail "could not close the game window"
gone "$game" || fail "the game window did not close"
store_has "Chapter_no=1" || fail "closing the game window changed the progress"
click "$select" 150 276   # BACK
gone "$select" || fail "BACK did not close the chapter select"

keys_on_the_title
step "quit"
click "$title" 150 189
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "quit did not end the program"
wait "$game_pid"; status=$?; game_pid=''; known=''
[ "$status" = 0 ] || fail "quit ended with status $status"
e2e_skip
enter_taps_at_the_name_entry

# ---- third run: the story finished: epilogue, end panel, profile --------------------------
step "epilogue from the chapter select"
sed -i 's/^Chapter_no=.*/Chapter_no=5/' "$store"
start
shot title5
[ "$(region title0 "$title" 0 280 115 16)" != "$(region title5 "$title" 0 280 115 16)" ] || fail "profile did not appear at progress 5"
click "$title" 150 153
wait_window 300x300 || fail "no chapter select"
select=$found
click "$select" 150 228   # Epilogue
wait_window 605x521 || fail "Epilogue did not open the game window"
game=$found
still=0 previous='' deadline=$((SECONDS + 150))
for i in $(seq 400); do
    still_going "$deadline" "reading the epilogue"
    xdotool key Return
    sleep 0.25
    shot epilogue
    now=$(region epilogue "$game" 0 0 605 521)
    if [ "$now" = "$previous" ]; then still=$((still + 1)); else still=0; fi
    previous=$now
    [ $still -ge 20 ] && break
done
cp "$work/epilogue.png" "$work/end.png"
not_color end "$game" 288 432 40 24 FFFFFF || fail "no end panel"
not_color end "$game" 8 408 169 25 FFFFFF && fail "a speaker name still shows at the end"
"$close_window" "$game_pid" "ピルカ ネモリ"
gone "$game" || fail "the game window did not close"
store_has "Chapter_no=5" || fail "the epilogue did not keep progress 5"
click "$select" 150 276
gone "$select" || fail "BACK did not close the chapter select"

step "profile"
click "$title" 50 288
wait_window 400x500 || fail "the profile did not open"
profile=$found
shot profile
click "$profile" 200 484   # CLOSE
gone "$profile" || fail "CLOSE did not close the profile"
click "$title" 150 189
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "quit did not end the program"
game_pid=''

step "resume where the game window was closed"; resume_where_closed
step "all passed"

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# End-to-end reading aloud: the real nemori under an X server of its own, speaking to a
# speech-dispatcher that this test starts itself on a private socket and configuration (its
# espeak-ng module, the sound going to libao's null driver, so no sound card is needed), checked
# on the service's log: V on, three messages read, V off; the bundled prologue read from its
# start to the name entry; and, with no speech service to be had, one report while reading goes
# on.
#   voice.sh NEMORI
# Exit 77 (skipped) when Xvfb, xdotool, ImageMagick, iconv, speech-dispatcher, its espeak-ng
# module or the speech module beside nemori is missing.
set -uo pipefail

nemori=$1
espeak=/usr/lib/speech-dispatcher-modules/sd_espeak-ng
[ -x "$espeak" ] || { echo "voice: $espeak missing (speech-dispatcher-espeak-ng), skipped"; exit 77; }
module=$(dirname "$nemori")/nemori-speech.so
[ -f "$module" ] || { echo "voice: $module missing (built without qt6-speech-dev), skipped"; exit 77; }

source "$(dirname "$0")/harness.sh"
e2e_begin voice Xvfb xdotool import iconv speech-dispatcher
spd_pid=''
e2e_cleanup_more() {
    [ -n "$spd_pid" ] && kill -CONT "$spd_pid" 2>/dev/null && kill "$spd_pid" 2>/dev/null
}
e2e_fail_more() {
    [ -n "$spd_pid" ] && ! kill -0 "$spd_pid" 2>/dev/null \
        && echo "voice: and speech-dispatcher has ended: $(tail -n 3 "$work/spd.out" | tr '\n' ' ')"
}
x_server_start || fail "no X server of its own started"

# ---- the speech service: its own configuration, socket and log, nothing of the user's. Its
# espeak-ng gets a voice folder of its own with only the voices named: a client lists every
# voice as it connects, and espeak-ng's thousands (each language with each variant) take a
# second to list, and minutes under the sanitizers.
espeak_data=$(dirname "$(ls /usr/lib/*/espeak-ng-data/phontab /usr/share/espeak-ng-data/phontab 2>/dev/null | head -n 1)")
[ -d "$espeak_data/lang" ] || { echo "voice: espeak-ng's data not found, skipped"; exit 77; }
mkdir -p "$work/home"
echo "default_driver=null" >"$work/home/.libao"
# Starts speech-dispatcher as `1` with the espeak-ng voices `2...` (paths in its lang/ folder,
# "jpx/ja"); its socket in $socket, its log in $spd_log.
spd_start() {
    local name=$1 voice
    shift
    local conf=$work/$name log=$work/$name-log data=$work/$name-data/espeak-ng-data
    mkdir -p "$conf/modules" "$log" "$data/voices"
    for f in "$espeak_data"/*; do [ -f "$f" ] && ln -s "$f" "$data/"; done
    for voice in "$@"; do
        mkdir -p "$data/lang/$(dirname "$voice")"
        ln -s "$espeak_data/lang/$voice" "$data/lang/$voice"
    done
    cp /etc/speech-dispatcher/modules/espeak-ng.conf "$conf/modules/" 2>/dev/null || : >"$conf/modules/espeak-ng.conf"
    printf '%s\n' "LogLevel 5" "LogDir \"$log\"" 'AudioOutputMethod "libao"' \
        'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"' "DefaultModule espeak-ng" \
        'DefaultLanguage "ja"' >"$conf/speechd.conf"
    socket=$work/$name.sock spd_log=$log/speech-dispatcher.log
    HOME=$work/home ESPEAK_DATA_PATH=$work/$name-data speech-dispatcher -s -t 0 -C "$conf" \
        -c unix_socket -S "$socket" -P "$work/$name.pid" -L "$log" >"$work/$name.out" 2>&1 &
    spd_pid=$!
    for _ in $(seq 100); do [ -S "$socket" ] && break; sleep 0.1; done
    [ -S "$socket" ] || fail "speech-dispatcher did not open its socket ($work/$name.out)"
}
spd_stop() { kill -CONT "$spd_pid"; kill "$spd_pid"; wait "$spd_pid" 2>/dev/null; spd_pid=''; }
spd_start speechd jpx/ja gmw/en
# How many times the service was asked to say `1` exactly.
asked() { grep -a -c -F "Queueing message |$1| with" "$spd_log" 2>/dev/null; }
wait_asked() {
    for _ in $(seq 100); do [ "$(asked "$1")" -ge "${2:-1}" ] && return 0; sleep 0.1; done
    return 1
}

export XDG_RUNTIME_DIR=$work/runtime SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# A story of its own beside a copy of the binary and its speech module: a title, four short
# messages.
game=$work/game
mkdir -p "$game/dat" "$game/snd"
cp "$nemori" "$module" "$game/"
cp -r "$(dirname "$nemori")/img" "$game/img"
printf 'D\r\n0,1\r\nE\r\n3,3\r\n8,1,ミナ,こんにちは。\r\n8,2,トワ,森の鐘を,さがしに行こう。\r\n8,0,,風がふいた。\r\n8,1,ミナ,まだ読まれない。\r\n' \
    | iconv -f UTF-8 -t CP932 >"$game/dat/n00" || fail "no chapter written"

store() { cat "$XDG_CONFIG_HOME/pk_nemr/pk_nemr.ini" 2>/dev/null; }
start() {
    "$1/nemori" >>"$work/nemori.log" 2>&1 &
    game_pid=$! known=''
    wait_window 300x300 || fail "the title did not show"
    title=$found
}
stop_game() { kill -9 "$game_pid"; wait "$game_pid" 2>/dev/null; game_pid=''; }
shot() { timeout 10 import -window root "$work/$1.png" 2>/dev/null || fail "no screenshot $1"; }

step "V on the title: on, said aloud, stored"
export SPEECHD_ADDRESS=unix_socket:$socket XDG_CONFIG_HOME=$work/config
start "$game"
xdotool key --window "$title" v
wait_asked "読み上げ オン" || fail "turning it on was not said (speechd-log)"
store | grep -qx "Enabled=1" || fail "[voice] Enabled=1 was not stored"
grep -a -q "DATA:|SET SELF SYNTHESIS_VOICE Japanese" "$spd_log" || fail "the Japanese voice was not asked for"

step "the chapter title and three messages read as they show"
click "$title" 150 125
wait_window 605x521 || fail "the game window did not open"
play=$found
wait_asked "Chapter 0" || fail "the chapter title was not said"
said=("ミナ。こんにちは。" "トワ。森の鐘をさがしに行こう。" "風がふいた。")
for i in 0 1 2; do
    wait_asked "${said[$i]}" || fail "message $((i + 1)) was not said: ${said[$i]}"
    # Enter acts only once the message waits; pressing until the next one is said.
    if [ "$i" -lt 2 ]; then
        for _ in $(seq 40); do
            xdotool key --window "$play" Return
            [ "$(asked "${said[$((i + 1))]}")" -ge 1 ] && break
            sleep 0.25
        done
    fi
done
grep -a -q "got end" "$spd_log" || fail "the service never spoke a text to its end"

step "V off: speaking stops, nothing more is said"
sleep 1.5 # the third message typed whole
xdotool key --window "$play" v
for _ in $(seq 50); do store | grep -qx "Enabled=0" && break; sleep 0.1; done
store | grep -qx "Enabled=0" || fail "[voice] Enabled=0 was not stored"
grep -a -q "DATA:|CANCEL" "$spd_log" || fail "turning it off did not stop the speech"
xdotool key --window "$play" Return
sleep 1.5
[ "$(asked "ミナ。まだ読まれない。")" = 0 ] || fail "a message was said with reading aloud off"
shot off
stop_game

step "the bundled prologue read from its start to the name entry"
# Its messages up to the name command, as nemori says them: the speaker, then the text.
prologue=$(iconv -f CP932 -t UTF-8 "$(dirname "$nemori")/dat/n00" | tr -d '\r' | awk -F, '
    /^C/ { exit }
    /^[89],/ { text = ""; for (i = 4; i <= NF; i++) text = text $i; print ($3 == "" ? text : $3 "。" text) }')
[ -n "$prologue" ] || fail "no messages found in the bundled prologue"
export XDG_CONFIG_HOME=$work/config-prologue
mkdir -p "$XDG_CONFIG_HOME/pk_nemr"
printf '[voice]\r\nEnabled=1\r\n' >"$XDG_CONFIG_HOME/pk_nemr/pk_nemr.ini"
start "$(dirname "$nemori")"
click "$title" 150 125
wait_window 605x521 || fail "the game window did not open for the prologue"
play=$found
count=0
while IFS= read -r text; do
    count=$((count + 1))
    for _ in $(seq 120); do
        [ "$(asked "$text")" -ge 1 ] && break
        xdotool key --window "$play" Return
        sleep 0.25
    done
    [ "$(asked "$text")" -ge 1 ] || fail "prologue message $count was not said: $text"
done <<<"$prologue"
entry=''
for _ in $(seq 120); do
    wait_window 419x49 0 && { entry=$found; break; }
    xdotool key --window "$play" Return
    sleep 0.25
done
[ -n "$entry" ] || fail "the name entry did not open after the prologue's messages"
wait_asked "彼の名前を入力してください。ラドヴィーク" || fail "the name entry's question was not said"
step "prologue: $count messages and the name entry said"
stop_game

# Dismisses the warning box that shows next, by its OK at the bottom right.
box_ok() {
    wait_window '[0-9]*x[0-9]*' "${1:-5}" || fail "no warning box showed"
    box=$found
    shot "box$SECONDS"
    read -r box_w box_h < <(xdotool getwindowgeometry "$box" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
    click "$box" $((box_w - 52)) $((box_h - 22))
    gone "$box" || fail "the warning box did not close"
}
# Enter through the messages until the chapter ends in the options dialog.
read_to_the_end() {
    local options=''
    for _ in $(seq 80); do
        wait_window 300x300 0 && { options=$found; break; }
        xdotool key --window "$play" Return
        sleep 0.25
    done
    [ -n "$options" ] || fail "reading did not go on to the chapter's end $1"
}

step "pitch, volume and a voice kept: asked of the service; a voice it lacks reported once"
export XDG_CONFIG_HOME=$work/config-kept
mkdir -p "$XDG_CONFIG_HOME/pk_nemr"
printf '[voice]\r\nEnabled=1\r\nPitch=2\r\nVolume=-3\r\nVoice=Gone\r\n' >"$XDG_CONFIG_HOME/pk_nemr/pk_nemr.ini"
: >"$work/nemori.log"
: >"$spd_log"
start "$game"
click "$title" 150 125
wait_window 605x521 || fail "the game window did not open with a voice kept"
play=$found
box_ok 15
wait_asked "ミナ。こんにちは。" || fail "the first message was not said with a voice gone"
[ "$(grep -c '"Gone" kept in \[voice\] Voice is none' "$work/nemori.log")" = 1 ] \
    || fail "a voice the service lacks was not reported once (nemori.log)"
# Steps of 20 from the service's own, which its configuration here leaves at 0 for both (the
# one Debian installs has DefaultVolume 100).
grep -a -q "DATA:|SET SELF PITCH 40" "$spd_log" || fail "pitch 2 was not asked as 40 (speechd-log)"
grep -a -q "DATA:|SET SELF VOLUME -60" "$spd_log" || fail "volume -3 was not asked as -60 (speechd-log)"
grep -a "DATA:|SET SELF SYNTHESIS_VOICE" "$spd_log" | tail -n 1 | grep -q Japanese \
    || fail "the Japanese voice does not read in place of the voice gone (speechd-log)"

step "the Voice page lists the service's voices: one chosen from the keyboard is kept"
xdotool key --window "$play" F1
wait_window 800x500 || fail "F1 did not open the settings window"
# The Voice page; past "Read aloud" to the list of voices, which holds the default, the
# service's Japanese one and the voice gone, shown last: up to the Japanese one.
xdotool key Down Down
sleep 1
xdotool key Tab Tab
sleep 1
shot voice_page
xdotool key Up
for _ in $(seq 50); do store | grep -qx "Voice=Japanese" && break; sleep 0.1; done
store | grep -qx "Voice=Japanese" || fail "the service's Japanese voice was not chosen (voice_page.png)"
stop_game

step "a service that does not answer: reading goes on, reported once"
kill -STOP "$spd_pid"
export XDG_CONFIG_HOME=$work/config-stopped
mkdir -p "$XDG_CONFIG_HOME/pk_nemr"
printf '[voice]\r\nEnabled=1\r\n' >"$XDG_CONFIG_HOME/pk_nemr/pk_nemr.ini"
: >"$work/nemori.log"
start "$game"
click "$title" 150 125
wait_window 605x521 || fail "the game window did not open with the service stopped"
play=$found
read_to_the_end "with the service stopped"
box_ok 15
[ "$(grep -c "did not answer within 10 s" "$work/nemori.log")" = 1 ] \
    || fail "a service that does not answer was not reported once (nemori.log)"
stop_game
kill -CONT "$spd_pid"

step "a service without a Japanese voice: its default voice, said once on stderr"
spd_stop
spd_start speechd-en gmw/en
export SPEECHD_ADDRESS=unix_socket:$socket XDG_CONFIG_HOME=$work/config-en
mkdir -p "$XDG_CONFIG_HOME/pk_nemr"
printf '[voice]\r\nEnabled=1\r\n' >"$XDG_CONFIG_HOME/pk_nemr/pk_nemr.ini"
: >"$work/nemori.log"
start "$game"
click "$title" 150 125
wait_window 605x521 || fail "the game window did not open with the English voice"
play=$found
wait_asked "ミナ。こんにちは。" || fail "the first message was not said with the default voice"
xdotool key --window "$play" v
xdotool key --window "$play" v
wait_asked "読み上げ オン" || fail "turning it on again was not said"
[ "$(grep -c "no Japanese voice found" "$work/nemori.log")" = 1 ] \
    || fail "a service without a Japanese voice was not said once on stderr (nemori.log)"
stop_game

step "no speech service: reported once, reading goes on"
spd_stop
export XDG_CONFIG_HOME=$work/config-none
# A private socket nobody serves, and the service not started for it either.
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
echo "DisableAutoSpawn" >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf"
export SPEECHD_ADDRESS=unix_socket:$work/nobody.sock
: >"$work/nemori.log"
start "$game"
click "$title" 150 125
wait_window 605x521 || fail "the game window did not open without a speech service"
play=$found
sleep 1
xdotool key --window "$play" v
for _ in $(seq 100); do grep -q "speech is not available" "$work/nemori.log" && break; sleep 0.1; done
[ "$(grep -c "speech is not available" "$work/nemori.log")" = 1 ] || fail "no speech service was not reported once (nemori.log)"
grep -q "speech-dispatcher-espeak-ng" "$work/nemori.log" || fail "the report does not name the packages"
box_ok
read_to_the_end "without a speech service"
shot none_end
xdotool key --window "$play" v
xdotool key --window "$play" v
sleep 0.5
[ "$(grep -c "speech is not available" "$work/nemori.log")" = 1 ] || fail "turned on again, it was reported again"
stop_game

step "all passed"

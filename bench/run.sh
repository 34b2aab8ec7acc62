#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every speed and footprint figure of nemori beside its baseline, both measured in the same run,
# so that the ratios hold on a busy machine:
#   bench/run.sh [RUNS]      (3 runs by default)
# builds build-bench (Release, -DNEMORI_BENCH=ON), starts an X server of its own on a display
# it picks, prints each run's figures (medians) with baseline, ratio and target, then the
# spread of every figure over the runs. Exit status 1 if a target is missed.
# Needs Xvfb, xdotool, ImageMagick (import, convert), iconv and Google Benchmark.
#   NEMORI_BENCH_BUILD    build folder (default: build-bench beside this folder)
#   NEMORI_BENCH_SAMPLES  launches per start-up figure (default 15)
#   NEMORI_BENCH_ONLY     some of "startup story pad typing benchmarks" (default all); the figures
#                         of the others say "not run"
#   NEMORI_BENCH_SMAPS    a file to copy the memory map of nemori to at the end of the story
#   NEMORI_BENCH_RESULTS  prints the tables of these results ("RUN KEY VALUE" lines, as a run
#                         records them) instead of building and measuring (tests/bench_table.sh)
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${NEMORI_BENCH_BUILD:-$root/build-bench}
runs=${1:-3}
samples=${NEMORI_BENCH_SAMPLES:-15}
parts=${NEMORI_BENCH_ONLY:-startup story pad typing benchmarks}
given=${NEMORI_BENCH_RESULTS:-}

say() { echo "run.sh: $*" >&2; }

if [ -z "$given" ]; then
    for tool in Xvfb xdotool import convert iconv cmake; do
        command -v "$tool" >/dev/null || { say "$tool is missing"; exit 2; }
    done
    # ---- build -------------------------------------------------------------------------------
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNEMORI_BENCH=ON \
            -DNEMORI_TESTS=OFF -DNEMORI_WERROR=ON >/dev/null || exit 2
    fi
    cmake --build "$build" >/dev/null || { say "the build failed"; exit 2; }
fi
launch=$build/bench/bench_launch

work=$(mktemp -d /tmp/nemori-bench.XXXXXX)
xvfb_pid='' game_pid='' pad_pid=''
cleanup() {
    stop_game
    stop_pad
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# ---- an X server of our own ------------------------------------------------------------------
source "$root/scripts/windows.sh"
[ -n "$given" ] || x_server_start || { say "no X server of its own started"; exit 2; }

export XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
export QT_LOGGING_RULES='qt.qpa.*=false'
export XDG_DATA_HOME=$work/data # the lines read, kept apart from the user's
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# The first-line probe's story: the prologue's opening (a background, a character list, a
# character, the traveller's first message) without its title card, sound, two-second wait and
# the narration before it.
game=$work/game
mkdir -p "$game/dat" && cp -r "$root/data/img" "$root/data/snd" "$game/"
printf '3,3\r\nB,1,42\r\n6,42\r\n8,2,旅人,……今夜の宿は、まだ見つからないな。,この本に書く話も、ここしばらく増えていない。\r\n' \
    | iconv -f UTF-8 -t CP932 >"$game/dat/n00"

median() { sort -g | awk '{v[NR] = $1} END {if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }
field() { awk -v k="$1" '$1 == k {print $2}'; }

# results: "run key value" lines
results=$work/results
: >"$results"
record() { echo "$run $1 $2" >>"$results"; }

# ---- start-up: title mapped, first line ------------------------------------------------------
startup() {
    local config=$work/config-startup
    rm -rf "$config"
    mkdir -p "$config"
    : >"$work/base" ; : >"$work/title" ; : >"$work/first"
    for _ in $(seq "$samples"); do
        XDG_CONFIG_HOME=$config "$launch" "$build/bench/baseline_window" | field mapped_ms >>"$work/base"
        XDG_CONFIG_HOME=$config "$launch" "$build/nemori" | field mapped_ms >>"$work/title"
        XDG_CONFIG_HOME=$config "$launch" --until first_line "$build/bench/probe_first_line" "$game" \
            | field first_line_ms >>"$work/first"
    done
    record base_mapped_ms "$(median <"$work/base")"
    record title_mapped_ms "$(median <"$work/title")"
    record first_line_ms "$(median <"$work/first")"
    : >"$work/base_rss"
    for _ in 1 2 3; do
        XDG_CONFIG_HOME=$config "$launch" --hold 1000 "$build/bench/baseline_window" \
            | field vmhwm_kb >>"$work/base_rss"
    done
    record base_rss_kb "$(median <"$work/base_rss")"
}

# ---- the real nemori driven through the whole story ------------------------------------------
# How many pixels of a rectangle of window `1` are exactly color `6` (hex).
count_color() {
    local x y
    read -r x y < <(origin "$1")
    import -window root "$work/shot.png" 2>/dev/null
    convert "$work/shot.png" -crop "$4x$5+$((x + $2))+$((y + $3))" +repage -depth 8 txt:- | grep -ci "#$6\b"
}
# Ends the nemori of the story, also one that a failed run left behind, so that it cannot take
# the next run's keys and clicks.
stop_game() {
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null
    game_pid=''
}
task_sum() { cat /proc/"$game_pid"/task/*/"$1" 2>/dev/null | awk -v f="$2" -v k="${3:-}" 'k == "" || $1 == k {s += $f} END {print s + 0}'; }

# A new nemori of config folder `1` from its title to the prologue's first message, waiting
# there in manual mode (the marker shows); its window in $game, its pid in $game_pid.
at_first_message() {
    stop_game
    known=''
    XDG_CONFIG_HOME=$1 "$build/nemori" >"$work/nemori.log" 2>&1 &
    game_pid=$!
    wait_window 300x300 || { say "the title did not show"; return 1; }
    local title=$found
    click "$title" 150 125 # new game
    wait_window 605x521 || { say "the game window did not open"; return 1; }
    game=$found
    local shown=0
    for _ in $(seq 100); do
        [ "$(count_color "$game" 580 500 17 16 215EDA)" -gt 0 ] && { shown=1; break; }
        sleep 0.3
    done
    [ $shown = 1 ] || { say "the first message never waited"; return 1; }
}
# Records `1`_cpu_percent, `1`_ticks_ms and `1`_wakeups of the game over the next 10 s.
idle_measure() {
    local hz ticks0 run0 switch0 ticks1 run1 switch1
    hz=$(getconf CLK_TCK)
    ticks0=$(awk '{print $14 + $15}' /proc/"$game_pid"/stat)
    run0=$(task_sum schedstat 1)
    switch0=$(task_sum status 2 voluntary_ctxt_switches:)
    sleep 10
    ticks1=$(awk '{print $14 + $15}' /proc/"$game_pid"/stat)
    run1=$(task_sum schedstat 1)
    switch1=$(task_sum status 2 voluntary_ctxt_switches:)
    record "$1_cpu_percent" "$(awk -v n=$((run1 - run0)) 'BEGIN {printf "%.4f", n / 1e9 / 10 * 100}')"
    record "$1_ticks_ms" "$(( (ticks1 - ticks0) * 1000 / hz ))"
    record "$1_wakeups" "$((switch1 - switch0))"
}

story() {
    local config=$work/config-story store game
    rm -rf "$config"
    mkdir -p "$config"
    store=$config/pk_nemr/pk_nemr.ini
    at_first_message "$config" || return 1
    sleep 1
    idle_measure idle

    # The fastest text speed, from the options a stage click opens, then Enter to the end.
    click "$game" 300 80
    wait_window 300x300 || { say "a stage click did not open the options"; return 1; }
    local options=$found
    click "$options" 40 40    # fastest
    click "$options" 148 276  # OK
    gone "$options"
    local ended=0
    for i in $(seq 3000); do
        xdotool key Return
        sleep 0.05
        [ $((i % 4)) = 0 ] || continue
        if wait_window 419x49 0; then     # the name entry: OK keeps the name
            click "$found" 388 28
            gone "$found"
        elif wait_window 300x300 0; then  # the options at the end of the prologue
            click "$found" 148 276
            gone "$found"
        elif [ $((i % 20)) = 0 ] && grep -qx 'Chapter_no=5' "$store" 2>/dev/null \
            && [ "$(count_color "$game" 288 432 40 24 000000)" -gt 0 ]; then
            ended=1  # "Fin." on the end panel
            break
        fi
    done
    [ $ended = 1 ] || { say "the story did not reach its end panel"; return 1; }
    record story_rss_kb "$(awk '/^VmHWM/ {print $2}' /proc/"$game_pid"/status)"
    [ -n "${NEMORI_BENCH_SMAPS:-}" ] && cp /proc/"$game_pid"/smaps "$NEMORI_BENCH_SMAPS"
    stop_game
}

# ---- waiting with a pad connected ------------------------------------------------------------
# A pad made by uinput before nemori starts, idle: nemori must have its device file open and
# wake no more than without it. Where uinput cannot be used (no module, no root, a container
# without its device files), the figure is skipped and the reason said.
stop_pad() {
    [ -n "$pad_pid" ] && kill "$pad_pid" 2>/dev/null && wait "$pad_pid" 2>/dev/null
    pad_pid=''
}
pad() {
    local config=$work/config-pad game device='' why keep
    if ! why=$("$build/bench/uinput_pad" --check 2>&1); then
        say "a pad connected: skipped, no pad can be made here ($why)"
        record pad_idle_skipped 1
        return 0
    fi
    rm -rf "$config" "$work/pad.fifo"
    mkdir -p "$config"
    mkfifo "$work/pad.fifo"
    "$build/bench/uinput_pad" <"$work/pad.fifo" >"$work/pad.out" 2>"$work/pad.err" &
    pad_pid=$!
    exec {keep}>"$work/pad.fifo" # the pad stays while this is open
    for _ in $(seq 100); do
        read -r _ device <"$work/pad.out" 2>/dev/null
        [ -n "$device" ] && break
        kill -0 "$pad_pid" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$device" ]; then
        say "a pad connected: skipped, $(cat "$work/pad.err")"
        exec {keep}>&-
        stop_pad
        record pad_idle_skipped 1
        return 0
    fi
    # Without a udev daemon (a container), SDL finds pads only by its own look at /dev/input.
    local udev=''
    [ -e /run/udev/control ] || udev=1
    SDL_JOYSTICK_DISABLE_UDEV=$udev at_first_message "$config" || { exec {keep}>&-; stop_pad; return 1; }
    local opened=0
    for _ in $(seq 50); do
        ls -l /proc/"$game_pid"/fd 2>/dev/null | grep -q -- "-> $device\$" && { opened=1; break; }
        sleep 0.1
    done
    if [ $opened = 0 ]; then
        say "nemori did not open the pad's $device"
        exec {keep}>&-
        stop_pad
        stop_game
        return 1
    fi
    sleep 1
    idle_measure pad_idle
    stop_game
    exec {keep}>&-
    stop_pad
}

# ---- in-process figures ----------------------------------------------------------------------
typing() {
    QT_QPA_PLATFORM=offscreen "$build/bench/typing_pace" 0 1 2 >"$work/typing" 2>/dev/null \
        || { say "typing_pace failed"; return 1; }
    while read -r _ speed _ line _ four _ worst; do
        record "typing${speed}_line_ms" "$line"
        record "typing${speed}_four_ms" "$four"
        record "typing${speed}_worst_line_ms" "$worst"
    done <"$work/typing"
}

benchmarks() {
    # The resume cases give a counter of their own, and the CSV writer wants every row's
    # counters alike: they run apart, and their rows are appended.
    local filter
    : >"$work/bench.csv"
    for filter in 'memcpy_frame|Back_show|Event_show|Chara_put|Chara_load|^BM_chapter|memcpy_stage_3x|memcpy_screen|stage_change' \
        'resume' 'po_|tl_' 'BM_save|BM_load' 'BM_pad_'; do
        QT_QPA_PLATFORM=offscreen "$build/bench/nemori_bench" --benchmark_filter="$filter" \
            --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
            --benchmark_format=csv >>"$work/bench.csv" 2>/dev/null || { say "nemori_bench failed"; return 1; }
    done
    # name,iterations,real_time,cpu_time,time_unit,bytes_per_second,...: medians in µs and MB/s
    awk -F, '$1 ~ /_median"$/ {
        name = $1; gsub(/"/, "", name); sub(/_median$/, "", name); sub(/^BM_/, "", name)
        sub(/\/real_time$/, "", name)
        t = $3; u = $5
        us = u == "ns" ? t / 1000 : u == "ms" ? t * 1000 : u == "s" ? t * 1e6 : t
        printf "bench_%s_us %.2f\n", name, us
        if ($6 != "") printf "bench_%s_MBps %.1f\n", name, $6 / 1e6
    }' "$work/bench.csv" | while read -r key value; do record "$key" "$value"; done
}

# ---- the table -------------------------------------------------------------------------------
value() { awk -v r="$1" -v k="$2" '$1 == r && $2 == k {print $3}' "$results"; }
failed=0
asked() { case " $parts " in *" $1 "*) return 0 ;; esac; return 1; }
# figure value baseline ratio target verdict, for a figure of run `r` that the parts in `part`
# measure (its baseline may come from another): a figure of a part not asked for is not run,
# whatever its verdict would say on no values; one of a part that failed, or without a value,
# is missed.
part='' r=''
row() {
    local verdict=${6:-} p
    for p in $part; do
        if ! asked "$p"; then
            printf '%-44s %12s  %-26s %10s  %-24s %s\n' "$1" "—" "" "" "$5" "not run"
            return 0
        fi
    done
    [ -n "$verdict" ] && [ -z "$2" ] && verdict="MISSED (no value)"
    for p in $part; do
        [ -z "$(value "$r" "done_$p")" ] && verdict="MISSED ($p failed)"
    done
    printf '%-44s %12s  %-26s %10s  %-24s %s\n' "$1" "$2" "$3" "$4" "$5" "$verdict"
    case $verdict in MISSED*) failed=1 ;; esac
    return 0
}
verdict() { awk -v c="$1" 'BEGIN {print (c ? "ok" : "MISSED")}'; }

# A pad's figure `1` of the table's run, called `2`, against Enter's in the same run ($enter)
# unless `3` says "alone".
pad_row() {
    local t base='' ratio=''
    t=$(value "$r" "bench_pad_$1/iterations:300/manual_time_us")
    if [ "${3:-}" != alone ]; then
        base="Enter to the message $enter"
        ratio=$(awk -v a="$t" -v b="$enter" 'BEGIN {printf "%.2f×", a / b}')
    fi
    row "$2" "$t" "$base" "$ratio" "≤ a frame, 16667 µs" \
        "$(verdict "$(awk -v a="$t" 'BEGIN {print (a <= 16667)}')")"
}

table() {
    local r=$1 part='' base title first rss srss cpu ticks wake memcpy what
    base=$(value "$r" base_mapped_ms)
    title=$(value "$r" title_mapped_ms)
    first=$(value "$r" first_line_ms)
    echo
    echo "Run $r of $runs ($(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores)"
    row "figure" "value" "baseline" "ratio" "target" ""
    part=startup
    row "exec → title mapped (ms)" "$title" "bare Qt window $base" \
        "$(awk -v a="$title" -v b="$base" 'BEGIN {printf "%.2f×", a / b}')" "≤ 1.3×" \
        "$(verdict "$(awk -v a="$title" -v b="$base" 'BEGIN {print (a <= 1.3 * b)}')")"
    row "exec → first line, speed 3 (ms)" "$first" "bare Qt window $base" \
        "$(awk -v a="$first" -v b="$base" 'BEGIN {printf "+%.1f ms", a - b}')" "≤ +130 ms" \
        "$(verdict "$(awk -v a="$first" -v b="$base" 'BEGIN {print (a - b <= 130)}')")"
    part=story
    cpu=$(value "$r" idle_cpu_percent)
    ticks=$(value "$r" idle_ticks_ms)
    wake=$(value "$r" idle_wakeups)
    row "CPU waiting at a message, 10 s (% core)" "$cpu" "—" "${ticks} ms ticks" \
        "≤ 0.1 %" "$(verdict "$(awk -v a="$cpu" 'BEGIN {print (a <= 0.1)}')")"
    row "  wakeups in those 10 s (all threads)" "$wake" "—" "" "no periodic timer" \
        "$(verdict "$(awk -v a="$wake" 'BEGIN {print (a <= 2)}')")"
    part="pad story"
    local pad_wake
    pad_wake=$(value "$r" pad_idle_wakeups)
    if [ -n "$(value "$r" pad_idle_skipped)" ]; then
        row "  the same, a pad connected and idle" "—" "none connected $wake" "" \
            "as none connected" "skipped (no pad can be made here)"
    else
        row "  the same, a pad connected and idle" "$pad_wake" "none connected $wake" "" \
            "as none connected" "$(verdict "$(awk -v a="$pad_wake" 'BEGIN {print (a != "" && a <= 2)}')")"
    fi
    part=story
    srss=$(value "$r" story_rss_kb)
    rss=$(value "$r" base_rss_kb)
    part="story startup" # the bare window's footprint is measured with the start-up
    row "peak RSS over the whole story (MB)" "$(awk -v a="$srss" 'BEGIN {printf "%.1f", a / 1024}')" \
        "bare Qt window $(awk -v a="$rss" 'BEGIN {printf "%.1f", a / 1024}')" \
        "$(awk -v a="$srss" -v b="$rss" 'BEGIN {printf "+%.1f MB", (a - b) / 1024}')" "≤ +30 MB" \
        "$(verdict "$(awk -v a="$srss" -v b="$rss" 'BEGIN {print ((a - b) / 1024 <= 30)}')")"
    part=typing
    for s in 0 1 2; do
        local step=$(((s + 1) * 50)) line four worst
        line=$(value "$r" "typing${s}_line_ms")
        four=$(value "$r" "typing${s}_four_ms")
        worst=$(value "$r" "typing${s}_worst_line_ms")
        row "typing 35 characters, speed $s (ms)" "$line" "nominal $((35 * step))" \
            "$(awk -v a="$line" -v b=$((35 * step)) 'BEGIN {printf "%+.2f %%", (a / b - 1) * 100}')" \
            "±2 %" "$(verdict "$(awk -v a="$line" -v b=$((35 * step)) 'BEGIN {d = a / b - 1; print (d <= 0.02 && d >= -0.02)}')")"
        row "  four lines of 35 (ms)" "$four" "nominal $((140 * step))" \
            "$(awk -v a="$four" -v b=$((140 * step)) 'BEGIN {printf "%+.2f %%", (a / b - 1) * 100}')" \
            "±2 %, no drift" "$(verdict "$(awk -v a="$four" -v b=$((140 * step)) -v w="$worst" -v l=$((35 * step)) 'BEGIN {d = a / b - 1; e = w / l - 1; print (d <= 0.02 && d >= -0.02 && e <= 0.02 && e >= -0.02)}')")"
    done
    part=benchmarks
    memcpy=$(value "$r" bench_memcpy_frame_us)
    for b in Back_show/1 Back_show/2 Back_show/3 Event_show/1 Event_show/2 Event_show/-1 \
        Event_show/-2 Chara_put/1 Chara_put/42 Chara_put/301 Chara_put/201 Chara_put/-105 \
        Chara_load; do
        local t
        t=$(value "$r" "bench_${b}_us")
        row "$b, shown before (µs)" "$t" "memcpy of a frame $memcpy" \
            "$(awk -v a="$t" -v b="$memcpy" 'BEGIN {printf "%.1f×", a / b}')" \
            "$([ "$b" = Chara_load ] && echo "(five pictures)" || echo "≤ 1000 µs")" \
            "$([ "$b" = Chara_load ] && echo "" || verdict "$(awk -v a="$t" 'BEGIN {print (a <= 1000)}')")"
    done
    local shown copied
    for b in "stage_change_3x memcpy_stage_3x at scale 3" "stage_change_fullscreen_4k memcpy_screen_4k filling 3840x2160" \
        "stage_change_fill_1280x800 memcpy_screen_1280x800 filling 1280x800" \
        "stage_change_fill_1366x768 memcpy_screen_1366x768 filling 1366x768"; do
        read -r shown copied what <<<"$b"
        local t m
        t=$(value "$r" "bench_${shown}_us")
        m=$(value "$r" "bench_${copied}_us")
        row "stage changed, to screen, $what (µs)" "$t" "memcpy of its output $m" \
            "$(awk -v a="$t" -v b="$m" 'BEGIN {printf "%.1f×", a / b}')" "≤ 3× the memcpy" \
            "$(verdict "$(awk -v a="$t" -v b="$m" 'BEGIN {print (a <= 3 * b)}')")"
    done
    local rebuild parse
    rebuild=$(value "$r" bench_resume_rebuild_us)
    parse=$(value "$r" bench_resume_read_baseline_us)
    row "resuming a 10,000-line chapter at its end (ms)" \
        "$(awk -v a="$rebuild" 'BEGIN {printf "%.1f", a / 1000}')" \
        "reading it $(awk -v a="$parse" 'BEGIN {printf "%.1f", a / 1000}')" \
        "$(awk -v a="$rebuild" -v b="$parse" 'BEGIN {printf "%.1f×", a / b}')" "≤ 300 ms" \
        "$(verdict "$(awk -v a="$rebuild" 'BEGIN {print (a <= 300000)}')")"
    local step
    step=$(value "$r" bench_resume_rollback_step_us)
    row "a rollback step in a 10,000-line chapter (ms)" \
        "$(awk -v a="$step" 'BEGIN {printf "%.1f", a / 1000}')" \
        "resuming it $(awk -v a="$rebuild" 'BEGIN {printf "%.1f", a / 1000}')" \
        "$(awk -v a="$step" -v b="$rebuild" 'BEGIN {printf "%.2f×", a / b}')" "≤ 16 ms" \
        "$(verdict "$(awk -v a="$step" 'BEGIN {print (a <= 16000)}')")"
    local save write load panel
    save=$(value "$r" bench_save_us)
    write=$(value "$r" bench_save_write_baseline_us)
    row "a save, picture included (ms)" \
        "$(awk -v a="$save" 'BEGIN {printf "%.1f", a / 1000}')" \
        "writing its file $(awk -v a="$write" 'BEGIN {printf "%.1f", a / 1000}')" \
        "$(awk -v a="$save" -v b="$write" 'BEGIN {printf "%.1f×", a / b}')" "≤ 50 ms" \
        "$(verdict "$(awk -v a="$save" 'BEGIN {print (a <= 50000)}')")"
    load=$(value "$r" bench_load_us)
    row "a load in a 10,000-line chapter (ms)" \
        "$(awk -v a="$load" 'BEGIN {printf "%.1f", a / 1000}')" \
        "resuming it $(awk -v a="$rebuild" 'BEGIN {printf "%.1f", a / 1000}')" \
        "$(awk -v a="$load" -v b="$rebuild" 'BEGIN {printf "%.2f×", a / b}')" "≤ 50 ms" \
        "$(verdict "$(awk -v a="$load" 'BEGIN {print (a <= 50000)}')")"
    panel=$(value "$r" bench_load_panel_120_slots_us)
    row "the load panel, 120 slots stored (ms)" \
        "$(awk -v a="$panel" 'BEGIN {printf "%.1f", a / 1000}')" "" "" "≤ 100 ms" \
        "$(verdict "$(awk -v a="$panel" 'BEGIN {print (a <= 100000)}')")"
    local enter
    enter=$(value "$r" bench_pad_enter_baseline/iterations:300/manual_time_us)
    pad_row A_to_message "pad A to the next message (µs)"
    pad_row A_woken_to_message "  the same, woken by a file (µs)"
    pad_row A_to_key "  pad A to Enter delivered (µs)" alone
    local read decode
    read=$(value "$r" bench_chapter_read_MBps)
    decode=$(value "$r" bench_chapter_decode_one_call_MBps)
    row "reading a 10 MB chapter (MB/s)" "$read" "one-call decode $decode" \
        "$(awk -v a="$read" -v b="$decode" 'BEGIN {printf "%.2f", a / b}')" "≥ 0.5" \
        "$(verdict "$(awk -v a="$read" -v b="$decode" 'BEGIN {print (a / b >= 0.5)}')")"
    local exported checked
    exported=$(value "$r" bench_po_export_story_us)
    checked=$(value "$r" bench_po_check_story_baseline_us)
    row "exporting the bundled story to PO (ms)" \
        "$(awk -v a="$exported" 'BEGIN {printf "%.1f", a / 1000}')" \
        "checking it $(awk -v a="$checked" 'BEGIN {printf "%.1f", a / 1000}')" \
        "$(awk -v a="$exported" -v b="$checked" 'BEGIN {printf "%.1f×", a / b}')" "≤ 1000 ms" \
        "$(verdict "$(awk -v a="$exported" 'BEGIN {print (a <= 1000000)}')")"
    local translated checked_chapter
    translated=$(value "$r" bench_po_check_translation_10mb/iterations:3_us)
    checked_chapter=$(value "$r" bench_po_check_10mb_script_baseline/iterations:3_us)
    row "checking the translation of a 10 MB chapter (ms)" \
        "$(awk -v a="$translated" 'BEGIN {printf "%.0f", a / 1000}')" \
        "checking the chapter $(awk -v a="$checked_chapter" 'BEGIN {printf "%.0f", a / 1000}')" \
        "$(awk -v a="$translated" -v b="$checked_chapter" 'BEGIN {printf "%.1f×", a / b}')" "≤ 2× the chapter" \
        "$(verdict "$(awk -v a="$translated" -v b="$checked_chapter" 'BEGIN {print (a <= 2 * b)}')")"
    local load chapter what
    for what in story large; do
        load=$(value "$r" "bench_tl_${what}_chapter_load_us")
        chapter=$(value "$r" "bench_tl_${what}_chapter_read_baseline_us")
        row "loading a chapter's translation, $([ $what = story ] && echo "n01" || echo "5,000 messages") (ms)" \
            "$(awk -v a="$load" 'BEGIN {printf "%.2f", a / 1000}')" \
            "reading the chapter $(awk -v a="$chapter" 'BEGIN {printf "%.2f", a / 1000}')" \
            "$(awk -v a="$load" -v b="$chapter" 'BEGIN {printf "%.1f×", a / b}')" "≤ 10 ms" \
            "$(verdict "$(awk -v a="$load" 'BEGIN {print (a <= 10000)}')")"
    done
}

[ -n "$given" ] && cp "$given" "$results"
for run in $(seq "$runs"); do
    if [ -z "$given" ]; then
        say "run $run of $runs"
        for part in $parts; do
            if "$part"; then record "done_$part" 1; else say "$part failed"; failed=1; fi
        done
    fi
    table "$run"
done

echo
echo "Spread over $runs runs (min / median / max)"
for key in $(awk '$2 !~ /^done_/ {print $2}' "$results" | awk '!seen[$0]++'); do
    awk -v k="$key" '$2 == k {print $3}' "$results" | sort -g \
        | awk -v k="$key" '{v[NR] = $1} END {printf "%-40s %10s %10s %10s\n", k, v[1], (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), v[NR]}'
done
exit $failed

#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# bench/run.sh's table from results given to it: a figure is ok only when it was measured. One
# of a part left out by NEMORI_BENCH_ONLY says "not run" (its empty values would compare as 0
# against 0), one of a part that failed or without a value is missed, and so is the run.
#   bench_table.sh RUN_SH
set -uo pipefail

run_sh=$1
work=$(mktemp -d /tmp/nemori-bench-table.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "bench_table: FAIL: $*"; failures=$((failures + 1)); }

# The typing figures of run 1, on the nominal pace.
typing='1 typing0_line_ms 1750
1 typing0_four_ms 7000
1 typing0_worst_line_ms 1750
1 typing1_line_ms 3500
1 typing1_four_ms 14000
1 typing1_worst_line_ms 3500
1 typing2_line_ms 5250
1 typing2_four_ms 21000
1 typing2_worst_line_ms 5250'

# table ONLY RESULTS: runs the table once; its output in $out, its status in $status.
table() {
    printf '%s\n' "$2" >"$work/results"
    out=$(NEMORI_BENCH_ONLY=$1 NEMORI_BENCH_RESULTS=$work/results bash "$run_sh" 1 2>&1)
    status=$?
}
# The verdict of figure `1`: what its row ends in.
verdict_of() {
    printf '%s\n' "$out" | awk -v f="$1" 'index($0, f) == 1 {sub(/.*  /, ""); print; exit}'
}
expect() { # figure verdict
    local got
    got=$(verdict_of "$1")
    [ "$got" = "$2" ] || fail "$case: \"$1\" says \"$got\", not \"$2\""
}
figures_of_others=("exec → title mapped (ms)" "exec → first line, speed 3 (ms)"
    "CPU waiting at a message, 10 s (% core)" "peak RSS over the whole story (MB)"
    "Back_show/1, shown before (µs)" "Chara_load, shown before (µs)"
    "resuming a 10,000-line chapter at its end (ms)" "a rollback step in a 10,000-line chapter (ms)"
    "a save, picture included (ms)" "a load in a 10,000-line chapter (ms)"
    "the load panel, 120 slots stored (ms)"
    "reading a 10 MB chapter (MB/s)")

case="only typing asked"
table typing "$typing
1 done_typing 1"
[ "$status" = 0 ] || fail "$case: status $status"
expect "typing 35 characters, speed 0 (ms)" ok
expect "  four lines of 35 (ms)" ok
for figure in "${figures_of_others[@]}"; do expect "$figure" "not run"; done
[ "$(printf '%s\n' "$out" | grep -c ' ok$')" = 6 ] || fail "$case: other rows than typing's say ok"

case="typing and a story that failed"
table "typing story" "$typing
1 done_typing 1
1 idle_cpu_percent 0.01"
[ "$status" = 1 ] || fail "$case: status $status, not 1"
expect "typing 35 characters, speed 0 (ms)" ok
expect "CPU waiting at a message, 10 s (% core)" "MISSED (story failed)"
expect "  wakeups in those 10 s (all threads)" "MISSED (story failed)"
expect "resuming a 10,000-line chapter at its end (ms)" "not run"

# The story's footprint is judged beside the bare window's, which the start-up measures.
case="a story without the start-up"
table story "1 idle_cpu_percent 0.01
1 idle_ticks_ms 0
1 idle_wakeups 0
1 story_rss_kb 54364
1 done_story 1"
[ "$status" = 0 ] || fail "$case: status $status"
expect "CPU waiting at a message, 10 s (% core)" ok
expect "peak RSS over the whole story (MB)" "not run"

# A pad that cannot be made here is no miss; one that was made is judged as the wait without.
case="the story with a pad, and with none to be made"
for made in 1 0; do
    if [ $made = 1 ]; then pad_result="1 pad_idle_wakeups 5"; else pad_result="1 pad_idle_skipped 1"; fi
    table "story pad" "1 idle_cpu_percent 0.01
1 idle_ticks_ms 0
1 idle_wakeups 0
$pad_result
1 done_story 1
1 done_pad 1"
    if [ $made = 1 ]; then
        [ "$status" = 1 ] || fail "$case: 5 wakeups with a pad pass"
        expect "  the same, a pad connected and idle" MISSED
    else
        [ "$status" = 0 ] || fail "$case: status $status"
        expect "  the same, a pad connected and idle" "skipped (no pad can be made here)"
    fi
    expect "  wakeups in those 10 s (all threads)" ok
done

case="typing without a value"
table typing "$(printf '%s\n' "$typing" | grep -v typing1_four_ms)
1 done_typing 1"
[ "$status" = 1 ] || fail "$case: status $status, not 1"
[ "$(printf '%s\n' "$out" | grep -c 'MISSED (no value)$')" = 1 ] || fail "$case: not one figure missed"

[ "$failures" = 0 ] || { printf '%s\n' "$out"; exit 1; }
echo "bench_table: all passed"

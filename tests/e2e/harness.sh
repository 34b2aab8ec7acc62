# SPDX-License-Identifier: MIT
# Sourced by the end-to-end scripts: the X server helpers of scripts/windows.sh, and what each
# run shares: skipping without its tools, a folder of its own, the clean-up, failing with what
# else went wrong, and its steps on stdout. A script may define e2e_cleanup_more (before the X
# server is stopped) and e2e_fail_more (after the usual causes are told).

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/windows.sh"

# e2e_begin NAME TOOL...: exits 77 (skipped) when a tool is missing; makes $work
# (/tmp/nemori-NAME.XXXXXX), kept after a failure, a stop from outside or NEMORI_E2E_KEEP.
e2e_begin() {
    e2e_name=$1
    shift
    local tool signal
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "$e2e_name: $tool missing, skipped"; exit 77; }
    done
    work=$(mktemp -d "/tmp/nemori-$e2e_name.XXXXXX")
    game_pid=''
    trap e2e_cleanup EXIT
    # Stopped from outside (ctest's time limit, a kill): what it saw stays for a look.
    for signal in HUP INT TERM; do
        trap "fail 'stopped by SIG$signal'" "$signal"
    done
}

e2e_cleanup() {
    [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
    declare -F e2e_cleanup_more >/dev/null && e2e_cleanup_more
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    if [ "${failed:-0}" = 0 ] && [ -z "${NEMORI_E2E_KEEP:-}" ]; then
        rm -rf "$work"
    else
        echo "$e2e_name: what it saw is kept in $work"
    fi
}

# A failure says what else is wrong that could explain it: an X server gone or wedged, nemori
# ended.
fail() {
    failed=1
    echo "$e2e_name: FAIL after ${SECONDS} s: $*"
    local trouble
    trouble=$(x_server_trouble)
    [ -n "$trouble" ] && echo "$e2e_name: and $trouble"
    if [ -n "$game_pid" ] && ! kill -0 "$game_pid" 2>/dev/null; then
        echo "$e2e_name: and nemori has ended: $(tail -n 3 "$work/nemori.log" | tr '\n' ' ')"
    fi
    declare -F e2e_fail_more >/dev/null && e2e_fail_more
    exit 1
}

step() { echo "$e2e_name: $* (${SECONDS} s)"; }

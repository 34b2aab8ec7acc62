#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzzers with clang and runs each for a bounded time from its seeds; exits non-zero
# at the first crash, leaving the input that caused it in the build folder.
#
#   fuzz/run.sh [TARGET...]        line, chapter, picture, library, po (default: all five)
#
# Knobs: NEMORI_FUZZ_BUILD_DIR (default build-fuzz), NEMORI_FUZZ_SECONDS (default 60 a target).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/setup.sh"

seconds=${NEMORI_FUZZ_SECONDS:-60}
targets=("$@")
((${#targets[@]} > 0)) || targets=(line chapter picture library po)

nemori_install "${NEMORI_RUN_PACKAGES[@]}" clang libclang-rt-14-dev
export CC=clang CXX=clang++
NEMORI_BUILD_DIR=${NEMORI_FUZZ_BUILD_DIR:-build-fuzz} \
    NEMORI_CMAKE_ARGS="-DNEMORI_FUZZ=ON -DNEMORI_TESTS=OFF" nemori_build
dir=$(NEMORI_BUILD_DIR=${NEMORI_FUZZ_BUILD_DIR:-build-fuzz} nemori_build_dir)

# What a run finds goes to a scratch folder named first; the committed seeds stay as they are.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for target in "${targets[@]}"; do
    mkdir -p "$work/$target"
    nemori_say "fuzz_$target for ${seconds}s"
    "$dir/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$dir/fuzz_$target-" "$work/$target" "$NEMORI_ROOT/fuzz/corpus/$target" \
        2>"$work/$target.log" || {
        grep -v '^#' "$work/$target.log" | tail -n 60 >&2
        nemori_die "fuzz_$target found a crash: its input is $dir/fuzz_$target-*"
    }
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/$target.log" >&2
done

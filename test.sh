#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and runs every test; exits non-zero when any fails.
# Arguments go to ctest (e.g. -R test_script).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

nemori_install "${NEMORI_RUN_PACKAGES[@]}" "${NEMORI_TEST_PACKAGES[@]}"
nemori_build
dir=$(nemori_build_dir)
cd "$dir"
ctest --output-on-failure --no-tests=error -j "${NEMORI_TEST_JOBS:-$(nproc)}" "$@"

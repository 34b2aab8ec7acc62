#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and starts nemori with the bundled story. Arguments go to
# the program.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

nemori_install "${NEMORI_RUN_PACKAGES[@]}"
nemori_build
dir=$(nemori_build_dir)
exec "$dir/nemori" "$@"

#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the installed nemori, which lives in a folder of its own beside the bundled story.
here=$(dirname "$(readlink -f "$0")")
exec "$here/../lib/nemori/nemori" "$@"

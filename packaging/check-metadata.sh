#!/bin/sh
# SPDX-License-Identifier: MIT
# Validates what desktops and the manual read, as Debian's tools read it:
#   check-metadata.sh METAINFO DESKTOP_ENTRY MANUAL_PAGE
# Exit 0 when all pass, 1 when one fails, 77 (skipped) when a validator is missing.
set -u
metainfo=$1 desktop=$2 manual=$3

for tool in appstreamcli desktop-file-validate man; do
    command -v "$tool" >/dev/null || { echo "check-metadata: $tool missing, skipped"; exit 77; }
done

failed=0
fail() { echo "check-metadata: FAIL: $*"; failed=1; }

# The id is the desktop entry's, "nemori": a reverse domain name needs a domain of the project's.
appstreamcli validate --no-net --pedantic --override=cid-desktopapp-is-not-rdns=info "$metainfo" \
    || fail "$metainfo does not validate"
desktop-file-validate "$desktop" || fail "$desktop does not validate"
[ -z "$(desktop-file-validate "$desktop")" ] || fail "$desktop has hints"
# What lintian reports of a manual page: every warning of the formatter.
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manual" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "$manual: $warnings"

[ $failed = 0 ] && echo "check-metadata: $metainfo, $desktop and $manual are valid"
exit $failed

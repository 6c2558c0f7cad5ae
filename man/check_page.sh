#!/bin/sh
# Renders one manual page with groff and with man, and fails on any warning or error either
# prints. A missing groff or man fails too, so that an unchecked page never passes.
set -u

page=$1
status=0

for tool in groff man; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is missing: install groff-base and man-db to check $page" >&2
        exit 1
    fi
done

# Every warning on, output thrown away: only what groff says on standard error counts.
errors=$(groff -man -Tutf8 -ww -b -z "$page" 2>&1 >/dev/null) || status=1
if [ -n "$errors" ] || [ "$status" -ne 0 ]; then
    printf 'groff on %s:\n%s\n' "$page" "$errors" >&2
    exit 1
fi

# As a reader sees it: 80 columns, no pager, and no formatting kept for a terminal.
shown=$(mktemp) || exit 1
trap 'rm -f "$shown"' EXIT
errors=$(env -u MAN_KEEP_FORMATTING MANWIDTH=80 man -P cat -l "$page" 2>&1 >"$shown") || status=1
if [ -n "$errors" ] || [ "$status" -ne 0 ]; then
    printf 'man -l on %s:\n%s\n' "$page" "$errors" >&2
    exit 1
fi
if ! grep -q '^NAME' "$shown"; then
    echo "man -l on $page shows no NAME section" >&2
    exit 1
fi
# A preformatted block that runs past the right edge gives no warning; find it here.
wide=$(awk 'length > 80 { printf "%d: %s\n", NR, $0 }' "$shown")
if [ -n "$wide" ]; then
    printf 'man -l on %s shows lines wider than 80 columns:\n%s\n' "$page" "$wide" >&2
    exit 1
fi

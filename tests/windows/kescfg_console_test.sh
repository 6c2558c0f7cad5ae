#!/usr/bin/env bash
# kescfg.exe under wine in an 80 x 25 tmux pane, as a user of the Windows console meets it: the
# Equipment Menu of the example with its six rows, NEXT through the whole cycle and back, PROMPT
# changed and saved over the file with the exact bytes of a save, QUIT and Enter ending with
# status 0, Ctrl-C ending with status 1; then --get and --set. Each run starts in a shell, so
# that the pane shows what the program leaves once it has ended: a blank screen with the cursor
# at its top left, as the PC's start mode set again leaves it, where the shell prompts again.
# Usage: kescfg_console_test.sh KESCFG_EXE WINE_PREFIX EXAMPLE_CFG EXPECTED_SCREEN
set -euo pipefail
exe=$1
prefix=$2
example=$3
expected_screen=$4
here=$(cd "$(dirname "$0")" && pwd)

work=$(mktemp -d)
socket=kes-wine-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    echo "--- the pane:"
    pane
    failures=$((failures + 1))
}

pane() { tmux -L "$socket" capture-pane -p -t kes; }
row() { pane | sed -n "$1p"; }

# Waits up to 30 s for row $1 (1-based) to read exactly $2.
wait_row() {
    for _ in $(seq 300); do
        [ "$(row "$1")" = "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to 30 s for the program's status file, then gives the status.
wait_status() {
    for _ in $(seq 300); do
        [ -s "$work/status" ] && { cat "$work/status"; return 0; }
        sleep 0.1
    done
    echo none
}

# Keys one at a time, with a pause: wine reads the terminal's sequences as they come, and two
# sequences that arrive together may be read as one (an Esc followed by a key reads as Alt).
keys() {
    for key in "$@"; do
        tmux -L "$socket" send-keys -t kes "$key"
        sleep 0.3
    done
}

# Once the program has ended by $1: the screen blank but for the shell's prompt on its first row.
left_blank() {
    sleep 0.5
    [ "$(row 1)" = '$' ] && [ -z "$(pane | sed 1d | tr -d ' \n')" ] ||
        fail "the screen was not left blank, with the cursor at the top, after $1"
}

# A shell in the pane prints a mark, then runs kescfg.exe on the copy of the example; the
# status goes to a file.
start() {
    cp "$example" "$work/KESTRA.CFG"
    rm -f "$work/status"
    tmux -L "$socket" kill-server 2>/dev/null || true
    # A tmux server that starts while the machine is busy has been seen to end at once ("server
    # exited unexpectedly"); it is started again, up to three times.
    local tries=0
    until tmux -L "$socket" new -d -s kes -x 80 -y 25 -c "$work" \
        "env PS1='$ ' bash --norc --noprofile"; do
        tries=$((tries + 1))
        if [ "$tries" -ge 3 ]; then
            fail "tmux did not start"
            return 1
        fi
        sleep 1
    done
    tmux -L "$socket" send-keys -t kes \
        "clear; echo SHELL-BEFORE; '$here/wine-run' '$prefix' '$exe'; echo \$? > status" Enter
    if ! wait_row 20 "Equipment Menu"; then
        fail "no Equipment Menu"
        return 1
    fi
    # Wine reads the keys typed in its first moments together: wait for it to settle.
    sleep 1
}

# The first screen, cell for cell as text, and NEXT six times back to it.
if start; then
    if ! diff <(pane) "$expected_screen" >/dev/null; then
        fail "the Equipment Menu differs from $expected_screen"
        diff <(pane) "$expected_screen" || true
    fi
    for menu in "Configuration Menu" "Title Block Menu" "Library Menu" "Library Menu Part 2" \
        "Bill of Materials Menu" "Equipment Menu"; do
        keys F10
        wait_row 20 "$menu" || fail "F10 did not show the $menu"
    done

    # PROMPT F9: Esc empties the value offered, then the new text; SAVE F8 under the name
    # offered, the space bar replacing the file.
    keys F9 Escape "SWAP DISKS" Enter
    wait_row 4 "PROMPT=SWAP DISKS" || fail "PROMPT was not changed"
    keys F8 Enter
    wait_row 24 "FILE ALREADY EXISTS   -Press <SPACE> to overwrite else press any key" ||
        fail "no overwrite question"
    keys Space
    wait_row 24 "ENTER FUNCTION NUMBER" || fail "the save did not come back to the menu"
    expected=$(sed 's/^PROMPT=.*\r$/PROMPT=SWAP DISKS\r/' "$example" | od -An -tx1)
    [ "$(od -An -tx1 <"$work/KESTRA.CFG")" = "$expected" ] ||
        fail "the saved file is not the example with the new PROMPT line"
    [ "$(ls -A "$work")" = KESTRA.CFG ] || fail "the save left other files: $(ls -A "$work")"

    # QUIT F1 and Enter.
    keys F1 Enter
    status=$(wait_status)
    [ "$status" = 0 ] || fail "QUIT and Enter ended with status $status, not 0"
    sleep 0.5
    left_blank "QUIT"
fi

# Ctrl-C ends at once, without saving, with status 1.
if start; then
    keys F9 "UNSAVED"
    keys C-c
    status=$(wait_status)
    [ "$status" = 1 ] || fail "Ctrl-C ended with status $status, not 1"
    cmp -s "$work/KESTRA.CFG" "$example" || fail "Ctrl-C changed the file"
    left_blank "Ctrl-C"
fi

# The modes for scripts touch no console: --get prints the value, a line of the console's
# kind (CR LF), and --set saves.
cp "$example" "$work/KESTRA.CFG"
got=$(cd "$work" && "$here/wine-run" "$prefix" "$exe" --get PANX | od -An -c | tr -s ' ')
[ "$got" = " 8 \r \n" ] || fail "--get PANX printed '$got'"
(cd "$work" && "$here/wine-run" "$prefix" "$exe" --set MOUSE=7,7) || fail "--set failed"
grep -q $'^MOUSE=7,7\r$' "$work/KESTRA.CFG" || fail "--set did not save MOUSE=7,7"

if [ "$failures" -ne 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "kescfg.exe under wine: all checks passed"

#!/usr/bin/env bash
# The Win32 window's commands under wine, as a user meets them: bad boards
# and the exact text of their error box (a Latin, a Cyrillic and an astral
# character), moves in the list, a double-click on a cell, and a cancelled
# box emptying the board. Texts are read through Windows with the inspector.
#   window_commands_wine_test.sh WINDOWS_BUILD_DIR LINUX_CLI   (WINE_PREFIX_DIR, WIN_INSPECT)
set -euo pipefail
build=$(realpath "$1")
CLI=$(realpath "$2")
. "$(dirname "$0")/wine_session.sh"

BOARD=530070000600195000098000060800060003400803001700020006060000280000419005000080079

start_xvfb
session_ready
wine_run "$build/app/win/devyatik.exe"
wid=$(wait_for_window 'Девятик' "$WINE_PID")
window_origin "$wid"
[ "$(xdotool getwindowname "$wid")" = 'Девятик' ] || fail "title '$(xdotool getwindowname "$wid")'"

inspect() { "$WINE" "$WIN_INSPECT" "$@"; }
# The window's controls, one "CLASS|ID|TEXT" line each.
controls() { inspect list 'Девятик' | sed -n '/^TfrmMain /,/^[^ ]/{/^  /p}'; }
control_text() { controls | grep "^  $1|$2|" | head -n 1 | cut -d'|' -f3-; }

# open_board_box: "Карта чисел" clicked, its box up and focused.
open_board_box() {
    click_button btn1
    xdotool windowfocus --sync "$(wait_for_window 'Судоку')"
}

# error_after TEXT: TEXT put into the box and Enter pressed; prints the error
# box's message and closes the box.
error_after() {
    open_board_box
    inspect settext 'Судоку' "$1"
    xdotool key Return
    wait_for_window_gone 'Судоку'
    local message="" box
    for _ in $(seq 100); do
        message=$(inspect list 'Девятик' | sed -n '/^#32770 /,/^[^ ]/{s/^  Static|65535|//p}')
        [ -n "$message" ] && break
        sleep 0.1
    done
    box=$(xdotool search --name '^Девятик$' | grep -vx "$wid" | tail -n 1)
    xdotool windowfocus --sync "$box"
    xdotool key Return
    wait_for_gone_box
    printf '%s\n' "$message"
}
wait_for_gone_box() {
    for _ in $(seq 100); do
        [ "$(count_windows 'Девятик')" -eq 1 ] && return 0
        sleep 0.05
    done
    fail "the error box did not close"
}

digits80=${BOARD:0:80}
while IFS='|' read -r text expected; do
    got=$(error_after "$text")
    [ "$got" = "$expected" ] || fail "board '$text': error box '$got', expected '$expected'"
    echo "error box: $got"
done <<EOF_CASES
${digits80}x|''x'' is not a valid integer value
${digits80}ж|''ж'' is not a valid integer value
${BOARD:0:79}😀|''😀'' is not a valid integer value
EOF_CASES

# A board typed, and three moves: the list holds three lines, the newest
# selected, in the command-line tool's words.
load_board "$BOARD"
for _ in 1 2 3; do click_button btn3; sleep 0.2; done
third=$("$CLI" solve "$BOARD" | sed -n 's/^ *3\. \(Ячейка: [^ ]* Цифра: [0-9]\).*/\1/p')
moves=$(controls | grep '^  ComboBox|' | tail -n 1 | cut -d'|' -f3-)
[ "$moves" = "$third|3" ] || fail "the list of moves shows '$moves', expected its third line '$third' of 3"
echo "moves listed: $third, three lines"

# A double-click steps an empty cell's digit: the top-right cell, 0 -> 1 -> 2.
x=8 y=0
for expected in 1 2; do
    xdotool mousemove $((WX + 8 + 21 * x + 15)) $((WY + 153 + 21 * y + 10)) click --repeat 2 --delay 60 1
    sleep 0.3
    got=$(control_text TMyPanel $((1000 + 9 * y + x)))
    [ "$got" = "$expected" ] || fail "after a double-click the cell shows '$got', expected $expected"
done
echo "double-clicks step the cell: 0 -> 1 -> 2"

# A cancelled box empties the board and the list.
open_board_box
xdotool key Escape
wait_for_window_gone 'Судоку'
filled=$(controls | grep -c '^  TMyPanel|[0-9]*|[1-9]$' || true)
[ "$filled" -eq 0 ] || fail "$filled cells still filled after a cancelled box"
[ "$(controls | grep '^  ComboBox|' | tail -n 1 | cut -d'|' -f4)" = 0 ] || fail "moves left after a cancelled box"
echo "a cancelled box empties the board and the moves"

#!/usr/bin/env bash
# The Win32 stand-in game under wine on a private Xvfb, played with xdotool
# through X and wine's own pointer and click path: its board where --at puts
# it, moves in the top, middle and bottom rows (each row's picker rule) with
# the picker's corner and centre digits, and the log lines and board file the
# Linux game writes for the same clicks.
#   standin_game_wine_test.sh STANDIN_GAME_WIN_EXE [PREFIX_DIR]
# Without PREFIX_DIR a new prefix is made (about 20 s) and removed again; a
# PREFIX_DIR given is kept and reused.
set -euo pipefail
GAME=$(realpath "$1")
. "$(dirname "$0")/wine_session.sh"

if [ $# -ge 2 ]; then
    PREFIX=$2
else
    PREFIX="$E2E_WORK/wineprefix"
fi

BOARD=530070000600195000098000060800060003400803001700020006060000280000419005000080079
GAME_X=310 GAME_Y=120
# x y digit: the picker's top-left, bottom-right and centre digits.
MOVES=(
    "2 0 1"  # top row: the picker 30 pixels lower
    "6 8 9"  # bottom row: 45 pixels higher
    "4 4 5"  # elsewhere: around the cell's centre
)

start_xvfb
start_wine_prefix "$PREFIX"

wine_run "$GAME" --backdrop
wait_for_window Backdrop "$WINE_PID" >/dev/null
focus_before=$(xdotool getwindowfocus 2>/dev/null || echo none)

# The log by its Unix path, the board by its wine one: the game takes both.
# Started in C:\, where a path from the root is no longer one on Z:.
cd "$WINEPREFIX/drive_c"
wine_run "$GAME" --at "$GAME_X,$GAME_Y" --puzzle "$BOARD" --log "$GAME_LOG" --board "$(wine_path "$GAME_BOARD")"
cd - >/dev/null
game=$(wait_for_window 'Stand-in game' "$WINE_PID")

eval "$(xdotool getwindowgeometry --shell "$game")"
[ "$X,$Y,$WIDTH,$HEIGHT" = "$GAME_X,$GAME_Y,557,557" ] ||
    fail "the game's window is at $X,$Y, $WIDTH x $HEIGHT, not at $GAME_X,$GAME_Y, 557 x 557"

# Drawn where the clicks go: the game's background just inside the window,
# the block line on the board's corner GAME_MARGIN inside it, and the
# backdrop just outside it. Wine shows a window a little after it has painted.
shot="$E2E_WORK/shot.png"
spots=("$((GAME_X + 2)) $((GAME_Y + 2))" "$((GAME_X + GAME_MARGIN)) $((GAME_Y + GAME_MARGIN))"
       "$((GAME_X - 2)) $((GAME_Y - 2))")
expected_colours="250,245,230 0,0,0 58,110,143"
colours=""
for _ in $(seq 50); do
    import -window root "$shot"
    colours=""
    for spot in "${spots[@]}"; do
        # shellcheck disable=SC2086  # the spot is X and Y
        colours+="${colours:+ }$(pixel_rgb "$shot" $spot)"
    done
    [ "$colours" = "$expected_colours" ] && break
    sleep 0.1
done
[ "$colours" = "$expected_colours" ] || fail "at ${spots[*]} the screen shows $colours, not $expected_colours"

[ "$(cat "$GAME_BOARD")" = "$BOARD" ] || fail "the board file at the start is $(cat "$GAME_BOARD")"

# click X Y: one click, and the game's line for it, within 5 s
click() {
    local before
    before=$(lines_in "$GAME_LOG")
    xdotool mousemove "$1" "$2" click 1
    for _ in $(seq 100); do
        [ "$(lines_in "$GAME_LOG")" -gt "$before" ] && return 0
        sleep 0.05
    done
    fail "the game logged nothing for a click at $1,$2"
}

expected_log="" expected_board=$BOARD
for move in "${MOVES[@]}"; do
    read -r x y d <<<"$move"
    cx=$((GAME_X + GAME_MARGIN + GAME_PITCH * x + 26)) cy=$((GAME_Y + GAME_MARGIN + GAME_PITCH * y + 26))
    py=$cy
    [ "$y" -eq 0 ] && py=$((py + 30))
    [ "$y" -eq 8 ] && py=$((py - 45))
    px=$((cx + ((d - 1) % 3 - 1) * 30)) py=$((py + ((d - 1) / 3 - 1) * 30))
    click "$cx" "$cy"
    click "$px" "$py"
    expected_log+="open $x,$y at $cx,$cy"$'\n'"write $d to $x,$y at $px,$py"$'\n'
    i=$((9 * y + x))
    expected_board="${expected_board:0:$i}$d${expected_board:$((i + 1))}"
    [ "$(cat "$GAME_BOARD")" = "$expected_board" ] || fail "after $d at $x,$y the board file is $(cat "$GAME_BOARD")"
done

# The other lines: a given digit's cell, and the margin.
click $((GAME_X + GAME_MARGIN + 10)) $((GAME_Y + GAME_MARGIN + 10))
click $((GAME_X + 10)) $((GAME_Y + 10))
expected_log+="filled cell 0,0 at $((GAME_X + GAME_MARGIN + 10)),$((GAME_Y + GAME_MARGIN + 10))"$'\n'
expected_log+="off the board at $((GAME_X + 10)),$((GAME_Y + 10))"$'\n'

if [ "$(cat "$GAME_LOG")"$'\n' != "$expected_log" ]; then
    echo "expected:" >&2; printf '%s' "$expected_log" >&2
    echo "logged:" >&2; cat "$GAME_LOG" >&2
    fail "the game's log is not the clicks made"
fi

# Clicked, neither window may have taken the keyboard focus.
focus_after=$(xdotool getwindowfocus 2>/dev/null || echo none)
[ "$focus_after" = "$focus_before" ] || fail "the keyboard focus went from $focus_before to $focus_after"

echo "the stand-in game under wine: ${#MOVES[@]} moves and two other clicks logged, its board file followed them"

#!/usr/bin/env bash
# The move automation end to end on a real X server: the stand-in game, the
# window beside it, the board fixed from the pointer with "Координаты"
# pressed by keyboard, level 3, and a series of moves. Every click must land
# on the intended cell and digit, the game's board must follow the program's,
# and the pointer must be back where it was after each move.
set -euo pipefail
APP=$1
CLI=$2
GAME=$3
MOVES=${E2E_MOVES:-10}
. "$(dirname "$0")/xvfb_session.sh"

BOARD=530070000600195000098000060800060003400803001700020006060000280000419005000080079
GAME_X=760 GAME_Y=100                                 # the stand-in's window
REF_X=$((GAME_X + 40 + 53)) REF_Y=$((GAME_Y + 40))    # board corner + one cell along the top edge

E2E_SCREEN=1280x1024 start_xvfb
"$GAME" --backdrop & started $!
wait_for_window Backdrop >/dev/null
"$GAME" --at "$GAME_X,$GAME_Y" --puzzle "$BOARD" --log "$E2E_WORK/clicks.log" --board "$E2E_WORK/game.txt" & started $!
wait_for_window 'Stand-in game' >/dev/null
"$APP" & started $!
wid=$(wait_for_window 'Девятик')
window_origin "$wid"

load_board "$BOARD"
choose_level 3

# "Координаты" from the keyboard, with the pointer resting on the reference point.
xdotool mousemove "$REF_X" "$REF_Y"
xdotool windowfocus --sync "$wid"
xdotool key shift+Tab shift+Tab space   # from the level list back to btn2
sleep 0.3
xdotool key Tab                         # on to "Сделать ход"

for i in $(seq "$MOVES"); do
    xdotool windowfocus --sync "$wid"
    xdotool key space
    sleep 1.2                           # two waits of 400 ms, and some slack
    eval "$(xdotool getmouselocation --shell)"
    [ "$X,$Y" = "$REF_X,$REF_Y" ] || fail "after move $i the pointer is at $X,$Y, not back at $REF_X,$REF_Y"
done
[ -n "${E2E_KEEP_SHOT:-}" ] && import -window root "$E2E_KEEP_SHOT"

# What must have happened: the command-line tool's first moves for the board.
"$CLI" --json solve "$BOARD" |
    grep -o '"x":[0-9],"y":[0-9],"digit":[0-9]' | head -n "$MOVES" |
    sed 's/"x":\(.\),"y":\(.\),"digit":\(.\)/\1 \2 \3/' >"$E2E_WORK/moves.txt"
expected_log=""
expected_board=$BOARD
while read -r x y d; do
    cx=$((GAME_X + 40 + 53 * x + 26)) cy=$((GAME_Y + 40 + 53 * y + 26))
    px=$cx py=$cy
    [ "$y" -eq 0 ] && py=$((py + 30))
    [ "$y" -eq 8 ] && py=$((py - 45))
    px=$((px + ((d - 1) % 3 - 1) * 30)) py=$((py + ((d - 1) / 3 - 1) * 30))
    expected_log+="open $x,$y at $cx,$cy"$'\n'"write $d to $x,$y at $px,$py"$'\n'
    i=$((9 * y + x))
    expected_board="${expected_board:0:$i}$d${expected_board:$((i + 1))}"
done <"$E2E_WORK/moves.txt"

[ "$(wc -l <"$E2E_WORK/moves.txt")" -eq "$MOVES" ] || fail "the command-line tool gave too few moves"
if [ "$(cat "$E2E_WORK/clicks.log")"$'\n' != "$expected_log" ]; then
    echo "expected clicks:" >&2; printf '%s' "$expected_log" >&2
    echo "logged clicks:" >&2; cat "$E2E_WORK/clicks.log" >&2
    fail "the clicks did not land where the moves are"
fi
[ "$(cat "$E2E_WORK/game.txt")" = "$expected_board" ] || fail "the game's board is not the program's"
echo "$MOVES moves carried out: every click on its cell and digit, the pointer back each time"

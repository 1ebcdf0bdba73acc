#!/usr/bin/env bash
# The move automation end to end on a real X server: the stand-in game, the
# window beside it, the board fixed from the pointer with "Координаты"
# pressed by keyboard (Enter), level 3, and a series of moves made with the
# keypad's Enter. Every click must land on the intended cell and digit, the
# game's board must follow the program's, and the pointer must be back where
# it was after each move.
set -euo pipefail
APP=$1
CLI=$2
GAME=$3
MOVES=${E2E_MOVES:-10}
. "${E2E_SESSION:-$(dirname "$0")/xvfb_session.sh}"  # or a session built on it

BOARD=530070000600195000098000060800060003400803001700020006060000280000419005000080079
GAME_X=760 GAME_Y=100

E2E_SCREEN=1280x1024 start_xvfb
session_ready
"$GAME" --backdrop & started $!
wait_for_window Backdrop >/dev/null
start_game "$GAME" "$BOARD"
"$APP" & started $!
wid=$(wait_for_window 'Девятик')
window_origin "$wid"

load_board "$BOARD"

# "Координаты" from the keyboard, with the pointer resting on the reference
# point; a level is chosen only then, as before it there is no board to click.
# The capture shows in Image1: the pointer is looked at only once it has,
# so that a program that has not reacted yet cannot pass for one that left
# the pointer alone.
image1=$(layout_px 105)x$(layout_px 105)+$((WX + $(layout_px 8)))+$((WY + $(layout_px 8)))
import -window root -crop "$image1" "$E2E_WORK/image1-before.png"
xdotool mousemove "$REF_X" "$REF_Y"
xdotool windowfocus --sync "$wid"
xdotool key Tab Return                  # from "Карта чисел", clicked last, to btn2
for _ in $(seq 100); do
    import -window root -crop "$image1" "$E2E_WORK/image1-after.png"
    compare -metric AE "$E2E_WORK/image1-before.png" "$E2E_WORK/image1-after.png" null: >/dev/null 2>&1 || break
    sleep 0.05
done
compare -metric AE "$E2E_WORK/image1-before.png" "$E2E_WORK/image1-after.png" null: >/dev/null 2>&1 &&
    fail "Enter on \"Координаты\" showed no capture in 5 s"
eval "$(xdotool getmouselocation --shell)"
[ "$X,$Y" = "$REF_X,$REF_Y" ] || fail "Enter on \"Координаты\" moved the pointer to $X,$Y"
choose_level 3
xdotool key shift+Tab                   # from the level list to "Сделать ход"

play_moves "$wid" "$MOVES" KP_Enter
[ -n "${E2E_KEEP_SHOT:-}" ] && import -window root "$E2E_KEEP_SHOT"
check_moves "$CLI" "$BOARD" "$MOVES"
echo "$MOVES moves carried out: every click on its cell and digit, the pointer back each time"

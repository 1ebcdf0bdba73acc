#!/usr/bin/env bash
# Level-3 moves into a game without a picker, on a real X server (or under
# wine): the stand-in game started with --typed, whose click selects a cell
# and whose typed digit fills it. The pointer rests on a cell, not on the
# reference point, so the board is found and each move goes in the game's
# way: a click, then the digit typed, then the check in the game. Space is
# pressed in the window for every move, which needs the keyboard back.
#   typed_moves_e2e.sh DEVYATIK CLI STANDIN_GAME
set -euo pipefail
APP=$1
CLI=$2
GAME=$3
MOVES=${E2E_MOVES:-6}
. "${E2E_SESSION:-$(dirname "$0")/xvfb_session.sh}"  # or a session built on it

BOARD=530070000600195000098000060800060003400803001700020006060000280000419005000080079
GAME_X=760 GAME_Y=100

E2E_SCREEN=1280x1024 start_xvfb
session_ready
start_game "$GAME" "$BOARD" --typed
"$APP" & started $!
wid=$(wait_for_window 'Девятик')
window_origin "$wid"
load_board "$BOARD"

rest_x=$((GAME_X + GAME_MARGIN + 4 * GAME_PITCH + 26)) rest_y=$((GAME_Y + GAME_MARGIN + 4 * GAME_PITCH + 26))
xdotool mousemove "$rest_x" "$rest_y"
xdotool windowfocus --sync "$wid"
xdotool key Tab Return                  # from "Карта чисел", clicked last, to btn2
sleep 0.3
choose_level 3
xdotool key shift+Tab                   # from the level list to "Сделать ход"

play_moves "$wid" "$MOVES"
check_moves "$CLI" "$BOARD" "$MOVES" typed
echo "$MOVES moves typed into the game, each after a click on its cell, the pointer back each time"

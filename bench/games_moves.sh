#!/usr/bin/env bash
# Times level-3 moves in GNOME Sudoku, KSudoku and Solo on a private X
# server with openbox: each game opened on one puzzle, the pointer rested on
# its board, ten moves made by game_move_bench. Skipped for a game that is
# not installed.
#   games_moves.sh GAME_MOVE_BENCH
set -euo pipefail
BENCH=$1
. "$(dirname "$0")/../tests/games/game_session.sh"

PUZZLE=004080503000000060000630400100000875500000034000090600000750000000300041709060300
command -v openbox >/dev/null || { echo "games: not measured (openbox is not installed)"; exit 0; }
start_desktop
CASES=${GAMES_BENCH_CASES:-"gnome-sudoku:gnome-sudoku:1000x900 ksudoku:ksudoku:640x520 sgt-solo:solo:481x506"}
for case in $CASES; do
    case=${case//:/ }
    read -r program game size <<<"$case"
    command -v "$program" >/dev/null || { echo "$game: not measured (not installed)"; continue; }
    start_game "$game" "$PUZZLE" "$size"
    at=$(cell_centre 4 4)
    xdotool mousemove ${at% *} ${at#* }
    sleep 0.3
    GAME="$game" "$BENCH" --benchmark_format=console 2>&1 | grep -E "BM_|not|no "
    stop_game
done

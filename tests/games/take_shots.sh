#!/usr/bin/env bash
# Screenshots of the three games for working on the board reader:
#   take_shots.sh OUTDIR
# writes whole-screen PNGs into OUTDIR and OUTDIR/index.tsv, a line for each:
#   file  81 digits (givens and entered)  game  window size  X,Y on the board
# The digits are the game's own: the puzzle it was started on, and the digits
# typed in as confirmed by its save file, saved game or clipboard.
set -euo pipefail
OUT=$1
. "$(dirname "$0")/game_session.sh"
mkdir -p "$OUT"
: >"$OUT/index.tsv"

PUZZLE_A=004080503000000060000630400100000875500000034000090600000750000000300041709060300
PUZZLE_B=000005008000000067910000500050000000700000852294000701608002000400508000070940000

# shot GAME PUZZLE SIZE NAME ROW,COL... : the game on PUZZLE at SIZE, the
# solution's digit entered in each cell named.
shot() {
    local game=$1 puzzle=$2 size=$3 name=$4
    shift 4
    local expected at png="$OUT/$name.png"
    start_game "$game" "$puzzle" "$size"
    enter_cells "$puzzle" "$@"
    expected=$ENTERED
    xdotool mousemove 5 5
    wait_drawn
    shoot "$png"
    at=$(cell_centre 4 4)
    local held
    held=$(game_board)
    [ "$held" = "$expected" ] || fail "$name: $game holds $held, not $expected"
    stop_game
    printf '%s\t%s\t%s\t%s\t%s\n' "$name.png" "$expected" "$game" "${GAME_W}x$GAME_H" "${at% *},${at#* }" >>"$OUT/index.tsv"
    echo "$name: $game ${GAME_W}x$GAME_H, $(($# )) digits entered"
}

start_desktop
shot gnome-sudoku "$PUZZLE_A" 740x686 gnome-sudoku-740x686 1,0 0,1 4,4
shot gnome-sudoku "$PUZZLE_B" 640x585 gnome-sudoku-640x585
shot gnome-sudoku "$PUZZLE_B" 1000x900 gnome-sudoku-1000x900 0,0 8,8 3,3
shot ksudoku "$PUZZLE_A" 368x266 ksudoku-368x266 1,0 0,1
shot ksudoku "$PUZZLE_B" 560x450 ksudoku-560x450 2,2 6,1 4,4
shot ksudoku "$PUZZLE_B" 1000x800 ksudoku-1000x800 0,0 8,8 3,3
shot solo "$PUZZLE_A" 481x506 solo-481x506 1,0 0,1 4,4
shot solo "$PUZZLE_B" 700x740 solo-700x740 0,0 8,8 3,3

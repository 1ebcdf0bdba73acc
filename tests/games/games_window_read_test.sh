#!/usr/bin/env bash
# The window reads a real game's board as a player has it do it: the game
# (GNOME Sudoku, KSudoku, Solo) on a puzzle with a few digits entered, the
# window beside it, the pointer resting on one of the game's cells, the
# window focused and "Координаты" pressed from the keyboard, then "Карта
# чисел", whose box offers the board read, taken with Enter.
#
# The grid must then show the game's board: pixel for pixel the grid of a
# second copy of the program with that board typed in, the board being the
# puzzle handed to the game and the digits entered, as the game's own state
# holds them.
#   games_window_read_test.sh DEVYATIK DEVYATIK_CLI
# GAMES_SHOT_DIR, when set, gets a screenshot of each game beside the windows.
set -euo pipefail
APP=$1
CLI=$2  # unused: the same arguments as the other window tests
. "$(dirname "$0")/game_session.sh"

for program in gnome-sudoku ksudoku sgt-solo openbox; do
    command -v "$program" >/dev/null || { echo "SKIP: $program is not installed"; exit 77; }
done

PUZZLE=004080503000000060000630400100000875500000034000090600000750000000300041709060300
# game  its window's size  cells entered  the cell the pointer rests on
CASES=(
    "gnome-sudoku 740x686 1,0 4,4 2,5"
    "ksudoku 560x450 0,0 8,8 3,4"
    "solo 481x508 0,1 6,6 7,2"
)
APP_X=20 APP_Y=20        # the program
TYPED_X=20 TYPED_Y=520   # the copy the board is typed into

# same_grids LABEL APP_WX APP_WY TYPED_WX TYPED_WY
same_grids() {
    local shot="$E2E_WORK/screen.png" program typed
    program=$(WX=$2 WY=$3 grid_region)
    typed=$(WX=$4 WY=$5 grid_region)
    for _ in $(seq 20); do
        import -window root "$shot"
        compare -metric AE "${shot}[$program]" "${shot}[$typed]" null: >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    convert "${shot}[$program]" +repage "$E2E_WORK/read.png"
    convert "${shot}[$typed]" +repage "$E2E_WORK/want.png"
    local failure_shot="$PWD/games_window_read_failure-${GAME}.png"
    cp "$shot" "$failure_shot"
    fail "$1: the grid differs from the typed copy's (the upper one in $failure_shot) in cells $(cells_apart "$E2E_WORK/read.png" "$E2E_WORK/want.png")"
}

start_desktop
for case in "${CASES[@]}"; do
    read -r game size rest <<<"$case"
    read -ra cells <<<"$rest"
    rest_on=${cells[-1]}
    unset 'cells[-1]'
    start_game "$game" "$PUZZLE" "$size"
    game_on_the_right
    label="$game ${GAME_W}x$GAME_H"
    enter_cells "$PUZZLE" "${cells[@]}"
    expected=$ENTERED

    start_app "$TYPED_X" "$TYPED_Y"
    typed_pid=$APP_PID typed_x=$WX typed_y=$WY
    load_board "$expected"

    start_app "$APP_X" "$APP_Y"
    read_with_window "$APP_WID" "$rest_on"
    same_grids "$label: the board read from the game" "$WX" "$WY" "$typed_x" "$typed_y"
    [ -n "${GAMES_SHOT_DIR:-}" ] && import -window root "$GAMES_SHOT_DIR/window-read-$game.png"

    # What was typed in is what the game holds.
    held=$(game_board)
    [ "$held" = "$expected" ] || fail "$label: the game holds $held, not $expected"
    stop "$APP_PID"
    stop "$typed_pid"
    stop_game
    echo "$label: the board read from under the pointer at ${AT/ /,}"
done

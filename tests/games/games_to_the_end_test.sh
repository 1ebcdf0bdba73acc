#!/usr/bin/env bash
# Each game played to its end at level 3, as a player does: the board read
# from under the pointer, level 3 chosen, then Space pressed in the window
# once for each empty cell. Every move must show in the window's grid, one
# cell a move, the window having the keyboard back after each but the last;
# a move that does not count raises a box instead and stays out of the list
# of moves.
# The last move is the one the games answer in their own ways (GNOME Sudoku
# dims its board under a dialog without drawing the digit, KSudoku opens its
# dialog over the board, Solo says nothing): it must count all the same. So
# the window must then say the puzzle is solved, with no box and no green
# cell left, and leave the keyboard with the game's dialog; and the game
# itself must say it is over: GNOME Sudoku and KSudoku with their dialog,
# Solo with the solution in its own board.
#   games_to_the_end_test.sh DEVYATIK
set -euo pipefail
APP=$1
. "$(dirname "$0")/game_session.sh"
GAME_DIALOG=$GAMES_DIR/game_dialog.py

for program in gnome-sudoku ksudoku sgt-solo openbox; do
    command -v "$program" >/dev/null || { echo "SKIP: $program is not installed"; exit 77; }
done

# games_moves_test.sh's Easy puzzle near its end, a cell or two empty in
# every row: the moves before the last are ordinary ones, and the program's
# fixed order of deductions puts the last where its case needs it: in a
# corner (beside KSudoku's dialog) or in the centre (under it).
LAST_AT_CORNER=074981520238405169910632487193246075502807934487593602341058296056329741729160350
LAST_AT_CENTRE=674981023208475169015632487193240875502807934480593612341750296806329741029164358
# game  its window's size  the cell the pointer rests on  board  its last
# move  whether the game's dialog lies over that cell (- where not asked)
CASES=(
    "gnome-sudoku 640x585 4,4 LAST_AT_CORNER 9x9 -"
    "ksudoku 800x600 0,0 LAST_AT_CORNER 9x9 no"
    "solo 700x740 8,8 LAST_AT_CENTRE 5x5 -"
    "ksudoku 800x600 0,0 LAST_AT_CENTRE 5x5 yes"
)
# What each game's end-of-puzzle dialog begins with (Solo has none).
declare -A END_WORDS=(
    [gnome-sudoku]="Well done, you completed the puzzle"
    [ksudoku]="Congratulations!"
)
SOLVED_TITLE="Девятик — Головоломка решена."

grid_shot() { import -window "$APP_WID" -crop "$(grid_crop)" +repage "$1" 2>/dev/null; }

# changed_cells A B -> the cells whose pictures differ between two grid
# shots, named as moves name them, in one pass: the difference scaled down to
# a pixel a cell (cells_apart compares the 81 one by one, seconds a shot)
changed_cells() {
    convert "$1" "$2" -compose difference -composite -crop "$(layout_px 189)x$(layout_px 189)+$(layout_px 5)+$(layout_px 5)" +repage \
        -channel RGB -threshold 0 +channel -scale 9x9! -depth 16 txt:- |
        awk -F'[,: ]+' 'NR > 1 && !/#000000000000/ {printf "%s%dx%d", sep, $1 + 1, $2 + 1; sep = " "}'
}

# a_box -> a second window of the program's, the box a move that did not
# land raises
a_box() { xdotool search --onlyvisible --name '^Девятик$' 2>/dev/null | grep -v "^$APP_WID\$" | head -n 1 || true; }

# moved I SUM: move I is done: the window has the keyboard back and its grid
# no longer looks as it did; after the last move, the window says the puzzle
# is solved (which it does once its grid shows the move). Or a box came: it
# is kept in BOX, as a window openbox is just framing may look unmapped to
# the next search. The cheap looks come first: a picture of the window at
# every poll would slow down the very move it waits for.
moved() {
    BOX=$(a_box)
    [ -z "$BOX" ] || return 0
    if [ "$1" -lt "$MOVES" ]; then
        active_is "$APP_WID" && [ "$(grid_sum)" != "$2" ]
    else
        [ "$(xdotool getwindowname "$APP_WID")" = "$SOLVED_TITLE" ]
    fi
}

failure() {
    local shot="$PWD/games_to_the_end_failure-$GAME.png"
    import -window root "$shot"
    fail "$label: $* (the window's title: \"$(xdotool getwindowname "$APP_WID")\"; the screen: $shot)"
}

# one_move I: Space in the window; the cell it filled in the grid is added
# to FILLED, and must be one of the board's empty cells not filled before.
one_move() {
    local i=$1 before cell
    active_is "$APP_WID" || failure "before move $i the window does not have the keyboard"
    grid_shot "$E2E_WORK/before.png"
    before=$(grid_sum)
    xdotool key space
    within 15 moved "$i" "$before" || {
        active_is "$APP_WID" || [ "$i" = "$MOVES" ] ||
            failure "after move $i the keyboard stayed with window $(xdotool getactivewindow)"
        failure "move $i did not finish in 15 s"
    }
    [ -z "$BOX" ] || failure "move $i did not count: it raised a box"
    grid_shot "$E2E_WORK/after.png"
    cell=$(changed_cells "$E2E_WORK/before.png" "$E2E_WORK/after.png")
    [[ "$cell" =~ ^[1-9]x[1-9]$ ]] || failure "move $i changed the grid's cells \"$cell\", not one cell"
    case " $EMPTY " in *" $cell "*) ;; *) failure "move $i filled $cell, not one of the empty $EMPTY" ;; esac
    case " $FILLED " in *" $cell "*) failure "move $i filled $cell a second time" ;; esac
    FILLED+=" $cell"
}

# empty_cells BOARD -> its empty cells, named as moves name them
empty_cells() {
    local i names=""
    for i in $(seq 0 80); do
        [ "${1:$i:1}" = 0 ] && names+=" $((i % 9 + 1))x$((i / 9 + 1))"
    done
    echo "${names# }"
}

# game_dialog_shown -> sets DIALOG_WID: the game's end-of-puzzle dialog, a
# window of the game's that it asks to be treated as a dialog, saying
# END_WORDS
game_dialog_shown() {
    local w
    for w in $(xdotool search --onlyvisible --classname "^$(game_class)\$" 2>/dev/null); do
        [ "$w" = "$GAME_WID" ] && continue
        xprop -id "$w" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || continue
        "$GAME_DIALOG" "$GAME_WID" | grep -q "^${END_WORDS[$GAME]}" || continue
        DIALOG_WID=$w
        return 0
    done
    return 1
}
game_class() { case "$GAME" in solo) echo sgt-solo ;; *) echo "$GAME" ;; esac; }

# dialog_over CELL: true when the dialog's window covers the centre of CELL
# (CxR) on the screen
dialog_over() {
    local at x y info dx dy dw dh
    at=$(cell_centre $((${1#*x} - 1)) $((${1%x*} - 1)))
    x=${at% *} y=${at#* }
    info=$(xwininfo -id "$DIALOG_WID")
    dx=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    dy=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    dw=$(awk '/Width:/ {print $2}' <<<"$info")
    dh=$(awk '/Height:/ {print $2}' <<<"$info")
    ((x >= dx && x < dx + dw && y >= dy && y < dy + dh))
}

start_desktop
for case in "${CASES[@]}"; do
    read -r game size rest_on which last over <<<"$case"
    PUZZLE=${!which}
    EMPTY=$(empty_cells "$PUZZLE")
    read -ra empty <<<"$EMPTY"
    MOVES=${#empty[@]}
    FILLED=""
    start_game "$game" "$PUZZLE" "$size"
    game_on_the_right
    label="$game ${GAME_W}x$GAME_H ($which)"
    app_at_level_3 "$rest_on"

    for i in $(seq "$MOVES"); do one_move "$i"; done
    [ "${FILLED##* }" = "$last" ] ||
        failure "the last move went to ${FILLED##* }, not to $last, which this case is about"
    grid_shot "$E2E_WORK/grid.png"
    convert "$E2E_WORK/grid.png" -format %c histogram:info:- | grep -qi '#00FF00' &&
        failure "the grid still shows an empty (green) cell after the last move"

    if [ -n "${END_WORDS[$game]:-}" ]; then
        DIALOG_WID=""
        within 10 game_dialog_shown ||
            failure "$game showed no dialog saying \"${END_WORDS[$game]}\" in 10 s (its dialogs say: $("$GAME_DIALOG" "$GAME_WID" | paste -sd '|'))"
        within 5 active_is "$DIALOG_WID" ||
            failure "the keyboard went to window $(xdotool getactivewindow), not stayed with $game's dialog"
        case "$over" in
            yes) dialog_over "$last" || failure "$game's dialog does not lie over $last: this case no longer tests a digit under it" ;;
            no) dialog_over "$last" && failure "$game's dialog lies over $last: this case no longer tests a digit beside it" ;;
        esac
    else
        held=$(game_board)
        [ "$held" = "$(solution "$PUZZLE")" ] || failure "$game holds $held, not the solution"
    fi
    # A box would come after the title and the move's line in the list.
    [ -z "$(a_box)" ] || failure "a box came after the last move"
    echo "$label: $MOVES moves to the end, the last at $last; $game says it is over"
    stop "$APP_PID"
    stop_game
done

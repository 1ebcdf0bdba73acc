#!/usr/bin/env bash
# Pictures of the screen round a cell just before and just after a click on
# it, in the three games, for working on the digit picker's reader:
#   take_picker_shots.sh OUTDIR [STAND-IN GAME]
# writes PNG pairs into OUTDIR and OUTDIR/index.tsv, a line for each:
#   before  after  game and size  the cell: left,top,width,height  the picker
# all in the pictures' pixels. The picker is "-" where none opens (KSudoku,
# Solo), else its middle button's centre X,Y and its buttons' steps across
# and down, DX,DY, and the digits top row first ("789456123"), from each
# game's own geometry: GNOME Sudoku's measured on its pictures (scaled with
# GDK_SCALE), the stand-in game's as it draws it.
set -euo pipefail
OUT=$1
STANDIN=${2:-}
. "$(dirname "$0")/game_session.sh"
mkdir -p "$OUT"
: >"$OUT/index.tsv"

PUZZLE=530070000600195000098000060800060003400803001700020006060000280000419005000080079

# picker ROW X Y SCALE -> the picker column for a click on the cell of that
# row whose centre is X,Y in the picture
picker() {
    local row=$1 x=$2 y=$3 s=$4
    case "$GAME" in
        gnome-sudoku)  # below the cell in rows 0-5, above it in 6-8
            echo "$((x + 2 * s)),$((y + (row <= 5 ? 109 : -106) * s)) $((48 * s)),$((44 * s)) 789456123" ;;
        standin)  # over the cell, lower in row 0 and higher in row 8
            echo "$x,$((y + (row == 0 ? 30 : row == 8 ? -45 : 0))) 30,30 123456789" ;;
        *) echo - ;;
    esac
}

# shot NAME ROW COL [SCALE] : before and after a click on the cell, in the
# area a move looks at: the cell's centre and 4.5 cells or 260 px each way.
shot() {
    local name=$1 row=$2 col=$3 scale=${4:-1} left top pitch at reach x0 y0
    if [ "$GAME" = standin ]; then
        left=40 top=40 pitch=5300 GAME_W=557 GAME_H=557
        at="$((GAME_X + 66 + 53 * col)) $((GAME_Y + 66 + 53 * row))"
    else
        read -r left top pitch <<<"$(board_place "$GAME" "${GAME_W}x$GAME_H")"
        at=$(cell_centre "$row" "$col")
    fi
    reach=$(( pitch * 9 / 200 > 260 ? pitch * 9 / 200 : 260 ))
    x0=$(( ${at% *} - reach )) y0=$(( ${at#* } - reach ))
    (( x0 < 0 )) && x0=0
    (( y0 < 0 )) && y0=0
    local crop="$((2 * reach + 1))x$((2 * reach + 1))+$x0+$y0"
    xdotool mousemove ${at% *} ${at#* }
    sleep 0.4
    import -window root "$E2E_WORK/screen.png"
    convert "$E2E_WORK/screen.png" -crop "$crop" +repage "$OUT/$name-before.png"
    xdotool click 1
    sleep 0.6
    import -window root "$E2E_WORK/screen.png"
    convert "$E2E_WORK/screen.png" -crop "$crop" +repage "$OUT/$name-after.png"
    local cl=$((GAME_X + left + pitch * col / 100 - x0)) ct=$((GAME_Y + top + pitch * row / 100 - y0))
    printf '%s\t%s\t%s\t%s\t%s\n' "$name-before.png" "$name-after.png" "$GAME ${GAME_W}x$GAME_H" \
        "$cl,$ct,$((pitch / 100)),$((pitch / 100))" \
        "$(picker "$row" $((cl + pitch / 200)) $((ct + pitch / 200)) "$scale")" >>"$OUT/index.tsv"
    xdotool key Escape
    sleep 0.3
}

E2E_SCREEN=2560x1600 start_desktop
start_game gnome-sudoku "$PUZZLE"
shot gnome-740x686-top 0 2
shot gnome-740x686-bottom 7 1
stop_game
start_game gnome-sudoku "$PUZZLE" 640x585
shot gnome-640x585-middle 4 4
shot gnome-640x585-last 8 6
stop_game
start_game gnome-sudoku "$PUZZLE" 1000x900
shot gnome-1000x900-left 3 1
stop_game
GDK_SCALE=2 start_game gnome-sudoku "$PUZZLE"
shot gnome-scale2-top 0 3 2
shot gnome-scale2-bottom 8 5 2
stop_game
start_game ksudoku "$PUZZLE" 800x600
shot ksudoku-800x600 0 2
stop_game
start_game solo "$PUZZLE"
shot solo-481x506 0 2
stop_game
# The stand-in game's picker stays open until a click: a fresh game for each.
standin_shot() {
    "$STANDIN" --at 300,200 --puzzle "$PUZZLE" --log "$E2E_WORK/clicks.log" --board "$E2E_WORK/board.txt" 2>/dev/null &
    local pid=$!
    started "$pid"
    wait_for_window 'Stand-in game' >/dev/null
    sleep 0.3
    GAME=standin GAME_X=300 GAME_Y=200 shot "$@"
    stop "$pid"
    wait_for_window_gone 'Stand-in game'
}
if [ -n "$STANDIN" ]; then
    standin_shot standin-top 0 2
    standin_shot standin-bottom 8 0
fi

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
# GDK_SCALE), the stand-in game's as it draws it. The cells are where each
# game says it draws them (board_place.py).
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

# region_now CROP PNG: that part of the screen
region_now() { import -window root png:- 2>/dev/null | convert - -crop "$1" +repage "$2"; }

# watch_sum -> a checksum of the board as the game shows it now (the
# stand-in game's whole window): the waits look at the board alone, as
# GNOME Sudoku's clock ticks above it.
watch_sum() {
    if [ "$GAME" = standin ]; then import -window "$STANDIN_WID" rgb:- 2>/dev/null | md5sum; else board_sum; fi
}
still() {
    local a
    a=$(watch_sum) && sleep 0.1 && [ "$(watch_sum)" = "$a" ]
}
# settle WHAT: until the board stays as it is
settle() { within 5 still || fail "$GAME: its board kept changing after $1"; }
unlike() { [ "$(watch_sum)" != "$1" ]; }
# answered SUM WHAT: until the board no longer has that checksum, then settles
answered() {
    within 5 unlike "$1" || fail "$GAME: its board showed no change after $2"
    settle "$2"
}

# shot NAME ROW COL [SCALE] : before and after a click on the cell, in the
# area a move looks at: the cell's centre and 4.5 cells or 260 px each way.
shot() {
    local name=$1 row=$2 col=$3 scale=${4:-1} pitch at reach x0 y0 column
    if [ "$GAME" = standin ]; then
        pitch=5300 GAME_W=557 GAME_H=557
        at="$((GAME_X + 66 + 53 * col)) $((GAME_Y + 66 + 53 * row))"
    else
        pitch=$BOARD_PITCH
        at=$(cell_centre "$row" "$col")
    fi
    reach=$(( pitch * 9 / 200 > 260 ? pitch * 9 / 200 : 260 ))
    x0=$(( ${at% *} - reach )) y0=$(( ${at#* } - reach ))
    (( x0 < 0 )) && x0=0
    (( y0 < 0 )) && y0=0
    local crop="$((2 * reach + 1))x$((2 * reach + 1))+$x0+$y0"
    local cl=$((${at% *} - pitch / 200 - x0)) ct=$((${at#* } - pitch / 200 - y0))
    column=$(picker "$row" $((cl + pitch / 200)) $((ct + pitch / 200)) "$scale")
    local before after
    xdotool mousemove ${at% *} ${at#* }
    settle "the pointer went to the cell"
    region_now "$crop" "$OUT/$name-before.png"
    before=$(watch_sum)
    xdotool click 1
    answered "$before" "the click"
    region_now "$crop" "$OUT/$name-after.png"
    after=$(watch_sum)
    printf '%s\t%s\t%s\t%s\t%s\n' "$name-before.png" "$name-after.png" "$GAME ${GAME_W}x$GAME_H" \
        "$cl,$ct,$((pitch / 100)),$((pitch / 100))" "$column" >>"$OUT/index.tsv"
    xdotool key Escape
    # A picker closes; a game without one takes no notice.
    if [ "$column" = - ]; then settle Escape; else answered "$after" Escape; fi
}

E2E_SCREEN=2560x1600 start_desktop
# Each game away from the screen's edges, so that no picture is cut short.
AT=600,400
start_game gnome-sudoku "$PUZZLE" 740x686 "$AT"
shot gnome-740x686-top 0 2
shot gnome-740x686-bottom 7 1
stop_game
start_game gnome-sudoku "$PUZZLE" 640x585 "$AT"
shot gnome-640x585-middle 4 4
shot gnome-640x585-last 8 6
stop_game
start_game gnome-sudoku "$PUZZLE" 1000x900 "$AT"
shot gnome-1000x900-left 3 1
stop_game
GDK_SCALE=2 start_game gnome-sudoku "$PUZZLE" 1480x1372 "$AT"
shot gnome-scale2-top 0 3 2
shot gnome-scale2-bottom 8 5 2
stop_game
start_game ksudoku "$PUZZLE" 800x600 "$AT"
shot ksudoku-800x600 0 2
stop_game
start_game solo "$PUZZLE" 481x506 "$AT"
shot solo-481x506 0 2
stop_game
# The stand-in game's picker stays open until a click: a fresh game for each.
standin_shot() {
    "$STANDIN" --at 300,200 --puzzle "$PUZZLE" --log "$E2E_WORK/clicks.log" --board "$E2E_WORK/board.txt" 2>/dev/null &
    local pid=$!
    started "$pid"
    STANDIN_WID=$(wait_for_window 'Stand-in game')
    GAME=standin settle "its window appeared"
    GAME=standin GAME_X=300 GAME_Y=200 shot "$@"
    stop "$pid"
    wait_for_window_gone 'Stand-in game'
}
if [ -n "$STANDIN" ]; then
    standin_shot standin-top 0 2
    standin_shot standin-bottom 8 0
fi

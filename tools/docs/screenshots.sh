#!/usr/bin/env bash
# Draws the README's pictures of play from real screens: the program and the
# stand-in game on a private Xvfb, a puzzle read from the game, a few moves
# made at level 3, and then one move filmed as it happens.
#   tools/docs/screenshots.sh BUILD_DIR OUT_DIR
# writes OUT_DIR/in-game.png (the window beside the game in the middle of a
# game) and OUT_DIR/move-strip.png (one automated move, step by step).
# Screen copies hold no pointer, so the pointer's place, polled beside each
# copy, is drawn in.
set -euo pipefail
BUILD=$(realpath "$1")
OUT=$(realpath "$2")
APP=$BUILD/app/gui/devyatik
GAME=$BUILD/tests/e2e/standin_game
. "$(dirname "$0")/../../tests/e2e/xvfb_session.sh"

BOARD=530070000600195000098000060800060003400803001700020006060000280000419005000080079
MOVES_BEFORE=14
GAME_X=250 GAME_Y=20
E2E_SCREEN=1024x640 start_xvfb
"$GAME" --backdrop & started $!
wait_for_window Backdrop >/dev/null
start_game "$GAME" "$BOARD" --pencil --ink-entered '#1a5fc8'
"$APP" & started $!
wid=$(wait_for_window 'Девятик')
WX=16 WY=60
xdotool windowmove --sync "$wid" "$WX" "$WY"

# The board read from the game, then level 3 and the first moves.
xdotool mousemove "$REF_X" "$REF_Y"
xdotool windowfocus --sync "$wid"
xdotool key Tab Return          # "Координаты"
sleep 0.3
click_button btn1
dialog=$(wait_for_window 'Судоку')
xdotool windowfocus --sync "$dialog"
xdotool key Return
wait_for_window_gone 'Судоку'
xdotool windowfocus --sync "$wid"
choose_level 3
xdotool key shift+Tab           # to "Сделать ход"
xdotool mousemove "$REF_X" "$REF_Y"
play_moves "$wid" "$MOVES_BEFORE"

# The board's place taken again from the pointer, as a player does before a
# move, and that move filmed: screen copies as fast as they come, each with
# the pointer's place, until the pointer is back.
rest_x=$REF_X rest_y=$REF_Y
xdotool windowfocus --sync "$wid"
xdotool key shift+Tab Return    # "Координаты"
sleep 0.3
import -window root "$E2E_WORK/captured.png"
xdotool key Tab                 # on to "Сделать ход"
frames=$E2E_WORK/frames
mkdir -p "$frames"
xdotool key Return
n=0
for _ in $(seq 60); do
    n=$((n + 1))
    eval "$(xdotool getmouselocation --shell)"
    import -window root "$frames/$n.png"
    echo "$X $Y" >"$frames/$n.pointer"
    [ "$n" -gt 3 ] && [ "$X $Y" = "$rest_x $rest_y" ] && break
done
sleep 0.3
import -window root "$E2E_WORK/after.png"

# The frames of the move's two steps: the last with the pointer on the cell
# (the picker open), and the last with it on the digit.
last_at() {
    local f found=""
    for f in $(seq "$n"); do [ "$(cat "$frames/$f.pointer")" = "$1 $2" ] && found=$f; done
    [ -n "$found" ] || fail "no frame with the pointer at $1,$2: $(cat "$frames"/*.pointer | tr "\n" " ")"
    echo "$found"
}
# The game logs two lines a move: "open X,Y at CX,CY", "write D to X,Y at PX,PY".
cell=$(sed -n "$((2 * MOVES_BEFORE + 1))s/.* at //p" "$GAME_LOG" | tr , ' ')
digit=$(sed -n "$((2 * MOVES_BEFORE + 2))s/.* at //p" "$GAME_LOG" | tr , ' ')
picker_frame=$(last_at $cell)
digit_frame=$(last_at $digit)

# pointed PNG "X Y" OUT [SCALE]: the copy with an arrow pointer drawn in,
# SCALE times the usual size (for pictures shown smaller).
pointed() {
    local x=${2% *} y=${2#* } k=${4:-1} arrow="" point
    for point in 0,0 0,17 4,13 7,20 10,19 7,12 12,12; do
        arrow+=" $((x + ${point%,*} * k)),$((y + ${point#*,} * k))"
    done
    convert "$1" -fill white -stroke black -strokewidth "$k" -draw "polygon$arrow" "$3"
}

# The window beside the game in the middle of a game.
pointed "$E2E_WORK/after.png" "$rest_x $rest_y" "$E2E_WORK/in-game.png"
right=$((GAME_X + 2 * GAME_MARGIN + 9 * GAME_PITCH + 12))
bottom=$((GAME_Y + 2 * GAME_MARGIN + 9 * GAME_PITCH + 12))
convert "$E2E_WORK/in-game.png" -crop "${right}x${bottom}+0+0" +repage "$OUT/in-game.png"

# The strip: four moments of the move, each the window and the game side
# by side, captioned.
panel() {  # panel PNG "X Y" CAPTION OUT
    pointed "$1" "$2" "$E2E_WORK/pointed.png" 2
    convert "$E2E_WORK/pointed.png" -crop "${right}x${bottom}+0+0" +repage -resize 50% \
        -gravity south -background white -splice 0x34 \
        -font DejaVu-Sans -pointsize 13 -fill '#222' -annotate +0+8 "$3" "$4"
}
panel "$E2E_WORK/captured.png" "$rest_x $rest_y" '1. Координаты: the board is copied and read' "$E2E_WORK/p1.png"
panel "$frames/$picker_frame.png" "$cell" '2. The cell is clicked; the picker opens' "$E2E_WORK/p2.png"
panel "$frames/$digit_frame.png" "$digit" '3. The pointer goes to the digit and clicks' "$E2E_WORK/p3.png"
panel "$E2E_WORK/after.png" "$rest_x $rest_y" '4. The digit is in; the pointer is back' "$E2E_WORK/p4.png"
convert \( "$E2E_WORK/p1.png" "$E2E_WORK/p2.png" +append \) \( "$E2E_WORK/p3.png" "$E2E_WORK/p4.png" +append \) \
    -append -bordercolor white -border 4 "$OUT/move-strip.png"
echo "$OUT/in-game.png and $OUT/move-strip.png, from $n frames of the move"

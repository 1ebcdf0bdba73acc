#!/usr/bin/env bash
# Draws the README's pictures of the window beside each real game (GNOME
# Sudoku, KSudoku, Solo) after it read the game's board: the game on a puzzle
# with a few digits entered, the pointer resting on one of its cells, the
# window focused and "Координаты" pressed from the keyboard, then "Карта
# чисел" and Enter, so that the window's grid shows the game's board.
#   tools/docs/games_screenshots.sh BUILD_DIR OUT_DIR
# writes OUT_DIR/game-gnome-sudoku.png, game-ksudoku.png and game-solo.png:
# the screen cropped to the window and the game, the pointer drawn in (screen
# copies hold none), in few colours to keep each file small.
# The board each game holds (its save file, saved game or clipboard) is
# checked to be the one entered before its picture is kept.
set -euo pipefail
BUILD=$(realpath "$1")
OUT=$(realpath "$2")
APP=$BUILD/app/gui/devyatik
. "$(dirname "$0")/../../tests/games/game_session.sh"

PUZZLE=004080503000000060000630400100000875500000034000090600000750000000300041709060300
# game  size (- for the one it opens at)  cells entered  the cell the pointer rests on
CASES=(
    "gnome-sudoku 640x585 1,0 4,4 6,7 2,5"
    "ksudoku 560x450 0,0 4,4 8,8 3,4"
    "solo - 0,1 4,4 6,6 7,2"
)
APP_X=20 APP_Y=40   # the window's client area; the game's frame starts GAP to its right
GAP=16

# frame WID -> "X Y W H" of the window with openbox's frame around it
frame() {
    local info x y w h extents l r t b
    info=$(xwininfo -id "$1")
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    w=$(awk '/Width:/ {print $2}' <<<"$info")
    h=$(awk '/Height:/ {print $2}' <<<"$info")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r l r t b <<<"${extents:-0 0 0 0}"
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# arrow PNG X Y: an arrow pointer drawn in at X,Y
arrow() {
    local points="" p
    for p in 0,0 0,17 4,13 7,20 10,19 7,12 12,12; do points+=" $(($2 + ${p%,*})),$(($3 + ${p#*,}))"; done
    mogrify -fill white -stroke black -strokewidth 1 -draw "polygon$points" "$1"
}

start_desktop
for case in "${CASES[@]}"; do
    read -r game size rest <<<"$case"
    read -ra cells <<<"$rest"
    rest_on=${cells[-1]}
    unset 'cells[-1]'
    [ "$size" = - ] && size=""

    start_app "$APP_X" "$APP_Y"
    app_pid=$APP_PID app_wid=$APP_WID
    read -r ax ay aw ah <<<"$(frame "$app_wid")"

    start_game "$game" "$PUZZLE" "$size"
    read -r _ _ fw _ <<<"$(frame "$GAME_WID")"
    xdotool windowmove --sync "$GAME_WID" $((ax + aw + GAP)) "$ay"
    sleep 0.3
    game_window
    read -r gx gy gw gh <<<"$(frame "$GAME_WID")"
    [ "$gw" = "$fw" ] || fail "$game's frame changed its width"
    enter_cells "$PUZZLE" "${cells[@]}"
    expected=$ENTERED

    read_with_window "$app_wid" "$rest_on"
    at=$AT
    sleep 0.5
    shot="$E2E_WORK/screen-$game.png"
    import -window root "$shot"

    held=$(game_board)
    [ "$held" = "$expected" ] || fail "$game: the game holds $held, not $expected"
    stop "$app_pid"
    stop_game

    # The window and the game, a margin around them, the pointer drawn in.
    left=$((ax - 8)) top=$((ay < gy ? ay : gy))
    top=$((top - 8))
    right=$((gx + gw + 8))
    bottom=$((ay + ah > gy + gh ? ay + ah : gy + gh))
    bottom=$((bottom + 8))
    picture="$OUT/game-$game.png"
    convert "$shot" -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$E2E_WORK/cropped.png"
    arrow "$E2E_WORK/cropped.png" $((${at% *} - left)) $((${at#* } - top))
    convert "$E2E_WORK/cropped.png" +dither -colors 96 -define png:compression-level=9 "PNG8:$picture"
    echo "$picture: $game ${GAME_W}x$GAME_H, $(($(stat -c %s "$picture") / 1024)) KB"
done

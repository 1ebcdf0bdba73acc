#!/usr/bin/env bash
# Draws docs/windows-and-linux.png: the Win32 window under wine (its frame
# drawn by wine) and the Qt window (no window manager, so no frame), side by
# side on one private Xvfb, each with the same board typed in and the same
# five moves made.
#   tools/docs/windows_screenshot.sh BUILD_DIR WINDOWS_BUILD_DIR OUT_DIR
# BUILD_DIR is the Linux build (make build); WINDOWS_BUILD_DIR the wine
# tests' cross-build (BUILD_DIR/win-cross after make test).
set -euo pipefail
BUILD=$(realpath "$1")
WIN_BUILD=$(realpath "$2")
OUT=$(realpath "$3")
. "$(dirname "$0")/../../tests/win/wine_session.sh"
export WIN_INSPECT=$WIN_BUILD/tests/win/win_inspect.exe
WINE_PREFIX_DIR=$BUILD/wineprefix

BOARD=530070000600195000098000060800060003400803001700020006060000280000419005000080079
E2E_SCREEN=1024x640 start_xvfb
session_ready
"$BUILD/tests/e2e/standin_game" --backdrop & started $!
wait_for_window Backdrop >/dev/null

# play WID: the board typed and five moves made, at WX,WY.
play() {
    load_board "$BOARD"
    for _ in 1 2 3 4 5; do click_button btn3; sleep 0.2; done
}

wine_run "$WIN_BUILD/app/win/devyatik.exe"
win=$(wait_for_window 'Девятик' "$WINE_PID")
window_origin "$win"
win_x=$WX win_y=$WY
play

"$BUILD/app/gui/devyatik" & started $!
qt=$(wait_for_window 'Девятик' $!)
WX=$((win_x - 280)) WY=$win_y
xdotool windowmove --sync "$qt" "$WX" "$WY"
play
xdotool mousemove 0 0
sleep 0.5

shot=$E2E_WORK/shot.png
import -window root "$shot"
left=$((win_x - 300)) top=$((win_y - 40))
convert "$shot" -crop "$((214 + 280 + 40))x$((385 + 60))+$left+$top" +repage \
    -gravity south -background white -splice 0x30 \
    -font DejaVu-Sans -pointsize 13 -fill '#222' \
    -annotate -135+8 'Qt, on Linux (X11)' -annotate +140+8 'Win32, under wine' \
    "$OUT/windows-and-linux.png"
echo "$OUT/windows-and-linux.png"

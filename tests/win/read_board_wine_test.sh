#!/usr/bin/env bash
# Reading the board off the screen with the Win32 window under wine, as a
# player does it: the pointer on the Win32 stand-in game's reference point,
# "Координаты" pressed from the keyboard, the preview showing the board's
# corner, and "Карта чисел" offering the game's 81 digits, which Enter loads.
#   read_board_wine_test.sh WINDOWS_BUILD_DIR   (WINE_PREFIX_DIR, WIN_INSPECT)
set -euo pipefail
build=$(realpath "$1")
. "$(dirname "$0")/wine_session.sh"

BOARD=530070000600195000098000060800060003400803001700020006060000280000419005000080079
GAME_X=760 GAME_Y=100   # clear of the window, centred on the screen

E2E_SCREEN=1280x1024 start_xvfb
session_ready
wine_run "$build/tests/win/standin_game_win.exe" --backdrop
wait_for_window Backdrop "$WINE_PID" >/dev/null
start_game "$build/under-wine/standin_game" "$BOARD"
wine_run "$build/app/win/devyatik.exe"
wid=$(wait_for_window 'Девятик' "$WINE_PID")
window_origin "$wid"

inspect() { "$WINE" "$WIN_INSPECT" "$@"; }

xdotool mousemove "$REF_X" "$REF_Y"
xdotool windowfocus --sync "$wid"
xdotool key Tab Return   # from "Карта чисел" to "Координаты"
sleep 0.5

# The preview is the copy itself: the 105 x 105 pixels from one cell left of
# the reference point.
shot=$E2E_WORK/screen.png
same=""
for _ in $(seq 20); do
    import -window root "$shot"
    if compare -metric AE "${shot}[105x105+$((WX + 8))+$((WY + 8))]" \
        "${shot}[105x105+$((REF_X - GAME_PITCH))+$REF_Y]" null: >/dev/null 2>&1; then
        same=1
        break
    fi
    sleep 0.1
done
[ -n "$same" ] || fail "the preview does not show the board's corner after \"Координаты\""
echo "the preview shows the board's corner"

[ -n "${E2E_KEEP_SHOT:-}" ] && cp "$shot" "$E2E_KEEP_SHOT"
click_button btn1
xdotool windowfocus --sync "$(wait_for_window 'Судоку')"
offered=$(inspect list 'Судоку' | sed -n 's/^  Edit|[0-9]*|//p')
[ "$offered" = "$BOARD" ] || fail "the box offers '$offered', not the game's board"
echo "the box offers the game's 81 digits"
xdotool key Return
wait_for_window_gone 'Судоку'
shown=$(inspect list 'Девятик' | sed -n 's/^  TMyPanel|[0-9]*|//p' | tr -d '\n')
[ "$shown" = "$BOARD" ] || fail "the grid shows '$shown' after Enter"
echo "Enter loads the board read from the game"

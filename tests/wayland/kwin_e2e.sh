#!/usr/bin/env bash
# The program's own backend and helper on KDE's compositor: headless KWin
# with KWIN_E2E_OUTPUTS outputs side by side (2 unless set; at KWIN_SCALE,
# 1 unless set), its portal with
# the KDE backend, Xwayland running so that DISPLAY is set, and a native
# Wayland stand-in game full screen on the left output. KDE's portal asks no
# consent; as on GNOME, the pointer's place is read from the cursor
# metadata, the capture shows the board and level 3 moves land on their
# cells and digits, the pointer back after each; the game's click log says
# where they landed.
#   kwin_e2e.sh KWIN_OUTPUT_CHANGE STANDIN_GAME PORTAL_DRIVE CLI [typed]
# With "typed" the game has no picker and each digit goes through the
# portal's keyboard (see portal_e2e.sh). Exits 77 where KWin or its portal
# is not installed.
set -euo pipefail
KWIN_OUTPUT_CHANGE=$1
GAME=$2
DRIVE=$3
CLI=$4
TYPED=${5:-}
MOVES=${E2E_MOVES:-10}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/compositor/kwin_session.sh"
. "$here/../e2e/game_moves.sh"
kwin_available || exit 77

BOARD=530070000600195000098000060800060003400803001700020006060000280000419005000080079
GAME_X=100 GAME_Y=60 GAME_MARGIN=40 GAME_PITCH=53
E2E_WORK=$WL_WORK
GAME_LOG="$WL_WORK/clicks.log"
GAME_BOARD="$WL_WORK/board.txt"
REF_X=$((GAME_X + GAME_MARGIN + GAME_PITCH)) REF_Y=$((GAME_Y + GAME_MARGIN))
game_options=() drive_options=()
if [ -n "$TYPED" ]; then
    REF_X=$((GAME_X + GAME_MARGIN + 4 * GAME_PITCH + 26)) REF_Y=$((GAME_Y + GAME_MARGIN + 4 * GAME_PITCH + 26))  # cell (4, 4)
    game_options=(--typed)
    drive_options=(--corner "$((GAME_X + GAME_MARGIN)),$((GAME_Y + GAME_MARGIN))")
fi

# Two outputs: a stream per output and a pointer placed per stream, or one
# stream of the whole desk, are where the backends differ from GNOME's one.
KWIN_OUTPUTS=${KWIN_E2E_OUTPUTS:-2} start_kwin
echo "session ready in $(wl_elapsed)"
GAME=$(wl_install "$GAME")
DRIVE=$(wl_install "$DRIVE")
# KWin puts a full-screen window on the output under the pointer, which
# starts in the middle of the left one.
wl_spawn QT_QPA_PLATFORM=wayland "$GAME" --fullscreen "${game_options[@]}" --at "$GAME_X,$GAME_Y" --puzzle "$BOARD" \
    --log "$GAME_LOG" --board "$GAME_BOARD" --shown "$WL_WORK/shown"
wl_wait "the stand-in game did not appear" 200 test -s "$WL_WORK/shown"

wl_spawn "$DRIVE" --ref "$REF_X,$REF_Y" "${drive_options[@]}" --board "$BOARD" --moves "$MOVES" --capture "$WL_WORK/capture.png" \
    >"$WL_WORK/drive.log" 2>&1
drive=$WL_SPAWNED
status=0
wait "$drive" || status=$?
cat "$WL_WORK/drive.log"
[ -n "${E2E_KEEP_CAPTURE:-}" ] && [ -f "$WL_WORK/capture.png" ] && cp "$WL_WORK/capture.png" "$E2E_KEEP_CAPTURE"
[ "$status" -eq 0 ] || fail "the program's side failed (status $status)"
check_moves "$CLI" "$BOARD" "$MOVES" "$TYPED"
echo "ok $MOVES moves through KDE's portal: every click on its cell and digit, the pointer back each time"

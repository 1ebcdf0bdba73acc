#!/usr/bin/env bash
# The program's own backend and helper on a real Wayland desktop (headless
# mutter with PipeWire and the GNOME portal, Xwayland running too, so that
# DISPLAY is set as in a user's session) and a native Wayland stand-in game:
# the portal is chosen over XTEST, the user's consent is asked and given,
# the pointer's place is read from the cursor metadata, the capture shows
# the board, and level 3 moves land on their cells and digits with the
# pointer back after each.
#   portal_e2e.sh MUTTER_REMOTE STANDIN_GAME PORTAL_DRIVE CLI [typed]
# With "typed" the game has no picker (--typed): its click selects a cell
# and a typed digit fills it. The pointer then rests on a cell, the board is
# found there, and each digit goes through the portal's keyboard.
set -euo pipefail
MUTTER_REMOTE=$1
GAME=$2
DRIVE=$3
CLI=$4
TYPED=${5:-}
MOVES=${E2E_MOVES:-10}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/compositor/wayland_session.sh"
. "$here/compositor/approve_dialog.sh"
. "$here/../e2e/game_moves.sh"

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

WL_XWAYLAND=1 start_wayland
echo "session ready in $(wl_elapsed)"
GAME=$(wl_install "$GAME")
DRIVE=$(wl_install "$DRIVE")
wl_spawn QT_QPA_PLATFORM=wayland "$GAME" --fullscreen "${game_options[@]}" --at "$GAME_X,$GAME_Y" --puzzle "$BOARD" \
    --log "$GAME_LOG" --board "$GAME_BOARD"
wl_wait_for_colour $((GAME_X + 10)) $((GAME_Y + 10)) 250,245,230 "the stand-in game did not appear"

# The program's side runs in the session as its user would start it.
wl_spawn "$DRIVE" --ref "$REF_X,$REF_Y" "${drive_options[@]}" --board "$BOARD" --moves "$MOVES" --capture "$WL_WORK/capture.png" \
    >"$WL_WORK/drive.log" 2>&1
drive=$WL_SPAWNED
approve_dialog
status=0
wait "$drive" || status=$?
cat "$WL_WORK/drive.log"
[ "$status" -eq 0 ] || fail "the program's side failed (status $status)"
[ -n "${E2E_KEEP_CAPTURE:-}" ] && cp "$WL_WORK/capture.png" "$E2E_KEEP_CAPTURE"
check_moves "$CLI" "$BOARD" "$MOVES" "$TYPED"
echo "ok $MOVES moves through the portal: every click on its cell and digit, the pointer back each time"

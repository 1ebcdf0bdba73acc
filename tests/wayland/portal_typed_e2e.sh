#!/usr/bin/env bash
# The portal's keyboard on a real Wayland desktop (headless mutter with
# PipeWire and the GNOME portal): a native stand-in game without a picker,
# whose click selects a cell and whose typed digit fills it, as many games
# are. The program's backend and helper rest the pointer on a cell, find
# the board there, and make level-3 moves: each a click through the portal's
# pointer and a digit through its keyboard, checked in the game.
#   portal_typed_e2e.sh MUTTER_REMOTE STANDIN_GAME PORTAL_DRIVE CLI
set -euo pipefail
MUTTER_REMOTE=$1
GAME=$2
DRIVE=$3
CLI=$4
MOVES=${E2E_MOVES:-5}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/compositor/wayland_session.sh"
. "$here/compositor/approve_dialog.sh"
. "$here/../e2e/game_moves.sh"

BOARD=530070000600195000098000060800060003400803001700020006060000280000419005000080079
GAME_X=100 GAME_Y=60 GAME_MARGIN=40 GAME_PITCH=53
E2E_WORK=$WL_WORK
GAME_LOG="$WL_WORK/keys.log"
GAME_BOARD="$WL_WORK/board.txt"
CORNER_X=$((GAME_X + GAME_MARGIN)) CORNER_Y=$((GAME_Y + GAME_MARGIN))
REST_X=$((CORNER_X + 4 * GAME_PITCH + 26)) REST_Y=$((CORNER_Y + 4 * GAME_PITCH + 26))  # on cell (4, 4)

WL_XWAYLAND=1 start_wayland
GAME=$(wl_install "$GAME")
DRIVE=$(wl_install "$DRIVE")
wl_spawn QT_QPA_PLATFORM=wayland "$GAME" --fullscreen --typed --at "$GAME_X,$GAME_Y" --puzzle "$BOARD" \
    --log "$GAME_LOG" --board "$GAME_BOARD"
wl_wait_for_colour $((GAME_X + 10)) $((GAME_Y + 10)) 250,245,230 "the stand-in game did not appear"

wl_spawn "$DRIVE" --ref "$REST_X,$REST_Y" --corner "$CORNER_X,$CORNER_Y" --board "$BOARD" --moves "$MOVES" \
    >"$WL_WORK/drive.log" 2>&1
drive=$WL_SPAWNED
approve_dialog
status=0
wait "$drive" || status=$?
cat "$WL_WORK/drive.log"
[ "$status" -eq 0 ] || fail "the program's side failed (status $status)"

check_typed_moves "$CLI" "$BOARD" "$MOVES"
echo "ok $MOVES moves through the portal's pointer and keyboard, each checked in the game"

#!/usr/bin/env bash
# The program's own backend and helper on a real Wayland desktop, with
# Xwayland running too (so that DISPLAY is set as in a user's session), and
# a native Wayland stand-in game full screen: the portal is chosen over
# XTEST, the session is granted, the pointer's place is read from the
# cursor metadata, the capture shows the board, and level 3 moves land on
# their cells and digits with the pointer back after each; the game's click
# log says where they landed.
#   portal_e2e.sh gnome MUTTER_REMOTE STANDIN_GAME PORTAL_DRIVE CLI [typed]
#   portal_e2e.sh kde KWIN_OUTPUT_CHANGE STANDIN_GAME PORTAL_DRIVE CLI [typed]
# gnome: headless mutter and the GNOME portal, whose consent dialog the test
# approves. kde: headless KWin with KWIN_E2E_OUTPUTS outputs side by side (2
# unless set) at KWIN_SCALE (1 unless set) and the KDE portal, which asks no
# consent; exits 77 where KWin or its portal is not installed.
# With "typed" the game has no picker (--typed): its click selects a cell
# and a typed digit fills it. The pointer then rests on a cell, the board is
# found there, and each digit goes through the portal's keyboard.
set -euo pipefail
DESKTOP=$1
GAME=$3
DRIVE=$4
CLI=$5
TYPED=${6:-}
MOVES=${E2E_MOVES:-10}
here=$(cd "$(dirname "$0")" && pwd)
case $DESKTOP in
    gnome)
        MUTTER_REMOTE=$2
        . "$here/compositor/wayland_session.sh"
        . "$here/compositor/approve_dialog.sh"
        ;;
    kde)
        KWIN_OUTPUT_CHANGE=$2
        . "$here/compositor/kwin_session.sh"
        kwin_available || exit 77
        ;;
    *) echo "portal_e2e.sh: no desktop $DESKTOP" >&2; exit 2 ;;
esac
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

if [ "$DESKTOP" = gnome ]; then
    WL_XWAYLAND=1 start_wayland
else
    # Two outputs: a stream per output and a pointer placed per stream, or
    # one stream of the whole desk, are where KDE's portal differs from GNOME's.
    KWIN_OUTPUTS=${KWIN_E2E_OUTPUTS:-2} start_kwin
fi
echo "session ready in $(wl_elapsed)"
GAME=$(wl_install "$GAME")
DRIVE=$(wl_install "$DRIVE")
# KWin puts a full-screen window on the output under the pointer, which
# starts in the middle of the left one. It has no screenshots to wait on:
# the game says when it has been drawn.
wl_spawn QT_QPA_PLATFORM=wayland "$GAME" --fullscreen "${game_options[@]}" --at "$GAME_X,$GAME_Y" --puzzle "$BOARD" \
    --log "$GAME_LOG" --board "$GAME_BOARD" --shown "$WL_WORK/shown"
if [ "$DESKTOP" = gnome ]; then
    wl_wait_for_colour $((GAME_X + 10)) $((GAME_Y + 10)) 250,245,230 "the stand-in game did not appear"
else
    wl_wait "the stand-in game did not appear" 200 test -s "$WL_WORK/shown"
fi

# The program's side runs in the session as its user would start it.
wl_spawn "$DRIVE" --ref "$REF_X,$REF_Y" "${drive_options[@]}" --board "$BOARD" --moves "$MOVES" --capture "$WL_WORK/capture.png" \
    >"$WL_WORK/drive.log" 2>&1
drive=$WL_SPAWNED
if [ "$DESKTOP" = gnome ]; then approve_dialog; fi
status=0
wait "$drive" || status=$?
cat "$WL_WORK/drive.log"
[ -n "${E2E_KEEP_CAPTURE:-}" ] && [ -f "$WL_WORK/capture.png" ] && cp "$WL_WORK/capture.png" "$E2E_KEEP_CAPTURE"
[ "$status" -eq 0 ] || fail "the program's side failed (status $status)"
check_moves "$CLI" "$BOARD" "$MOVES" "$TYPED"
echo "ok $MOVES moves through the $DESKTOP portal: every click on its cell and digit, the pointer back each time"

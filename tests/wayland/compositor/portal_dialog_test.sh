#!/usr/bin/env bash
# The desktop portal's consent dialog, over a full-screen game, answered as
# a person at the desk would: approved with remote interaction switched on,
# the client gets the keyboard, the pointer and the monitor; shared without
# it, the monitor alone; refused, nothing. Also when the dialog belongs to an
# X11 window (as it does for the program's window, under Xwayland), which
# does not pass it the keyboard.
#   portal_dialog_test.sh MUTTER_REMOTE STANDIN_GAME
# WL_DIALOG_SHOT names a file to keep the approved dialog's screen in.
set -euo pipefail
MUTTER_REMOTE=$1
GAME=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wayland_session.sh"
. "$here/approve_dialog.sh"
wayland_available || exit 77
/usr/bin/python3 -c 'import dbus, gi' 2>/dev/null || { echo "python3-dbus and python3-gi are needed" >&2; exit 77; }
command -v xdotool >/dev/null || { echo "xdotool is needed" >&2; exit 77; }

BOARD=530070000600195000098000060800060003400803001700020006060000280000419005000080079
KEEP_SHOT=${WL_DIALOG_SHOT:-}

WL_XWAYLAND=1 start_wayland
GAME=$(wl_install "$GAME")
CLIENT=$(wl_install "$here/portal_client.py")
wl_spawn QT_QPA_PLATFORM=wayland "$GAME" --fullscreen --at 100,60 --puzzle "$BOARD" \
    --log "$WL_WORK/clicks.log" --board "$WL_WORK/board.txt"
game_pid=$WL_SPAWNED
# A full-screen window shown after the dialog would cover it.
wl_wait_for_colour 110 70 250,245,230 "the stand-in game did not appear"

share_without_interaction() {
    wait_for_dialog
    dialog_focus
    wl_key alt+s
    dialog_until dialog_gone "the dialog did not close on Alt+S (Share)"
}

# The stand-in game as an X11 window, to own the dialog: sets PARENT. The
# full-screen game goes first: the new window, which does not take the
# keyboard, would stay below it.
x11_parent() {
    [ -z "$game_pid" ] || stop "$game_pid"
    game_pid=""
    wl_spawn QT_QPA_PLATFORM=xcb "$GAME" --at 700,200 --puzzle "$BOARD" \
        --log "$WL_WORK/x11-clicks.log" --board "$WL_WORK/x11-board.txt"
    parent_pid=$WL_SPAWNED
    wl_wait_for_colour 710 210 250,245,230 "the X11 stand-in game did not appear"
    PARENT=x11:$(printf %x "$(wl_run xdotool search --pid "$parent_pid" --name 'Stand-in game' | head -n 1)")
}

# answer                     parent  what the client's Start request is answered
CASES=(
    "approve_dialog             none    response=0 devices=3 streams=1"
    "share_without_interaction  none    response=0 devices=0 streams=1"
    "refuse_dialog              none    response=1 devices=0 streams=0"
    "approve_dialog             x11     response=0 devices=3 streams=1"
    "refuse_dialog              x11     response=1 devices=0 streams=0"
)
for case in "${CASES[@]}"; do
    read -r answer parent expected <<<"$case"
    PARENT="" parent_pid=""
    [ "$parent" = x11 ] && x11_parent
    out="$WL_WORK/client.out"
    rm -f "$out"
    wl_spawn python3 "$CLIENT" --once --timeout 60 --parent "$PARENT" >"$out" 2>&1
    client=$WL_SPAWNED
    WL_DIALOG_SHOT=""
    [ "$answer" = approve_dialog ] && [ "$parent" = none ] && WL_DIALOG_SHOT=$KEEP_SHOT
    "$answer"
    for _ in $(seq 100); do
        grep -q '^response=' "$out" && break
        sleep 0.05
    done
    got=$(grep '^response=' "$out" || true)
    [ "$got" = "$expected" ] || { cat "$out" >&2; fail "$answer: the client was answered '$got', not '$expected'"; }
    stop "$client"
    [ -z "$parent_pid" ] || stop "$parent_pid"
    echo "ok $answer ($parent parent): $expected"
done
[ -z "$KEEP_SHOT" ] || echo "the approved dialog: $KEEP_SHOT"

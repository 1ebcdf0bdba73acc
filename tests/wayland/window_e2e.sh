#!/usr/bin/env bash
# The program's own window on a GNOME desktop as its users have it: headless
# mutter with Xwayland (so DISPLAY and WAYLAND_DISPLAY are both set; the
# window is an X11 one there), PipeWire and the desktop portal, and a native
# Wayland stand-in game full screen under it. Every key and click comes from
# the desk's keyboard and mouse (mutter_remote), as a person gives them:
#
# 1. the window comes up above the full-screen game;
# 2. "Координаты" opens the portal's consent dialog over the window, which is
#    approved; the window asks for "Координаты" once more, and with the
#    pointer on the board's reference point Enter takes the capture there;
# 3. "Карта чисел" offers the board read from it, selected, and Enter takes it;
# 4. level 3, and moves with Space on "Сделать ход": each puts its two clicks
#    into the game and the pointer back on the reference point;
# 5. a fresh window whose dialog is cancelled at the choice of a level: the
#    level list is back at "Отсутствует" and the window shows a message box.
#
# Where the pointer is comes from the game itself: it runs with
# WAYLAND_DEBUG=client, which logs every pointer event the compositor sends
# it, in its surface's pixels, which are the screen's (it is full screen).
#   window_e2e.sh MUTTER_REMOTE STANDIN_GAME APP CLI
# WL_DIALOG_SHOT names a file for the approved dialog over the window,
# E2E_KEEP_SHOT one for the window beside the game after the moves.
set -euo pipefail
MUTTER_REMOTE=$1
GAME=$2
APP=$3
CLI=$4
MOVES=${E2E_MOVES:-10}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/compositor/wayland_session.sh"
. "$here/compositor/approve_dialog.sh"
. "$here/xwayland_window.sh"
. "$here/../e2e/game_moves.sh"
wayland_available || exit 77
for program in xdotool xwininfo xprop import python3; do
    command -v "$program" >/dev/null || { echo "$program is needed" >&2; exit 77; }
done

BOARD=530070000600195000098000060800060003400803001700020006060000280000419005000080079
# The window opens in the middle of the 1440 x 900 monitor (613 to 827 across):
# the game's board and pickers lie left of it.
GAME_X=40 GAME_Y=60 GAME_MARGIN=40 GAME_PITCH=53
REF_X=$((GAME_X + GAME_MARGIN + GAME_PITCH)) REF_Y=$((GAME_Y + GAME_MARGIN))
E2E_WORK=$WL_WORK
GAME_LOG="$WL_WORK/clicks.log"
GAME_BOARD="$WL_WORK/board.txt"
GAME_EVENTS="$WL_WORK/game-wayland.log"
DIALOG_SHOT=${WL_DIALOG_SHOT:-}
WL_DIALOG_SHOT=""

# The window's controls, in its client area (window_layout.h).
BTN2=(165 52) LABEL1=(49 135)
LEVEL_LIST=(110 21 96 126)  # width, height, left, top

WL_SIZE=1440x900 WL_XWAYLAND=1 start_wayland
echo "session ready in $(wl_elapsed)"
GAME=$(wl_install "$GAME")
APP=$(wl_install "$APP")
wl_spawn WAYLAND_DEBUG=client QT_QPA_PLATFORM=wayland "$GAME" --fullscreen --at "$GAME_X,$GAME_Y" \
    --puzzle "$BOARD" --log "$GAME_LOG" --board "$GAME_BOARD" 2>"$GAME_EVENTS"
wl_wait_for_colour $((GAME_X + 10)) $((GAME_Y + 10)) 250,245,230 "the stand-in game did not appear"

# start_app -> APP_PID, WID: a fresh copy of the program and its window.
start_app() {
    wl_spawn "$APP"
    APP_PID=$WL_SPAWNED
    WID=""
    for _ in $(seq 200); do
        WID=$(x11_windows 'Девятик' | head -n 1)
        [ -n "$WID" ] && break
        sleep 0.05
    done
    [ -n "$WID" ] || fail "the window did not appear"
    window_place
}

# window_on_top WHAT: the screen shows the window whole, as Xwayland has it drawn.
window_on_top() {
    local screen="$WL_WORK/screen.png" drawn="$WL_WORK/window.png"
    for _ in $(seq 10); do
        wl_shot "$screen"
        x11 import -window "$WID" "$drawn"
        compare -metric AE "$drawn" "$screen[214x385+$WX+$WY]" null: >/dev/null 2>&1 && return 0
    done
    cp "$screen" "$PWD/wayland_window_e2e_failure.png"
    fail "$1: the window is not on top (the screen: $PWD/wayland_window_e2e_failure.png)"
}

# wait_for_box TITLE -> BOX: a message or input box of the window's.
wait_for_box() {
    local title=$1 id
    BOX=""
    for _ in $(seq 200); do
        for id in $(x11_windows "$title"); do
            [ "$id" = "$WID" ] || BOX=$id
        done
        [ -n "$BOX" ] && return 0
        sleep 0.05
    done
    fail "no window titled $title came up"
}

wait_for_box_gone() {
    for _ in $(seq 100); do
        x11 xwininfo -id "$BOX" 2>/dev/null | grep -q 'IsViewable' || return 0
        sleep 0.05
    done
    fail "the box $BOX did not close"
}

# The X11 clipboard's text, where Ctrl+C copies a line edit's selection:
# read through Xlib itself, which the build needs anyway.
CLIPBOARD_PY='
import ctypes, sys, time
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
for name, result, args in (
        ("XDefaultRootWindow", ctypes.c_ulong, [ctypes.c_void_p]),
        ("XCreateSimpleWindow", ctypes.c_ulong, [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 4 +
         [ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]),
        ("XInternAtom", ctypes.c_ulong, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]),
        ("XConvertSelection", ctypes.c_int, [ctypes.c_void_p] + [ctypes.c_ulong] * 5),
        ("XPending", ctypes.c_int, [ctypes.c_void_p]),
        ("XNextEvent", ctypes.c_int, [ctypes.c_void_p, ctypes.c_void_p]),
        ("XGetWindowProperty", ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
         ctypes.c_long, ctypes.c_int, ctypes.c_ulong] + [ctypes.c_void_p] * 5)):
    getattr(x, name).restype = result
    getattr(x, name).argtypes = args
class SelectionEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]
class Event(ctypes.Union):
    _fields_ = [("selection", SelectionEvent), ("pad", ctypes.c_long * 24)]
d = x.XOpenDisplay(None)
if not d:
    sys.exit("no X display")
w = x.XCreateSimpleWindow(d, x.XDefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0)
prop = x.XInternAtom(d, b"DEVYATIK_TEST_CLIPBOARD", 0)
x.XConvertSelection(d, x.XInternAtom(d, b"CLIPBOARD", 0), x.XInternAtom(d, b"UTF8_STRING", 0), prop, w, 0)
event, end = Event(), time.monotonic() + 5
while True:
    if x.XPending(d):
        x.XNextEvent(d, ctypes.byref(event))
        if event.selection.type == 31:  # SelectionNotify
            break
    elif time.monotonic() > end:
        sys.exit("the clipboard did not answer")
    else:
        time.sleep(0.01)
if event.selection.property == 0:
    sys.exit("the clipboard is empty")
kind, size, count, left, data = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
x.XGetWindowProperty(d, w, prop, 0, 1 << 20, 0, 0, ctypes.byref(kind), ctypes.byref(size), ctypes.byref(count),
                     ctypes.byref(left), ctypes.byref(data))
sys.stdout.write(ctypes.string_at(data, count.value).decode())
'
clipboard() { x11 python3 -c "$CLIPBOARD_PY"; }

# wait_for_pointer FROM WHAT: the game sees the pointer at the reference point.
wait_for_pointer() {
    local seen=""
    for _ in $(seq 40); do
        seen=$(game_pointer "$1")
        [ "$seen" = "$REF_X,$REF_Y" ] && return 0
        sleep 0.05
    done
    grep -a 'wl_pointer@[0-9]*\.\(enter\|motion\|leave\|button\)\|wl_keyboard@[0-9]*\.\(enter\|leave\)' "$GAME_EVENTS" | tail -n 12 >&2
    fail "$2: the game last saw the pointer at '${seen:-nowhere}', not at $REF_X,$REF_Y"
}

# grid_cells SCREEN -> the program's 81 cells, row by row: g for a green
# (empty) one, . for another. Each is looked at 3 pixels inside its corner,
# clear of its digit: the cells are 20 pixels, 21 apart, from 5,5 in the
# grid's panel, at 8,153 in the window.
grid_cells() {
    convert "$1[198x198+$((WX + 8))+$((WY + 153))]" +repage txt:- | awk '
        NR > 1 {
            split($1, at, "[,:]")
            x = at[1] - 8; y = at[2] - 8
            if (x % 21 == 0 && y % 21 == 0 && x <= 168 && y <= 168)
                cell[y / 21 * 9 + x / 21] = ($2 ~ /^\(0,255,0[,)]/) ? "g" : "."
        }
        END { for (i = 0; i < 81; i++) printf "%s", cell[i]; print "" }'
}

# choose_level_3: the level list, which has the keyboard, opened (F4) and its
# fourth line taken. The keys wait for the list to be on the screen, as a
# person's do: typed into a list not yet shown, they ended a refused choice
# with the list open again.
choose_level_3() {
    local id shown=""
    wl_key F4
    for _ in $(seq 100); do
        for id in $(x11 xdotool search --onlyvisible --class devyatik 2>/dev/null || true); do
            [ "$id" = "$WID" ] || shown=1
        done
        [ -n "$shown" ] && break
        sleep 0.05
    done
    [ -n "$shown" ] || fail "F4 did not open the level list"
    wl_key Down Down Down Return
}

# Whether the game holds the keyboard: its last keyboard event is an enter.
game_has_keyboard() {
    [ "$(grep -o 'wl_keyboard@[0-9]*\.\(enter\|leave\)' "$GAME_EVENTS" | tail -n 1 | sed 's/.*\.//')" = enter ]
}

# --- 1. The window over the full-screen game.
start_app
echo "the window is at $WX,$WY"
window_on_top "at the start"

# --- 2. "Координаты": the consent dialog, the notice, then the capture.
click_in_window "${BTN2[@]}"
WL_DIALOG_SHOT="$WL_WORK/consent.png" approve_dialog
# The dialog, asked for by the window, stands over it (the window stays on
# top of everything else): most of the window's place shows the dialog.
x11 import -window "$WID" "$WL_WORK/window.png"
covered=$(compare -metric AE "$WL_WORK/window.png" "$WL_WORK/consent.png[214x385+$WX+$WY]" null: 2>&1 || true)
[ "${covered%% *}" -gt $((214 * 385 / 4)) ] ||
    fail "the consent dialog is not over the window: $covered of its pixels differ from the window's own"
[ -z "$DIALOG_SHOT" ] || cp "$WL_WORK/consent.png" "$DIALOG_SHOT"
wait_for_box 'Девятик'
wl_key Return  # the notice that asks for "Координаты" once more
wait_for_box_gone
wl_move "$REF_X" "$REF_Y"
wait_for_pointer 0 "the pointer sent to the reference point"
wl_key Return  # "Координаты" kept the keyboard
# The preview shows the board's corner from the reference point on.
preview_shows_corner() {
    local screen="$WL_WORK/screen.png"
    for _ in $(seq 20); do
        wl_shot "$screen"
        compare -metric AE "$screen[105x105+$((WX + 8))+$((WY + 8))]" \
            "$screen[105x105+$((REF_X - GAME_PITCH))+$REF_Y]" null: >/dev/null 2>&1 && return 0
    done
    cp "$screen" "$PWD/wayland_window_e2e_failure.png"
    dialog_look
    [ -z "$DIALOG_BUTTON" ] ||
        fail "\"Координаты\" brought the portal's dialog up again after it was approved (the screen: $PWD/wayland_window_e2e_failure.png)"
    fail "the preview does not show the board's corner after \"Координаты\" (the screen: $PWD/wayland_window_e2e_failure.png)"
}
preview_shows_corner

# --- 3. "Карта чисел" from the keyboard, the pointer still on the board.
wl_key shift+Tab Return
wait_for_box 'Судоку'
wl_key ctrl+c
for _ in $(seq 20); do
    offered=$(clipboard 2>&1) || true
    [ "$offered" = "$BOARD" ] && break
    sleep 0.1
done
[ "$offered" = "$BOARD" ] || fail "the board's box: Ctrl+C copied '$offered', not the game's board selected whole"
wl_key Return
wait_for_box_gone

# The grid: green where the board is empty, and only there.
expected=$(tr 0-9 'g.........' <<<"$BOARD")
for _ in $(seq 10); do
    wl_shot "$WL_WORK/screen.png"
    shown=$(grid_cells "$WL_WORK/screen.png")
    [ "$shown" = "$expected" ] && break
done
[ "$shown" = "$expected" ] || fail "the grid's empty (g) cells are $shown, the board's $expected"

# --- 4. Level 3 and the moves.
wl_key Tab Tab Tab  # from "Карта чисел" to the level list
choose_level_3
wl_key shift+Tab    # on to "Сделать ход"
took_keyboard=0
for i in $(seq "$MOVES"); do
    # A move's click gives the game the keyboard (the compositor focuses
    # what is clicked): a person clicks the window to have it back and
    # rests the pointer on the board again.
    if game_has_keyboard; then
        took_keyboard=$((took_keyboard + 1))
        click_in_window "${LABEL1[@]}"
        mark=$(events_now)
        wl_move "$REF_X" "$REF_Y"
        wait_for_pointer "$mark" "move $i"
    fi
    mark=$(events_now)
    before=$(lines_in "$GAME_LOG")
    wl_key space
    for _ in $(seq 100); do
        [ "$(lines_in "$GAME_LOG")" -ge $((before + 2)) ] && break
        sleep 0.05
    done
    [ "$(lines_in "$GAME_LOG")" -ge $((before + 2)) ] ||
        fail "move $i: the game saw $(($(lines_in "$GAME_LOG") - before)) of its two clicks in 5 s"
    wait_for_pointer "$mark" "after move $i"
done
check_moves "$CLI" "$BOARD" "$MOVES"
window_on_top "after the moves"
if [ -n "${E2E_KEEP_SHOT:-}" ]; then
    # The game and the window, from the screen window_on_top last took.
    bottom=$((WY + 385 > GAME_Y + 557 ? WY + 385 : GAME_Y + 557))
    convert "$WL_WORK/screen.png" -crop "$((WX + 214 + 16 - GAME_X + 16))x$((bottom + 16 - GAME_Y + 16))+$((GAME_X - 16))+$((GAME_Y - 16))" \
        +repage "$E2E_KEEP_SHOT"
fi
echo "ok $MOVES moves: every click on its cell and digit, the pointer back on the reference point each time" \
    "(the game took the keyboard from the window in $took_keyboard of them)"

# --- 5. A fresh window, the dialog cancelled at the choice of a level.
stop "$APP_PID"
for _ in $(seq 100); do
    [ -z "$(x11_windows 'Девятик')" ] && break
    sleep 0.05
done
[ -z "$(x11_windows 'Девятик')" ] || fail "the first window did not close"
start_app
window_on_top "the second window"
click_in_window "${LABEL1[@]}"  # the keyboard: the game, clicked last, may have it
wl_key Tab Tab Tab              # from "Карта чисел" to the level list
level_list() {
    wl_shot "$WL_WORK/screen.png"
    convert "$WL_WORK/screen.png" -crop "${LEVEL_LIST[0]}x${LEVEL_LIST[1]}+$((WX + LEVEL_LIST[2]))+$((WY + LEVEL_LIST[3]))" \
        +repage "$1"
}
level_list "$WL_WORK/level-none.png"
choose_level_3
refuse_dialog
wait_for_box 'Девятик'
# Qt copies a message box's text only on Windows: the box is seen by its
# title and owner; which message the portal's refusals give is the portal
# backend's tests' to check.
x11 xprop -id "$BOX" WM_TRANSIENT_FOR | grep -q "window id # $(printf '0x%x' "$WID")\$" ||
    fail "the box after the refusal is not the window's own"
wl_key Return
wait_for_box_gone
back=""
for _ in $(seq 10); do
    level_list "$WL_WORK/level-after.png"
    compare -metric AE "$WL_WORK/level-none.png" "$WL_WORK/level-after.png" null: >/dev/null 2>&1 && back=1 && break
done
if [ -z "$back" ]; then
    cp "$WL_WORK/screen.png" "$PWD/wayland_window_e2e_level.png"
    fail "after the refusal the level list is not back at \"Отсутствует\" (it shows $PWD/wayland_window_e2e_level.png)"
fi
echo "ok refused: the level back at \"Отсутствует\", and a message box of the window's"

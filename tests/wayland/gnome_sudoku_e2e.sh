#!/usr/bin/env bash
# The program's window against the real GNOME Sudoku on a GNOME desktop:
# headless mutter with Xwayland (the window is an X11 one there), PipeWire
# and the desktop portal, and GNOME Sudoku (GTK 4) as a native Wayland
# window on an Easy puzzle, given to it in its save file. Every key and
# click comes from the desk's keyboard and mouse (mutter_remote), as a
# person gives them:
#
# 1. the window stands beside the game, clear of its board;
# 2. "Координаты" opens the portal's consent dialog, which is approved (with
#    two monitors, both shared); with the pointer on the game's board,
#    "Координаты" once more, and "Карта чисел" offers the puzzle, which
#    Enter takes;
# 3. level 3, then Space on "Сделать ход" ten times: after each move the
#    window has the keyboard back, the game sees the pointer where it rested
#    before the move, and no message box has come up;
# 4. the game is quit with Ctrl+Q, which makes it save: its save file must
#    hold exactly ten more digits than the puzzle, each the solution's.
#
#   gnome_sudoku_e2e.sh MUTTER_REMOTE APP MONITORS
# MONITORS is 1 or 2; E2E_MOVES makes fewer or more moves than ten. With two, side by side, the game opens on the second
# and the window stays on the first, so that the board is read and played on
# a monitor that does not start at the desktop's origin.
#
# mutter_remote sees the first monitor only: the portal's dialog, centred on
# the window, must show whole there. Where the game is comes from the game
# itself: it runs with WAYLAND_DEBUG=client, which logs its window's geometry
# in its surface and every pointer event in the surface's pixels; one point
# of the screen seen there gives the rest.
#
# On a failure the screen (the first monitor), the window and any box of its
# are kept beside the test as gnome_sudoku_e2e_MONITORS_*.png, and the game is
# quit and its saved board reported. E2E_KEEP_SHOT names a file for the
# first monitor after the moves. Each move's time, from the Space to the
# window's grid showing the digit with the keyboard back, is printed.
set -euo pipefail
MUTTER_REMOTE=$1
APP=$2
MONITORS=$3
MOVES=${E2E_MOVES:-10}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/compositor/wayland_session.sh"
. "$here/compositor/approve_dialog.sh"
. "$here/xwayland_window.sh"
case "$MONITORS" in 1 | 2) ;; *) fail "MONITORS is 1 or 2, not '$MONITORS'" ;; esac
wayland_available || exit 77
GNOME_SUDOKU=$(PATH=$PATH:/usr/games command -v gnome-sudoku) || { echo "gnome-sudoku is not installed" >&2; exit 77; }
for program in xdotool xwininfo import convert /usr/bin/python3; do
    command -v "$program" >/dev/null || { echo "$program is needed" >&2; exit 77; }
done

PUZZLE=004080503000000060000630400100000875500000034000090600000750000000300041709060300
MONITOR_W=1600 MONITOR_H=900
# The window's frame: right of where mutter opens the game on the first
# monitor, and far enough from that monitor's right edge for the dialog.
APP_AT=(1180 100)
# The window's controls and grid, in its client area (window_layout.h).
BTN2=(165 52)
GRID_CROP=198x198+8+153
PREVIEW_CROP=105x105+8+8
TAG=gnome_sudoku_e2e_$MONITORS
GAME_EVENTS=$WL_WORK/game-wayland.log
SAVE=$WL_WORK/home/.local/share/gnome-sudoku/savefile

WL_SIZE=${MONITOR_W}x$MONITOR_H WL_MONITORS=$MONITORS WL_XWAYLAND=1 start_wayland
echo "session with $MONITORS monitor(s) of ${MONITOR_W}x$MONITOR_H ready in $(wl_elapsed)"
APP=$(wl_install "$APP")
GAME_FILES=$(wl_install "$here/../games/game_files.py")
SOLUTION=$("$GAME_FILES" solve "$PUZZLE")

# --- The game, on the puzzle, on the last monitor: mutter opens a window on
# the monitor that has the pointer.
wl_run mkdir -p "$(dirname "$SAVE")"
"$GAME_FILES" gnome-save "$PUZZLE" | wl_run tee "$SAVE" >/dev/null
MON_X=$(((MONITORS - 1) * MONITOR_W))
wl_move $((MON_X + MONITOR_W / 2)) $((MONITOR_H / 2))
wl_spawn WAYLAND_DEBUG=client "$GNOME_SUDOKU" >"$WL_WORK/gnome-sudoku.log" 2>"$GAME_EVENTS"
GAME_PID=$WL_SPAWNED

# probe X Y -> "X,Y" of the game's surface's corner on the screen, from the
# pointer sent to X,Y; "" when the game saw it at no whole pixel in 0.5 s
# (the point is off its window).
probe() {
    local mark seen
    mark=$(events_now)
    wl_move "$1" "$2"
    for _ in $(seq 10); do
        seen=$(game_pointer "$mark")
        if [[ "$seen" =~ ^(-?[0-9]+),(-?[0-9]+)$ ]]; then
            echo "$(($1 - BASH_REMATCH[1])),$(($2 - BASH_REMATCH[2]))"
            return
        fi
        sleep 0.05
    done
}

# The game's window on the screen: GX, GY, GW, GH, and its surface's corner
# SX, SY. mutter places it once it tells it its size (a configure with one);
# where, varies (at 1600 x 900 its left edge was 69 pixels in, not centred).
# Its window is 730 x 677: one of the points 400 pixels apart along the
# monitor's middle lies on it. Two probes a few pixels apart must agree.
for _ in $(seq 200); do
    grep -aq 'xdg_toplevel@[0-9]*\.configure([1-9]' "$GAME_EVENTS" && break
    sleep 0.1
done
grep -aq 'xdg_toplevel@[0-9]*\.configure([1-9]' "$GAME_EVENTS" ||
    { cat "$WL_WORK/gnome-sudoku.log" >&2; fail "GNOME Sudoku's window did not come up in 20 s"; }
corner="" last=""
for _ in $(seq 10); do
    for x in 200 600 1000 1400; do
        last=$(probe $((MON_X + x)) $((MONITOR_H / 2)))
        [ -n "$last" ] && break
    done
    [ -n "$last" ] || continue
    corner=$(probe $((MON_X + x + 5)) $((MONITOR_H / 2 + 5)))
    [ "$corner" = "$last" ] && break
    corner=""
    sleep 0.2
done
[ -n "$corner" ] || fail "GNOME Sudoku did not see the pointer at one steady place on monitor $MONITORS (last seen with its corner at '${last:-nowhere}')"
SX=${corner%,*} SY=${corner#*,}
read -r gx gy GW GH < <(grep -ao 'set_window_geometry([0-9]*, [0-9]*, [0-9]*, [0-9]*)' "$GAME_EVENTS" |
    tail -n 1 | tr -c '0-9\n' ' ')
[ -n "${GH:-}" ] || fail "GNOME Sudoku set no window geometry"
GX=$((SX + gx)) GY=$((SY + gy))
echo "GNOME Sudoku's window: ${GW}x$GH at $GX,$GY"
[ "$GX" -ge "$MON_X" ] && [ $((GX + GW)) -le $((MON_X + MONITOR_W)) ] ||
    fail "GNOME Sudoku's window ($GX..$((GX + GW))) is not on monitor $MONITORS"
# Its board is centred across the window and a little below its middle (the
# header bar is above it); the pointer rests there, the same pixel the game
# sees, to read the board and between the moves. Its empty left margin takes
# the click that gives it the keyboard for Ctrl+Q.
REF_X=$((GX + GW / 2)) REF_Y=$((GY + GH * 53 / 100))
REF_SEEN="$((REF_X - SX)),$((REF_Y - SY))"
MARGIN=($((GX + 15)) $((GY + GH / 2)))

# wait_for_pointer FROM WHAT: the game sees the pointer at the reference point.
wait_for_pointer() {
    local seen=""
    for _ in $(seq 40); do
        seen=$(game_pointer "$1")
        [ "$seen" = "$REF_SEEN" ] && return 0
        sleep 0.05
    done
    grep -a 'wl_pointer@[0-9]*\.\(enter\|motion\|leave\|button\)\|wl_keyboard@[0-9]*\.\(enter\|leave\)' "$GAME_EVENTS" |
        tail -n 12 >&2
    fail_with_pictures "$2: the game last saw the pointer at '${seen:-nowhere}' of its surface, not at $REF_SEEN ($REF_X,$REF_Y on the screen)"
}

# --- The program's window, moved beside the game.
wl_spawn "$APP"
WID=""
for _ in $(seq 200); do
    WID=$(x11_windows 'Девятик' | head -n 1)
    [ -n "$WID" ] && break
    sleep 0.05
done
[ -n "$WID" ] || fail "the window did not appear"
x11 xdotool windowmove "$WID" "${APP_AT[@]}"
for _ in $(seq 100); do
    window_place
    [ "$WX" = "${APP_AT[0]}" ] && break
    sleep 0.05
done
[ "$WX" = "${APP_AT[0]}" ] || fail "the window stayed at $WX,$WY, not moved to ${APP_AT[*]}"
echo "the window is at $WX,$WY"
# The frame's title bar lies above the client area: the whole frame clear of the game's window.
[ $((WX + 214)) -le "$GX" ] || [ "$WX" -ge $((GX + GW)) ] || [ $((WY + 385)) -le "$GY" ] ||
    [ $((WY - 40)) -ge $((GY + GH)) ] || fail "the window at $WX,$WY lies over the game's window"

# boxes -> the program's windows other than its main one: its message
# boxes, titled as the window is (the title may carry a status after "—").
boxes() { x11 xdotool search --onlyvisible --name '^Девятик' 2>/dev/null | grep -vx "$WID" || true; }

# keep_pictures -> the files kept: the first monitor, the window, its boxes.
keep_pictures() {
    local box n=0
    wl_shot "$WL_WORK/failed.png" 2>/dev/null && cp "$WL_WORK/failed.png" "$PWD/${TAG}_screen.png" &&
        echo -n " $PWD/${TAG}_screen.png"
    x11 import -window "$WID" "$WL_WORK/failed-window.png" 2>/dev/null &&
        cp "$WL_WORK/failed-window.png" "$PWD/${TAG}_window.png" && echo -n " $PWD/${TAG}_window.png"
    for box in $(boxes); do
        n=$((n + 1))
        x11 import -window "$box" "$WL_WORK/failed-box.png" 2>/dev/null &&
            cp "$WL_WORK/failed-box.png" "$PWD/${TAG}_box$n.png" && echo -n " $PWD/${TAG}_box$n.png"
    done
}

game_running() { ps -o stat= -p "$GAME_PID" 2>/dev/null | grep -qv '^Z'; }

# quit_game -> the board GNOME Sudoku saved as it quit. A click on its
# window's empty margin gives it the keyboard, and Ctrl+Q quits it; it saves
# the game then, or deletes the file while no digit has gone in.
quit_game() {
    wl_click "${MARGIN[@]}"
    wl_key ctrl+q
    for _ in $(seq 200); do
        game_running || break
        sleep 0.05
    done
    if game_running; then
        echo "GNOME Sudoku did not quit in 10 s on Ctrl+Q" >&2
        return 1
    fi
    if [ -s "$SAVE" ]; then
        "$GAME_FILES" gnome-board "$SAVE"
    else
        echo "$PUZZLE"
    fi
}

# count_landed BOARD -> LANDED, the cells BOARD fills beyond the puzzle with
# the solution's digit, and WRONG, those it holds otherwise.
count_landed() {
    local held=$1 i
    LANDED=0 WRONG=""
    for i in $(seq 0 80); do
        [ "${held:$i:1}" = "${PUZZLE:$i:1}" ] && continue
        if [ "${PUZZLE:$i:1}" = 0 ] && [ "${held:$i:1}" = "${SOLUTION:$i:1}" ]; then
            LANDED=$((LANDED + 1))
        else
            WRONG+=" row $((i / 9 + 1)) column $((i % 9 + 1)): ${held:$i:1} (puzzle ${PUZZLE:$i:1}, solution ${SOLUTION:$i:1})"
        fi
    done
}

fail_with_pictures() {
    local kept held="" title
    kept=$(keep_pictures)
    title=$(x11 xdotool getwindowname "$WID" 2>/dev/null || echo '?')
    echo "the window's title: $title" >&2
    if game_running; then
        held=$(quit_game) || true
        if [ -n "$held" ]; then
            count_landed "$held"
            echo "GNOME Sudoku saved $held: $LANDED of the moves landed${WRONG:+, and it holds$WRONG}" >&2
        fi
    fi
    fail "$1 (kept:${kept:- nothing})"
}

wait_for_box() {
    BOX=""
    for _ in $(seq 200); do
        BOX=$(x11_windows "$1" | grep -vx "$WID" | head -n 1 || true)
        [ -n "$BOX" ] && return 0
        sleep 0.05
    done
    fail_with_pictures "no window titled $1 came up"
}

wait_for_box_gone() {
    for _ in $(seq 100); do
        x11 xwininfo -id "$BOX" 2>/dev/null | grep -q 'IsViewable' || return 0
        sleep 0.05
    done
    fail_with_pictures "the box $BOX did not close"
}

window_sum() { x11 import -window "$WID" -crop "$1" rgb:- 2>/dev/null | md5sum; }

# GNOME's dialog lists the monitors with the first chosen. The second is
# added as in any list of several choices: Ctrl+Down moves the focus to it
# and Ctrl+Space chooses it. A chosen row has a tick at its right end, below
# "Share" (measured: 42 to 54 pixels left of its right edge, 92 and 147
# below it).
dialog_both_chosen() {
    [ -n "$DIALOG_BUTTON" ] || return 1
    local bw bh bx by ticks
    read -r bw bh bx by <<<"$DIALOG_BUTTON"
    ticks=$(convert "$DIALOG_SCREEN" -crop "45x120+$((bx + bw - 70))+$((by + bh + 60))" +repage -alpha off -colorspace gray \
        -threshold 50% -negate -define connected-components:verbose=true -define connected-components:area-threshold=15 \
        -connected-components 8 null: | grep -c 'gray(255)' || true)
    [ "$ticks" = 2 ]
}
share_both_monitors() {
    wait_for_dialog
    dialog_focus
    wl_key ctrl+Down ctrl+space
    dialog_until dialog_both_chosen "Ctrl+Down, Ctrl+Space did not choose the second monitor as well"
}

# choose_level_3: the level list, which has the keyboard, opened (F4) and
# its fourth line taken once the list is on the screen.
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
    [ -n "$shown" ] || fail_with_pictures "F4 did not open the level list"
    wl_key Down Down Down Return
}

active_is_window() { [ "$(x11 xdotool getactivewindow 2>/dev/null || true)" = "$WID" ]; }

# --- "Координаты": the dialog, the notice, then the board read round the pointer.
click_in_window "${BTN2[@]}"
[ "$MONITORS" = 1 ] || share_both_monitors
approve_dialog
wait_for_box 'Девятик'
wl_key Return  # the notice that asks for "Координаты" once more
wait_for_box_gone
mark=$(events_now)
wl_move "$REF_X" "$REF_Y"
wait_for_pointer "$mark" "the pointer sent to the board"
preview=$(window_sum "$PREVIEW_CROP")
wl_key Return  # "Координаты" kept the keyboard
for _ in $(seq 100); do
    [ "$(window_sum "$PREVIEW_CROP")" != "$preview" ] && break
    sleep 0.05
done
[ "$(window_sum "$PREVIEW_CROP")" != "$preview" ] ||
    fail_with_pictures "\"Координаты\" with the pointer on the board at $REF_X,$REF_Y showed no capture in 5 s"

# --- "Карта чисел" offers the puzzle, selected; Enter takes it.
wl_key shift+Tab Return
wait_for_box 'Судоку'
wl_key ctrl+c
offered=""
for _ in $(seq 20); do
    offered=$(x11 /usr/bin/python3 "$GAME_FILES" clipboard 2>&1) || true
    [ "$offered" = "$PUZZLE" ] && break
    sleep 0.1
done
[ "$offered" = "$PUZZLE" ] || fail_with_pictures "the board's box offered '$offered', not the game's puzzle $PUZZLE"
wl_key Return
wait_for_box_gone

# --- Level 3 and the moves, each with Space on "Сделать ход".
wl_key Tab Tab Tab  # from "Карта чисел" to the level list
choose_level_3
wl_key shift+Tab
times=()
for i in $(seq "$MOVES"); do
    active_is_window || fail_with_pictures "before move $i the window does not have the keyboard"
    before=$(window_sum "$GRID_CROP")
    mark=$(events_now)
    start=$(date +%s%N)
    wl_key space
    moved="" end=$((SECONDS + 15))
    while [ "$SECONDS" -lt "$end" ]; do
        [ -z "$(boxes)" ] || fail_with_pictures "move $i: the window showed a message box"
        if [ "$(window_sum "$GRID_CROP")" != "$before" ] && active_is_window; then
            moved=1
            break
        fi
        sleep 0.05
    done
    [ -n "$moved" ] || fail_with_pictures "move $i: no digit in the window's grid with the keyboard back in it within 15 s"
    times+=($((($(date +%s%N) - start) / 1000000)))
    title=$(x11 xdotool getwindowname "$WID" || true)
    [ "$title" = 'Девятик' ] || echo "move $i: the window's title says: $title"
    wait_for_pointer "$mark" "after move $i"
done
[ -z "$(boxes)" ] || fail_with_pictures "after the moves the window showed a message box"
total=0
for t in "${times[@]}"; do total=$((total + t)); done
echo "time of each move, from Space to the digit in the window's grid (ms, seen every 0.2 s or so): ${times[*]};" \
    "mean $((total / MOVES))"
if [ -n "${E2E_KEEP_SHOT:-}" ]; then
    wl_shot "$WL_WORK/moves.png"
    cp "$WL_WORK/moves.png" "$E2E_KEEP_SHOT"
fi

# --- The truth: the board GNOME Sudoku saved.
held=$(quit_game) || fail_with_pictures "GNOME Sudoku's board could not be had"
count_landed "$held"
echo "GNOME Sudoku saved $held: $LANDED of $MOVES moves landed"
[ -z "$WRONG" ] || fail "GNOME Sudoku holds digits that are not the solution's:$WRONG"
[ "$LANDED" = "$MOVES" ] || fail "$LANDED digits went into GNOME Sudoku, not $MOVES"
echo "ok $MOVES moves into GNOME Sudoku on monitor $MONITORS of $MONITORS, each the solution's digit;" \
    "the window had the keyboard back and the pointer was back on the board after each, and no box came up"

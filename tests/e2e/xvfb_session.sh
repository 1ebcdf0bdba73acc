# Sourced by the end-to-end tests: starts a private Xvfb on a free display
# and stops it (and everything the test started) on exit.
#   start_xvfb [extra Xvfb arguments...]   sets DISPLAY
#   started PID                            registers a process to stop
#   stop PID                               stops one of them now
# and drives the window program and the stand-in game as a player does.

E2E_PIDS=()
E2E_WORK=$(mktemp -d)

e2e_cleanup() {
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

started() { E2E_PIDS=("$1" "${E2E_PIDS[@]}"); }

stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    local kept=() pid
    for pid in "${E2E_PIDS[@]}"; do [ "$pid" = "$1" ] || kept+=("$pid"); done
    E2E_PIDS=("${kept[@]}")
}

start_xvfb() {
    # -displayfd: the server picks a free display itself and writes its
    # number, so tests running side by side never race for one.
    # -noreset: without it the server resets when its last client leaves and
    # the pointer jumps back to the centre.
    local fifo="$E2E_WORK/displayfd"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768}x24" -noreset -nolisten tcp "$@" \
        3>"$fifo" >"$E2E_WORK/xvfb.log" 2>&1 &
    started $!
    local n=""
    read -r -t 20 n <"$fifo" || true
    if [ -z "$n" ]; then
        echo "Xvfb did not start" >&2
        cat "$E2E_WORK/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=":$n"
    for _ in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    echo "Xvfb on $DISPLAY does not answer" >&2
    return 1
}

# Called by the tests once the X server runs; a session built on this one
# (tests/win/wine_session.sh) starts what it needs there.
session_ready() { :; }

# count_windows NAME -> how many visible windows have exactly this name
count_windows() {
    { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; } | wc -l
}

# wait_for_window NAME [PID] -> prints the window id; with PID, that process's
# window, when two copies of a program run side by side
wait_for_window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search ${2:+--all --pid "$2"} --name "^$1\$" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.05
    done
    echo "window '$1' did not appear" >&2
    return 1
}

wait_for_window_gone() {
    for _ in $(seq 200); do
        [ -z "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null)" ] && return 0
        sleep 0.05
    done
    echo "window '$1' did not close" >&2
    return 1
}

# window_origin ID -> sets WX, WY (no window manager: no frame, client at the origin)
window_origin() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    WX=$X
    WY=$Y
}

# pixel_rgb PNG X Y -> "R,G,B"
pixel_rgb() {
    convert "$1" -format '%[fx:int(255*p{'"$2"','"$3"'}.r)],%[fx:int(255*p{'"$2"','"$3"'}.g)],%[fx:int(255*p{'"$2"','"$3"'}.b)]' info:
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# The window program's buttons, from its client-area layout. The layout is
# in pixels at 96 dots per inch; a window on a display of E2E_DPI dots per
# inch scales it, rounding as Windows' MulDiv does.
layout_px() { echo $((($1 * ${E2E_DPI:-96} + 48) / 96)); }
press_at() { xdotool mousemove "$1" "$2" click 1; }
press_in_window() { press_at $((WX + $(layout_px "$1"))) $((WY + $(layout_px "$2"))); }  # needs WX/WY
click_button() {  # btn1|btn2|btn3, needs WX/WY
    case "$1" in
        btn1) press_in_window 165 20 ;;
        btn2) press_in_window 165 52 ;;
        btn3) press_in_window 165 83 ;;
    esac
}

# load_board DIGITS: "Карта чисел", type, Enter.
load_board() {
    click_button btn1
    local dialog
    dialog=$(wait_for_window 'Судоку')
    xdotool windowfocus --sync "$dialog"
    xdotool type --delay 2 "$1"
    xdotool key Return
    wait_for_window_gone 'Судоку'
}

# choose_level N: open the automation list and pick item N with the keyboard.
choose_level() {
    press_in_window 150 136
    sleep 0.3
    xdotool key Home
    for _ in $(seq "$1"); do xdotool key Down; done
    xdotool key Return
    sleep 0.2
}

# take_box NAME: the box of "Карта чисел", taken as it opened, with Enter
# (and a screenshot of it in E2E_SHOT_DIR, when set).
take_box() {
    local dialog
    dialog=$(wait_for_window 'Судоку') || fail "$1: \"Карта чисел\" opened no box"
    xdotool windowfocus --sync "$dialog"
    [ -n "${E2E_SHOT_DIR:-}" ] && import -window root "$E2E_SHOT_DIR/box-$1.png"
    xdotool key Return
    wait_for_window_gone 'Судоку'
}

# cells_apart A B -> the cells whose pictures differ, named as moves name them
cells_apart() {
    local i x y at names=""
    for i in $(seq 0 80); do
        x=$((i % 9)) y=$((i / 9))
        at="20x20+$((21 * x + 5))+$((21 * y + 5))"
        compare -metric AE "$1[$at]" "$2[$at]" null: >/dev/null 2>&1 || names+=" $((x + 1))x$((y + 1))"
    done
    echo "${names# }"
}

# The program's 9 x 9 grid: pnlMap at 8,153 in the window, 198 pixels square.
# grid_region -> the crop geometry for ImageMagick, needs WX/WY
grid_region() { echo "198x198+$((WX + 8))+$((WY + 153))"; }

# The stand-in game, its window's corner at GAME_X,GAME_Y; the board lies
# GAME_MARGIN inside it, in cells of GAME_PITCH pixels. Its clicks are logged
# to GAME_LOG and its board written to GAME_BOARD after every change.
GAME_MARGIN=40
GAME_PITCH=53
GAME_LOG="$E2E_WORK/clicks.log"
GAME_BOARD="$E2E_WORK/game.txt"

# start_game PROGRAM PUZZLE [drawing options...] -> sets GAME_PID; and
# REF_X/REF_Y, the point "Координаты" is pressed at: one cell right of the
# board's top-left corner, on its top edge.
start_game() {
    local program=$1 puzzle=$2
    shift 2
    rm -f "$GAME_LOG"
    "$program" --at "$GAME_X,$GAME_Y" --puzzle "$puzzle" --log "$GAME_LOG" --board "$GAME_BOARD" "$@" &
    GAME_PID=$!
    started "$GAME_PID"
    wait_for_window 'Stand-in game' >/dev/null
    REF_X=$((GAME_X + GAME_MARGIN + GAME_PITCH))
    REF_Y=$((GAME_Y + GAME_MARGIN))
}

# play_moves WID N [KEY]: presses KEY (Space unless given) N times in the
# program's window, whose focus is on "Сделать ход" at level 3. Each move
# must put its two clicks into the game and then the pointer back where it
# rested before the move.
play_moves() {
    local wid=$1 n=$2 key=${3:-space} i before rest
    for i in $(seq "$n"); do
        eval "$(xdotool getmouselocation --shell)"
        rest="$X,$Y"
        before=$(lines_in "$GAME_LOG")
        xdotool windowfocus --sync "$wid"
        xdotool key "$key"
        # A move clicks its digit after 2 x 400 ms of waits for the game's
        # picker: 5 s without that click means it never comes.
        for _ in $(seq 100); do
            [ "$(lines_in "$GAME_LOG")" -ge $((before + 2)) ] && break
            sleep 0.05
        done
        [ "$(lines_in "$GAME_LOG")" -ge $((before + 2)) ] ||
            fail "move $i: the game saw $(($(lines_in "$GAME_LOG") - before)) of its two clicks in 5 s"
        # The pointer goes back straight after the digit's click.
        for _ in $(seq 40); do
            eval "$(xdotool getmouselocation --shell)"
            [ "$X,$Y" = "$rest" ] && break
            sleep 0.05
        done
        [ "$X,$Y" = "$rest" ] || fail "after move $i the pointer is at $X,$Y, not back at $rest"
    done
}

. "$(dirname "${BASH_SOURCE[0]}")/game_moves.sh"  # check_moves

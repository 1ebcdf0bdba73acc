# Sourced by the end-to-end tests: starts a private Xvfb on a free display
# and stops it (and everything the test started) on exit.
#   start_xvfb [extra Xvfb arguments...]   sets DISPLAY
#   started PID                            registers a process to stop

E2E_PIDS=()
E2E_WORK=$(mktemp -d)

e2e_cleanup() {
    for pid in "${E2E_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$E2E_WORK"
}
trap e2e_cleanup EXIT

started() { E2E_PIDS=("$1" "${E2E_PIDS[@]}"); }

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

# count_windows NAME -> how many visible windows have exactly this name
count_windows() {
    { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; } | wc -l
}

# wait_for_window NAME -> prints the window id
wait_for_window() {
    local id
    for _ in $(seq 200); do
        id=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1 || true)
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

# The window program's buttons, from its client-area layout.
press_at() { xdotool mousemove "$1" "$2" click 1; }
click_button() {  # btn1|btn2|btn3, needs WX/WY
    case "$1" in
        btn1) press_at $((WX + 165)) $((WY + 20)) ;;
        btn2) press_at $((WX + 165)) $((WY + 52)) ;;
        btn3) press_at $((WX + 165)) $((WY + 83)) ;;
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
    press_at $((WX + 150)) $((WY + 136))
    sleep 0.3
    xdotool key Home
    for _ in $(seq "$1"); do xdotool key Down; done
    xdotool key Return
    sleep 0.2
}

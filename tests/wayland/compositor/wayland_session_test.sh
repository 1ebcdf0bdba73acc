#!/usr/bin/env bash
# The Wayland tests' desktop: it runs as an unprivileged user, its portal
# offers RemoteDesktop, mutter_remote copies the whole monitor, and its clicks
# land where they should in the stand-in game, both as a native Wayland
# client (full screen) and as an X11 one under Xwayland (placed with --at).
# Stopped, the session leaves nothing running.
#   wayland_session_test.sh MUTTER_REMOTE STANDIN_GAME
set -euo pipefail
MUTTER_REMOTE=$1
GAME=$2
here=$(dirname "$0")
. "$here/wayland_session.sh"
wayland_available || exit 77

BOARD=530070000600195000098000060800060003400803001700020006060000280000419005000080079
GAME_MARGIN=40 GAME_PITCH=53
GAME_X=100 GAME_Y=60

WL_XWAYLAND=1 start_wayland
GAME=$(wl_install "$GAME")
echo "session ready in $(wl_elapsed); RemoteDesktop portal version $WL_PORTAL_VERSION"
[ "$WL_PORTAL_VERSION" -ge 1 ] || fail "RemoteDesktop portal version '$WL_PORTAL_VERSION'"
owner=$(ps -o user= -p "$WL_MUTTER")
[ "$owner" != root ] || fail "mutter runs as root"
wl_run sh -c '[ -n "$DISPLAY" ] && [ -n "$XAUTHORITY" ]' || fail "Xwayland's DISPLAY is not in the session"

shot="$WL_WORK/screen.png"
wl_shot "$shot"
[ "$(identify -format '%wx%h' "$shot")" = "$WL_SIZE" ] || fail "the screenshot is not the whole $WL_SIZE monitor"

# The game's paper, inside its margin: the game is on the screen, drawn.
wait_for_game() {
    wl_wait_for_colour $((GAME_X + 10)) $((GAME_Y + 10)) 250,245,230 \
        "$1: the stand-in game did not appear at $GAME_X,$GAME_Y"
}

cell_x() { echo $((GAME_X + GAME_MARGIN + GAME_PITCH * $1 + 26)); }
cell_y() { echo $((GAME_Y + GAME_MARGIN + GAME_PITCH * $1 + 26)); }

# Clicks, and the lines the game must log for them: an empty cell opens its
# picker (below the cell on the top row, above it on the bottom row) and a
# digit of the picker is written; a given cell and the margin are refused.
# column row digit
PICKS=(
    "2 0 4"
    "0 8 3"
    "4 4 5"
)

play() {
    local how=$1 expected="" board=$BOARD col row digit x y px py
    rm -f "$WL_WORK/clicks.log"
    for pick in "${PICKS[@]}"; do
        read -r col row digit <<<"$pick"
        x=$(cell_x "$col") y=$(cell_y "$row")
        px=$x py=$y
        [ "$row" -eq 0 ] && py=$((py + 30))
        [ "$row" -eq 8 ] && py=$((py - 45))
        px=$((px + ((digit - 1) % 3 - 1) * 30)) py=$((py + ((digit - 1) / 3 - 1) * 30))
        wl_click "$x" "$y"
        wl_click "$px" "$py"
        expected+="open $col,$row at $x,$y"$'\n'"write $digit to $col,$row at $px,$py"$'\n'
        board="${board:0:$((9 * row + col))}$digit${board:$((9 * row + col + 1))}"
    done
    wl_click "$(cell_x 0)" "$(cell_y 0)"
    wl_click $((GAME_X + 10)) $((GAME_Y + 10))
    expected+="filled cell 0,0 at $(cell_x 0),$(cell_y 0)"$'\n'"off the board at $((GAME_X + 10)),$((GAME_Y + 10))"$'\n'
    local logged=""
    for _ in $(seq 40); do
        logged=$(cat "$WL_WORK/clicks.log" 2>/dev/null || true)
        [ "$logged"$'\n' = "$expected" ] && break
        sleep 0.05
    done
    if [ "$logged"$'\n' != "$expected" ]; then
        echo "expected:" >&2; printf '%s' "$expected" >&2
        echo "logged:" >&2; printf '%s\n' "$logged" >&2
        fail "$how: the clicks did not land where they were aimed"
    fi
    [ "$(cat "$WL_WORK/board.txt")" = "$board" ] || fail "$how: the game's board is not the puzzle with the digits written"
    echo "ok $how: $((${#PICKS[@]} * 2 + 2)) clicks logged on their cells and digits"
}

# how  platform  placement
GAMES=(
    "wayland   wayland --fullscreen"
    "xwayland  xcb"
)
for game in "${GAMES[@]}"; do
    read -r how platform placement <<<"$game"
    wl_spawn QT_QPA_PLATFORM="$platform" "$GAME" ${placement:+"$placement"} --at "$GAME_X,$GAME_Y" \
        --puzzle "$BOARD" --log "$WL_WORK/clicks.log" --board "$WL_WORK/board.txt"
    game_pid=$WL_SPAWNED
    wait_for_game "$how"
    play "$how"
    stop "$game_pid"
done

# Everything the session started carries its runtime folder in its
# environment: none of it may outlive stop_wayland.
session_processes() {
    local environ pid
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        grep -qzx "XDG_RUNTIME_DIR=$WL_WORK/run" "$environ" 2>/dev/null || continue
        case "$(ps -o stat= -p "$pid" 2>/dev/null)" in Z* | "") continue ;; esac
        echo "$pid $(ps -o comm= -p "$pid")"
    done
}
running=$(session_processes | wc -l)
[ "$running" -ge "${#WL_PIDS[@]}" ] || fail "only $running processes are seen to run in the session"
stop_wayland
strays=$(session_processes)
[ -z "$strays" ] || fail "still running after stop_wayland: ${strays//$'\n'/, }"
echo "ok stopped: the $running processes of the session are gone"

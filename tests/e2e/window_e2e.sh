#!/usr/bin/env bash
# The real window under Xvfb, driven as a user drives it: type a board into
# "Карта чисел", press "Сделать ход", and read the grid's colours off a
# screenshot: lime where a cell is empty, not lime where it is filled.
set -euo pipefail
APP=$1
CLI=$2
. "${E2E_SESSION:-$(dirname "$0")/xvfb_session.sh}"  # or a session built on it

BOARD=530070000600195000098000060800060003400803001700020006060000280000419005000080079

start_xvfb
session_ready
"$APP" & started $!
wid=$(wait_for_window 'Девятик')
window_origin "$wid"

# "Карта чисел" (btn1 at 128,8 75x25), then the input box.
xdotool mousemove $((WX + 165)) $((WY + 20)) click 1
dialog=$(wait_for_window 'Судоку')
xdotool windowfocus --sync "$dialog"
xdotool type --delay 2 "$BOARD"
xdotool key Return
wait_for_window_gone 'Судоку'

# "Сделать ход" (btn3 at 128,71).
xdotool mousemove $((WX + 165)) $((WY + 83)) click 1
sleep 0.5

shot="$E2E_WORK/shot.png"
import -window root "$shot"
[ -n "${E2E_KEEP_SHOT:-}" ] && cp "$shot" "$E2E_KEEP_SHOT"

# The board after one move, from the command-line tool's answer.
final=$("$CLI" --json next "$BOARD" | sed -n 's/.*"final":"\([0-9]*\)".*/\1/p')
[ ${#final} -eq 81 ] || fail "no final board from the command-line tool"

# The whole grid frame in one read: pnlMap at 8,153; each cell's fill is
# sampled 3 pixels in from its top-left corner, clear of bevel and digit.
convert "$shot" -crop "198x198+$((WX + 8))+$((WY + 153))" +repage txt:- >"$E2E_WORK/grid.txt"
lime_at() {  # cell x y -> 0 when lime
    local px=$((21 * $1 + 5 + 3)) py=$((21 * $2 + 5 + 3))
    grep -q "^$px,$py: (0,255,0" "$E2E_WORK/grid.txt"
}
errors=0
for i in $(seq 0 80); do
    x=$((i % 9)) y=$((i / 9))
    if [ "${final:$i:1}" = 0 ]; then
        lime_at $x $y || { echo "cell ($x,$y) is empty but not lime" >&2; errors=$((errors + 1)); }
    else
        ! lime_at $x $y || { echo "cell ($x,$y) is filled but lime" >&2; errors=$((errors + 1)); }
    fi
done
[ "$errors" -eq 0 ] || fail "$errors cells coloured wrongly"
[ "$final" != "$BOARD" ] || fail "the move changed nothing"
echo "81 cells checked after one move"

# The window carries its icon for the panel and the window switcher, from
# the icon theme or built in, small and large.
icons=$(xprop -id "$wid" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr '\n' ' ')
for size in ${E2E_ICON_SIZES:-16 48}; do
    case "$icons" in *"Icon ($size x $size)"*) ;; *) fail "no $size px icon among the window's: '$icons'" ;; esac
done
echo "window icon: $icons"

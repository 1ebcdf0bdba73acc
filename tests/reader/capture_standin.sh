#!/usr/bin/env bash
# Regenerates tests/data/captures: the stand-in game on a private Xvfb in
# several looks, a few digits written into it through its picker as a player
# would, and the screen copied the way "Координаты" copies it, a 477 x 477
# area from the board's top-left corner (and a few taken 3-6 px off). Run by
# hand after a build; make test only reads the files it leaves.
#
#   tests/reader/capture_standin.sh BUILD/tests/e2e/standin_game [OUT_DIR]
set -euo pipefail
GAME=$1
OUT=${2:-$(cd "$(dirname "$0")/../data/captures" && pwd)}
. "$(dirname "$0")/../e2e/xvfb_session.sh"

PUZZLE=530070000600195000098000060800060003400803001700020006060000280000419005000080079
SOLUTION=534678912672195348198342567859761423426853791713924856961537284287419635345286179
GAME_X=200 GAME_Y=120                              # the stand-in's window
BOARD_X=$((GAME_X + 40)) BOARD_Y=$((GAME_Y + 40))  # its board's top-left corner on the screen

# write X Y: the solution's digit into cell (X, Y) through the game's picker.
write() {
    local x=$1 y=$2 d=${SOLUTION:$((9 * $2 + $1)):1}
    local cx=$((BOARD_X + 53 * x + 26)) cy=$((BOARD_Y + 53 * y + 26))
    local py=$cy
    [ "$y" -eq 0 ] && py=$((py + 30))
    [ "$y" -eq 8 ] && py=$((py - 45))
    xdotool mousemove "$cx" "$cy" click 1
    sleep 0.15
    xdotool mousemove $((cx + ((d - 1) % 3 - 1) * 30)) $((py + ((d - 1) / 3 - 1) * 30)) click 1
    sleep 0.15
}

# capture NAME DX DY: the board's corner at (DX, DY) in the capture.
capture() {
    local file="standin-$1.png"
    xdotool mousemove 0 0   # the pointer is not part of the picture; keep it off the board anyway
    sleep 0.3
    import -window root -crop "477x477+$((BOARD_X - $2))+$((BOARD_Y - $3))" +repage "$OUT/$file"
    printf '%s\t%s\t%s,%s\n' "$file" "$(cat "$E2E_WORK/game.txt")" "$2" "$3" >>"$OUT/index.tsv"
}

# variant NAME [game options...]: starts the game, writes the same six
# digits, and leaves it running for captures.
variant() {
    local name=$1
    shift
    rm -f "$E2E_WORK/game.txt"
    "$GAME" --at "$GAME_X,$GAME_Y" --puzzle "$PUZZLE" --log "$E2E_WORK/clicks.log" --board "$E2E_WORK/game.txt" "$@" &
    GAME_PID=$!
    started "$GAME_PID"
    wait_for_window 'Stand-in game' >/dev/null
    sleep 0.5
    for cell in "2 0" "7 1" "0 2" "4 4" "6 7" "0 8"; do write $cell; done
}

end_variant() {
    kill "$GAME_PID"
    wait "$GAME_PID" 2>/dev/null || true
    wait_for_window_gone 'Stand-in game'
}

start_xvfb
mkdir -p "$OUT"
rm -f "$OUT"/standin-*.png
printf '# file\tthe 81 cells\tthe board corner in the capture, dx,dy\n' >"$OUT/index.tsv"

variant plain
capture plain 0 0
capture plain-off-right-up 4 -3
capture plain-off-left-down -5 6
end_variant

variant blue-ink --ink-entered '#1a5fb4'
capture blue-ink 0 0
capture blue-ink-off -6 -4
end_variant

variant pencil --pencil --ink-entered '#c0392b'
capture pencil 0 0
capture pencil-off 3 5
end_variant

variant dark --dark --ink-entered '#6cb4ff'
capture dark 0 0
capture dark-off 6 -6
end_variant

variant selected --pencil --select 4,3 --ink-entered '#2e7d32'
capture selected 0 0
end_variant

variant dark-selected --dark --pencil --select 2,6 --ink-entered '#ffc857'
capture dark-selected -3 3
end_variant

echo "$(grep -vc '^#' "$OUT/index.tsv") captures in $OUT"

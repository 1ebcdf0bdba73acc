#!/usr/bin/env bash
# Level-3 moves typed into the games that take a typed digit (Solo, KSudoku)
# on keyboards whose digit keys are not a US keyboard's: French AZERTY, its
# digits on the Shift level of the number row, and German QWERTZ, its number
# row of four levels. For each layout and game: the board read from under
# the pointer, level 3 chosen, Space pressed ten times in the window; the
# game's own state must then hold exactly ten more digits, each the
# solution's. The X server's layout is put back as it was on exit.
#   games_layout_test.sh DEVYATIK
set -euo pipefail
APP=$1
. "$(dirname "$0")/game_session.sh"

for program in ksudoku sgt-solo openbox setxkbmap xmodmap; do
    command -v "$program" >/dev/null || { echo "SKIP: $program is not installed"; exit 77; }
done

PUZZLE=004080503000000060000630400100000875500000034000090600000750000000300041709060300
MOVES=10
# layout  what its key for 1 (keycode 10) gives unshifted
LAYOUTS=("fr ampersand" "de 1")
# game  size  the cell the pointer rests on
GAMES=("solo 700x740 8,8" "ksudoku 800x600 0,0")

layout_now() { setxkbmap -query | awk '/^layout:/ {print $2}'; }

LAYOUT_BEFORE=""
restore_layout() {
    [ -n "$LAYOUT_BEFORE" ] && setxkbmap -layout "$LAYOUT_BEFORE" 2>/dev/null || true
    games_cleanup
}
trap restore_layout EXIT

# use_layout NAME UNSHIFTED: the server's keyboard laid out so, checked by
# what the digit 1's key of a US keyboard gives now
use_layout() {
    setxkbmap -layout "$1"
    local first
    first=$(xmodmap -pke | awk '$2 == 10 {print $4}')
    [ "$(layout_now)" = "$1" ] && [ "$first" = "$2" ] ||
        fail "setxkbmap $1: the layout is $(layout_now), its keycode 10 gives $first unshifted, not $2"
}

# one_move I: Space in the window; the move gives the game the keyboard for
# a moment and the window takes it back when done, its digit in the grid.
one_move() {
    local before
    active_is "$APP_WID" || fail "$label: before move $1 the window does not have the keyboard"
    before=$(grid_sum)
    xdotool key space
    within 10 moved_from "$before" ||
        fail "$label: move $1 showed no digit with the keyboard back; the keyboard is with" \
            "\"$(xdotool getactivewindow getwindowname 2>/dev/null || true)\" (Девятик: the program's box, the move did not land)"
}

start_desktop
LAYOUT_BEFORE=$(layout_now)
for layout in "${LAYOUTS[@]}"; do
    read -r name unshifted <<<"$layout"
    use_layout "$name" "$unshifted"
    for game in "${GAMES[@]}"; do
        read -r which size rest_on <<<"$game"
        start_game "$which" "$PUZZLE" "$size"
        game_on_the_right
        label="$which on the $name layout"
        app_at_level_3 "$rest_on"
        for i in $(seq "$MOVES"); do one_move "$i"; done
        check_added_digits "$(game_board)"
        stop "$APP_PID"
        stop_game
        echo "$label: $MOVES digits typed at level 3, each in the game"
    done
done
setxkbmap -layout "$LAYOUT_BEFORE"
[ "$(layout_now)" = "$LAYOUT_BEFORE" ] || fail "the layout is $(layout_now), not $LAYOUT_BEFORE again"

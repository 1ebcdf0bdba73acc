#!/usr/bin/env bash
# Moves at level 3 in the games people play (GNOME Sudoku, KSudoku, Solo) as a
# player makes them: the board read from under the pointer, level 3 chosen,
# then Space pressed ten times in the window, which must have the keyboard
# back after every move. The game's own state must then hold exactly ten
# more digits, each the solution's. Last, a move into a game that has stopped
# answering must not land, and the window must say so in a box.
#   games_moves_test.sh DEVYATIK
# GAMES_SHOT_DIR, when set, gets a screenshot of each game after its moves.
set -euo pipefail
APP=$1
. "$(dirname "$0")/game_session.sh"

for program in gnome-sudoku ksudoku sgt-solo openbox; do
    command -v "$program" >/dev/null || { echo "SKIP: $program is not installed"; exit 77; }
done

EASY=004080503000000060000630400100000875500000034000090600000750000000300041709060300
# A Very Hard puzzle at the point where the seven deductions stop: its moves
# come from pencil-mark techniques, and go into the game as any other.
HARD=320007050014652037675389142000000003200004000700000001530201060100065320462893715
MOVES=10
# game  its window's size  the cell the pointer rests on  puzzle
CASES=(
    "gnome-sudoku 640x585 4,4 EASY"
    "ksudoku 800x600 0,0 EASY"
    "solo 700x740 8,8 EASY"
    "gnome-sudoku 640x585 4,4 HARD"
)

active_is() { [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$1" ]; }

# grid_sum -> a checksum of the window's grid (pnlMap, at 8,153 of its client
# area, 198 pixels square)
grid_sum() {
    import -window "$APP_WID" -crop "$(layout_px 198)x$(layout_px 198)+$(layout_px 8)+$(layout_px 153)" rgb:- 2>/dev/null | md5sum
}

# moved_from SUM: the move is done: its digit shows in the window's grid,
# which no longer looks as it did, and the window has the keyboard back.
moved_from() { [ "$(grid_sum)" != "$1" ] && active_is "$APP_WID"; }

# one_move: Space in the window; the move gives the game the keyboard for a
# moment and the window takes it back when done.
one_move() {
    local i=$1 before
    active_is "$APP_WID" || fail "$label: before move $i the window does not have the keyboard"
    before=$(grid_sum)
    xdotool key space
    within 10 moved_from "$before" || {
        import -window root "$PWD/games_moves_failure-$GAME.png"
        if active_is "$APP_WID"; then
            fail "$label: move $i showed no digit in the window's grid in 10 s (the screen: $PWD/games_moves_failure-$GAME.png)"
        fi
        fail "$label: after move $i the keyboard stayed with $(xdotool getactivewindow) (the screen: $PWD/games_moves_failure-$GAME.png)"
    }
}

# check_board HELD: MOVES cells more than the puzzle, each the solution's digit.
check_board() {
    local held=$1 solved i added=0
    solved=$(solution "$PUZZLE")
    for i in $(seq 0 80); do
        [ "${held:$i:1}" = "${PUZZLE:$i:1}" ] && continue
        [ "${PUZZLE:$i:1}" = 0 ] || fail "$label: the given at cell $i changed: $held"
        [ "${held:$i:1}" = "${solved:$i:1}" ] || fail "$label: cell $i holds ${held:$i:1}, not ${solved:$i:1}: $held"
        added=$((added + 1))
    done
    [ "$added" = "$MOVES" ] || fail "$label: $added digits went in, not $MOVES: $held"
}

# a_stopped_game: the game stopped (SIGSTOP) takes no move; a box says so.
a_stopped_game() {
    kill -STOP -- "-$GAME_GROUP"
    xdotool windowactivate --sync "$APP_WID"
    xdotool key space
    local box=""
    for _ in $(seq 100); do
        box=$(xdotool search --onlyvisible --name '^Девятик$' 2>/dev/null | grep -v "^$APP_WID\$" | head -n 1 || true)
        [ -n "$box" ] && break
        sleep 0.1
    done
    kill -CONT -- "-$GAME_GROUP"
    [ -n "$box" ] || fail "$label: a move into a stopped game raised no box"
    xdotool windowactivate --sync "$box" key Return
}

start_desktop
for case in "${CASES[@]}"; do
    read -r game size rest_on which <<<"$case"
    PUZZLE=${!which}
    start_game "$game" "$PUZZLE" "$size"
    game_on_the_right
    label="$game ${GAME_W}x$GAME_H ($which)"
    start_app 20 20
    read_with_window "$APP_WID" "$rest_on"
    xdotool windowactivate --sync "$APP_WID"
    choose_level 3
    xdotool key shift+Tab  # from the level list to "Сделать ход"

    started_at=$(date +%s%N)
    for i in $(seq "$MOVES"); do one_move "$i"; done
    elapsed_ms=$((($(date +%s%N) - started_at) / 1000000))
    [ -n "${GAMES_SHOT_DIR:-}" ] && import -window root "$GAMES_SHOT_DIR/moves-$game.png"

    check_board "$(game_board)"
    # Solo is still open after its board was copied: stopped, it takes the
    # next move no more. (Let go again, it handles the click and key late.)
    [ "$game" = solo ] && a_stopped_game
    stop "$APP_PID"
    stop_game
    echo "$label: $MOVES moves at level 3 in the game, each right, $((elapsed_ms / MOVES)) ms a move with the test's pauses"
done

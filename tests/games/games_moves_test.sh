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
    app_at_level_3 "$rest_on"

    started_at=$(date +%s%N)
    for i in $(seq "$MOVES"); do one_move "$i"; done
    elapsed_ms=$((($(date +%s%N) - started_at) / 1000000))
    [ -n "${GAMES_SHOT_DIR:-}" ] && import -window root "$GAMES_SHOT_DIR/moves-$game.png"

    check_added_digits "$(game_board)"
    # Solo is still open after its board was copied: stopped, it takes the
    # next move no more. (Let go again, it handles the click and key late.)
    [ "$game" = solo ] && a_stopped_game
    stop "$APP_PID"
    stop_game
    echo "$label: $MOVES moves at level 3 in the game, each right, $((elapsed_ms / MOVES)) ms a move with the test's pauses"
done

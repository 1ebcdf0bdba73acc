#!/usr/bin/env bash
# Reading the board off the screen, end to end on a real X server, as a
# player does it: the pointer on the game's reference point, "Координаты"
# pressed from the keyboard, then "Карта чисел", whose box must already hold
# the game's 81 digits, and Enter; then level 3 and a series of moves, every
# click on its cell and digit. Later, with digits written in the game in
# their own ink and the pencil marks thinned out around them, the board is
# read a second time and play goes on from it. Then all of it again in the
# game's dark look.
#
# What the box held is judged by the grid after Enter: it must be, pixel for
# pixel, the grid of a second copy of the program with the same board typed
# in by hand. E2E_SHOT_DIR, when set, gets screenshots of the open box and of
# the end of each look's run; E2E_KEEP_SHOT the program beside the game.
set -euo pipefail
APP=$1
CLI=$2
GAME=$3
MOVES=${E2E_MOVES:-10}
LATER_MOVES=3   # after the second reading: enough to see play go on from it
DARK_MOVES=3    # the dark look changes the reading, not the moves
. "$(dirname "$0")/xvfb_session.sh"

BOARD=530070000600195000098000060800060003400803001700020006060000280000419005000080079
GAME_X=760 GAME_Y=100
TYPED_X=20 TYPED_Y=300   # the hand-typed copy, clear of the program and the game

SCREEN_WIDTH=1280
E2E_SCREEN=${SCREEN_WIDTH}x1024 start_xvfb
"$GAME" --backdrop & started $!
wait_for_window Backdrop >/dev/null

"$APP" & typed_pid=$!
started "$typed_pid"
typed=$(wait_for_window 'Девятик' "$typed_pid")
xdotool windowmove --sync "$typed" "$TYPED_X" "$TYPED_Y"

type_board() { WX=$TYPED_X WY=$TYPED_Y load_board "$1"; }

# same_preview: the preview must show the corner of the board just captured.
same_preview() {
    local shot="$E2E_WORK/screen.png"
    for _ in $(seq 20); do
        import -window root "$shot"
        compare -metric AE "${shot}[105x105+$((WX + 8))+$((WY + 8))]" \
            "${shot}[105x105+$((REF_X - GAME_PITCH))+$REF_Y]" null: >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "$1: the preview does not show the board's corner after \"Координаты\""
}

# same_grids WHAT: the program's grid must come to look like the typed copy's.
same_grids() {
    local shot="$E2E_WORK/screen.png" read="$E2E_WORK/read.png" want="$E2E_WORK/typed.png"
    local program typed
    program=$(grid_region)
    typed=$(WX=$TYPED_X WY=$TYPED_Y grid_region)
    for _ in $(seq 20); do
        import -window root "$shot"
        compare -metric AE "${shot}[$program]" "${shot}[$typed]" null: >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    convert "${shot}[$program]" +repage "$read"
    convert "${shot}[$typed]" +repage "$want"
    local failure_shot="$PWD/read_board_e2e_failure.png"
    cp "$shot" "$failure_shot"
    fail "$1: the grid differs from the typed copy's (on the left in $failure_shot) in cells $(cells_apart "$read" "$want")"
}

# flow NAME MOVES LOOK...: the game in that look and a fresh program beside it.
flow() {
    local name=$1 moves=$2 app later
    shift 2
    start_game "$GAME" "$BOARD" --pencil "$@"
    type_board "$BOARD"
    "$APP" & app=$!
    started "$app"
    wid=$(wait_for_window 'Девятик' "$app")
    window_origin "$wid"

    xdotool mousemove "$REF_X" "$REF_Y"
    xdotool windowfocus --sync "$wid"
    xdotool key Tab space                # the fresh window's focus is on btn1: on to btn2
    same_preview "$name"
    click_button btn1
    take_box "$name-first"
    same_grids "$name: the board read from the game"

    xdotool windowfocus --sync "$wid"
    choose_level 3
    xdotool key shift+Tab                # from the level list to "Сделать ход"
    play_moves "$wid" "$moves"
    check_moves "$CLI" "$BOARD" "$moves"

    # The second reading: the written digits in the game's other ink.
    later=$(cat "$GAME_BOARD")
    type_board "$later"
    : >"$GAME_LOG"
    xdotool mousemove "$REF_X" "$REF_Y"
    xdotool windowfocus --sync "$wid"
    xdotool key shift+Tab space          # "Координаты"
    same_preview "$name, read again"
    xdotool key shift+Tab space          # "Карта чисел"
    take_box "$name-again"
    same_grids "$name: the board read again after $moves moves"
    xdotool windowfocus --sync "$wid"
    xdotool key Tab Tab                  # on to "Сделать ход"
    play_moves "$wid" "$LATER_MOVES"
    check_moves "$CLI" "$later" "$LATER_MOVES"
    [ -n "${E2E_SHOT_DIR:-}" ] && import -window root "$E2E_SHOT_DIR/$name-end.png"
    [ -n "${keep:-}" ] && keep_shot "$keep"

    stop "$app"
    stop "$GAME_PID"
    wait_for_window_gone 'Stand-in game'
    echo "$name: the board read, $moves moves played, read again, $LATER_MOVES more played"
}

# keep_shot PNG: the program beside the game, without the typed copy.
keep_shot() {
    local left=$((WX - 16)) top=$((GAME_Y - 16)) window_bottom game_bottom
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    window_bottom=$((WY + HEIGHT)) game_bottom=$((GAME_Y + 2 * GAME_MARGIN + 9 * GAME_PITCH))
    local bottom=$(( (window_bottom > game_bottom ? window_bottom : game_bottom) + 16 ))
    import -window root "$E2E_WORK/keep.png"
    convert "$E2E_WORK/keep.png" -crop "$((SCREEN_WIDTH - left))x$((bottom - top))+$left+$top" +repage "$1"
}

keep=${E2E_KEEP_SHOT:-} flow light "$MOVES" --ink-entered '#1a5fc8'
flow dark "$DARK_MOVES" --dark --ink-entered '#8ab4f8'

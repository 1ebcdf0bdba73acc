#!/usr/bin/env bash
# Boards read off screenshots of the real games: GNOME Sudoku, KSudoku and
# Solo, each at a window near the size it opens at and at larger ones, on
# two puzzles, with digits entered as a player enters them; and GNOME Sudoku
# drawn at scale 2 (GDK_SCALE=2: 128-pixel cells at 1480x1372) on a screen
# large enough for it. For each screenshot
#   devyatik-cli --json read IMAGE            (the largest board)
#   devyatik-cli --json read --at X,Y IMAGE   (X,Y a cell's centre)
# must give the board the game holds: the puzzle it was started on and the
# entered digits as the game's own state has them.
#   games_read_test.sh DEVYATIK_CLI
set -euo pipefail
CLI=$1
. "$(dirname "$0")/game_session.sh"

for program in gnome-sudoku ksudoku sgt-solo openbox; do
    command -v "$program" >/dev/null || { echo "SKIP: $program is not installed"; exit 77; }
done

# Two puzzles from the benchmark's sets.
EASY=009328010000000900120590800003000000200006009090000003030000405640000320081000006
SIMPLE=004080503000000060000630400100000875500000034000090600000750000000300041709060300
# Bevelled tiles whose rims once hid given digits at 40 and 48 px.
INTERMEDIATE=000007580000001000090080020000000070006079000000605001700050892002090700010003000
EXPERT=000908000007050000009030500000002930020501700000700002000004017800070390041000250

# [VARIABLE=value for the game]  game  its window's size  puzzle
# cells entered (row,column)  cell the point is on
CASES=(
    "gnome-sudoku 740x686 EASY 0,0 4,4 8,7 2,6"
    "gnome-sudoku 640x585 SIMPLE 1,0 6,7 4,3"
    "ksudoku 499x275 SIMPLE 0,0 2,2 7,5"
    "ksudoku 560x450 EASY 1,1 5,7 0,8"
    "ksudoku 640x520 EXPERT 0,0 8,8 0,3"
    "ksudoku 800x600 INTERMEDIATE 1,1 6,1 2,4"
    "solo 481x508 EASY 3,3 8,0 6,2"
    "solo 700x740 SIMPLE 0,1 4,4 8,8"
    "GDK_SCALE=2 gnome-sudoku 1480x1372 SIMPLE 0,0 8,8 4,5 0,1"
)

E2E_SCREEN=2560x1600 start_desktop
SHOTS=()
for case in "${CASES[@]}"; do
    setting=""
    [[ $case == *=* ]] && read -r setting case <<<"$case"
    read -r game size name rest <<<"$case"
    puzzle=${!name}
    read -ra cells <<<"$rest"
    point=${cells[-1]}
    unset 'cells[-1]'
    [ -n "$setting" ] && export "${setting?}"
    start_game "$game" "$puzzle" "$size"
    [ -n "$setting" ] && unset "${setting%%=*}"
    enter_cells "$puzzle" "${cells[@]}"
    expected=$ENTERED
    xdotool mousemove 0 0
    wait_drawn
    label="$game${setting:+ ($setting)} ${GAME_W}x$GAME_H, puzzle $name"
    png="$E2E_WORK/shot-${#SHOTS[@]}.png"
    shoot "$png"
    at=$(cell_centre "${point%,*}" "${point#*,}")
    held=$(game_board)
    [ "$held" = "$expected" ] || fail "$label: the game holds $held, not the $expected that was entered"
    stop_game
    SHOTS+=("$png|$expected|$label|${at% *},${at#* }")
    echo "$label: ${#cells[@]} digits entered, the game holds them"
done

# wrong_cells WANT GOT -> the cells that differ, as row,column:want/got
wrong_cells() {
    local i out=""
    for i in $(seq 0 80); do
        [ "${1:$i:1}" = "${2:$i:1}" ] || out+=" $((i / 9 + 1)),$((i % 9 + 1)):${1:$i:1}/${2:$i:1}"
    done
    echo "${out# }"
}

failures=0
for shot in "${SHOTS[@]}"; do
    IFS='|' read -r png expected label at <<<"$shot"
    for how in "" "--at $at"; do
        # shellcheck disable=SC2086  # $how is an option and its value or nothing
        json=$("$CLI" --json read $how "$png" 2>/dev/null || true)
        board=$(jq -r '.board // empty' <<<"$json" 2>/dev/null || true)
        what="read${how:+ $how}"
        if [ -z "$board" ]; then
            echo "FAIL: $label, $what: no board: $json" >&2
            failures=$((failures + 1))
        elif [ "$board" != "$expected" ]; then
            echo "FAIL: $label, $what: cells wrong (row,column:game/read): $(wrong_cells "$expected" "$board")" >&2
            failures=$((failures + 1))
        else
            echo "ok: $label, $what"
        fi
        if [ -n "${GAMES_KEEP_SHOTS:-}" ]; then mkdir -p "$GAMES_KEEP_SHOTS" && cp "$png" "$GAMES_KEEP_SHOTS/"; fi
    done
done
[ "$failures" -eq 0 ] || fail "$failures of $((2 * ${#SHOTS[@]})) readings wrong"
echo "all $((2 * ${#SHOTS[@]})) readings right"

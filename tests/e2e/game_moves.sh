# Sourced by the end-to-end tests, on any desktop: what the stand-in game
# must have logged for the program's moves. Needs fail, E2E_WORK (a folder
# to write in), GAME_X, GAME_Y, GAME_MARGIN, GAME_PITCH, GAME_LOG and
# GAME_BOARD (the game's click log and board file). GAME_CLICK_SLACK (0
# unless set) lets each click lie that many pixels off its point, for a game
# that shows its board a pixel off its own geometry (the stand-in at 200 %).

# The lines of a file that may not exist yet (the game writes its log at its first click).
lines_in() { if [ -f "$1" ]; then wc -l <"$1"; else echo 0; fi; }

# same_clicks EXPECTED LOGGED SLACK: the same lines, but for the place
# after "at" of each click, which may differ by up to SLACK pixels.
same_clicks() {
    awk -v slack="$3" '
        NR == FNR { expected[FNR] = $0; n = FNR; next }
        { logged[FNR] = $0; m = FNR }
        END {
            if (n != m) exit 1
            for (i = 1; i <= n; i++) {
                split(expected[i], e, " "); split(logged[i], l, " ")
                if (length(e) != length(l)) exit 1
                for (j = 1; j <= length(e); j++) {
                    if (e[j] == l[j]) continue
                    if (j < 2 || e[j - 1] != "at" || e[j] !~ /^[0-9]+,[0-9]+$/ || l[j] !~ /^[0-9]+,[0-9]+$/) exit 1
                    split(e[j], ep, ","); split(l[j], lp, ",")
                    dx = ep[1] - lp[1]; dy = ep[2] - lp[2]
                    if (dx > slack || -dx > slack || dy > slack || -dy > slack) exit 1
                }
            }
        }' <(printf '%s' "$1") <(printf '%s\n' "$2")
}

# check_moves CLI BOARD N [typed]: the game's click log and board must be
# what the command-line tool's first N moves for BOARD make of the game:
# each cell's click at its centre, then each digit's click in the picker
# around it; with "typed" (a game started with --typed), the digit typed.
check_moves() {
    local cli=$1 board=$2 n=$3 typed=${4:-} x y d cx cy px py i
    "$cli" --json solve "$board" |
        grep -o '"x":[0-9],"y":[0-9],"digit":[0-9]' | sed -n "1,${n}p" |
        sed 's/"x":\(.\),"y":\(.\),"digit":\(.\)/\1 \2 \3/' >"$E2E_WORK/moves.txt"
    [ "$(wc -l <"$E2E_WORK/moves.txt")" -eq "$n" ] || fail "the command-line tool gave fewer than $n moves"
    local expected_log="" expected_board=$board
    while read -r x y d; do
        cx=$((GAME_X + GAME_MARGIN + GAME_PITCH * x + 26)) cy=$((GAME_Y + GAME_MARGIN + GAME_PITCH * y + 26))
        if [ -n "$typed" ]; then
            expected_log+="select $x,$y at $cx,$cy"$'\n'"type $d to $x,$y"$'\n'
        else
            px=$cx py=$cy
            [ "$y" -eq 0 ] && py=$((py + 30))
            [ "$y" -eq 8 ] && py=$((py - 45))
            px=$((px + ((d - 1) % 3 - 1) * 30)) py=$((py + ((d - 1) / 3 - 1) * 30))
            expected_log+="open $x,$y at $cx,$cy"$'\n'"write $d to $x,$y at $px,$py"$'\n'
        fi
        i=$((9 * y + x))
        expected_board="${expected_board:0:$i}$d${expected_board:$((i + 1))}"
    done <"$E2E_WORK/moves.txt"
    if ! same_clicks "$expected_log" "$(cat "$GAME_LOG")" "${GAME_CLICK_SLACK:-0}"; then
        echo "expected:" >&2; printf '%s' "$expected_log" >&2
        echo "logged:" >&2; cat "$GAME_LOG" >&2
        fail "the clicks did not land where the moves are"
    fi
    [ "$(cat "$GAME_BOARD")" = "$expected_board" ] || fail "the game's board is not the program's"
}

# Sourced by the tests against the Sudoku games Debian ships: GNOME Sudoku,
# KSudoku and Solo. Builds on ../e2e/xvfb_session.sh and adds
#   start_desktop                       Xvfb (1280x1024) with openbox
#   start_game GAME PUZZLE [WxH]         the game on PUZZLE (81 digits, 0 empty),
#                                        its window resized to WxH when given
#   game_on_the_right                    its window moved to the screen's right edge
#   start_app X Y                        a window of the program APP at X,Y
#   enter_digit ROW COLUMN DIGIT         a digit typed in as a player does
#   enter_cells PUZZLE ROW,COLUMN...     the solution's digit typed into each
#                                        (empty) cell; sets ENTERED, the board then
#   read_with_window WID ROW,COLUMN      the pointer on that cell, the program's
#                                        Координаты, Карта чисел and Enter from
#                                        its keyboard; sets AT, the pointer "X Y"
#   game_board                           the board as the game itself holds it
#   stop_game                            the game closed
#   cell_centre ROW COLUMN               "X Y" on the screen
#   solution PUZZLE                      the puzzle solved
# GAME is gnome-sudoku, ksudoku or solo. Each game runs with a home folder and
# a D-Bus session bus of its own, and everything started is stopped on exit.
# The board's place in the game's window (relative to its client area: left,
# top, pitch in hundredths of a pixel) was measured on screenshots of each game
# at the window sizes used here; other sizes are refused.

GAMES_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$GAMES_DIR/../e2e/xvfb_session.sh"
GAME_FILES=$GAMES_DIR/game_files.py
export PATH="$PATH:/usr/games"

GAME_GROUPS=()   # process groups: a game, its bus and what the bus started
games_cleanup() {
    local g
    for g in "${GAME_GROUPS[@]}"; do kill -- "-$g" 2>/dev/null || true; done
    e2e_cleanup
}
trap games_cleanup EXIT

start_desktop() {
    E2E_SCREEN=${E2E_SCREEN:-1280x1024} start_xvfb
    openbox --sm-disable >"$E2E_WORK/openbox.log" 2>&1 &
    started $!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    fail "openbox did not start"
}

solution() { "$GAME_FILES" solve "$1"; }

# The board's place: "GAME WxH" -> "left top pitch*100" in the client area.
board_place() {
    case "$1 $2" in
        "gnome-sudoku 740x686") echo "80 76 6422" ;;
        "gnome-sudoku 640x585") echo "80 76 5300" ;;
        "gnome-sudoku 1000x900") echo "103 76 8800" ;;
        "gnome-sudoku 1480x1372") echo "160 152 12844" ;;  # GDK_SCALE=2, its opening size
        "ksudoku 368x266") echo "146 73 1600" ;;
        "ksudoku 1000x800") echo "227 106 6800" ;;
        "ksudoku 640x520") echo "173 92 4000" ;;
        "ksudoku 800x600") echo "217 96 4800" ;;
        "ksudoku 560x450") echo "160 84 3400" ;;
        # The opening sizes where more fonts and desktop packages are installed.
        "ksudoku 499x275") echo "210 80 1589" ;;
        "solo 481x506") echo "23 48 4800" ;;
        "solo 481x508") echo "24 51 4800" ;;
        "solo 700x740") echo "38 69 6900" ;;
        *) fail "no measured board place for $1 at $2" ;;
    esac
}

# game_window -> sets GAME_X, GAME_Y, GAME_W, GAME_H: the client area on the
# screen (xwininfo: under openbox xdotool's geometry is off by the title bar)
game_window() {
    local info
    info=$(xwininfo -id "$GAME_WID")
    GAME_X=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    GAME_Y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    GAME_W=$(awk '/Width:/ {print $2}' <<<"$info")
    GAME_H=$(awk '/Height:/ {print $2}' <<<"$info")
}

cell_centre() {
    local left top pitch
    read -r left top pitch <<<"$(board_place "$GAME" "${GAME_W}x$GAME_H")"
    echo "$((GAME_X + left + (pitch * (2 * $2 + 1) + 100) / 200)) $((GAME_Y + top + (pitch * (2 * $1 + 1) + 100) / 200))"
}

# game_on_the_right: the game's window at the screen's right edge, clear of
# the program's windows on the left; GAME_X.. anew.
game_on_the_right() {
    xdotool windowmove --sync "$GAME_WID" $((1280 - GAME_W - 10)) 40
    sleep 0.3
    game_window
}

# client_origin WID -> sets WX, WY (under openbox the frame's title bar lies
# above the client area, which xwininfo gives)
client_origin() {
    local info
    info=$(xwininfo -id "$1")
    WX=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    WY=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
}

# start_app X Y -> sets APP_PID, APP_WID, WX, WY: a fresh window of the
# program APP there
start_app() {
    "$APP" &
    APP_PID=$!
    started "$APP_PID"
    APP_WID=$(wait_for_window 'Девятик' "$APP_PID")
    xdotool windowmove --sync "$APP_WID" "$1" "$2"
    sleep 0.3
    client_origin "$APP_WID"
}

# wait_drawn: until two pictures of the window a moment apart are the same.
# GNOME Sudoku's clock in its header bar (the top 8% of its window) ticks
# every second, and a picture of its window at scale 2 takes most of one:
# the header bar is left out.
wait_drawn() {
    local a="$E2E_WORK/drawn-a.png" b="$E2E_WORK/drawn-b.png" header=0
    [ "$GAME" = gnome-sudoku ] &&
        header=$(xwininfo -id "$GAME_WID" | awk '/Height:/ {print int($2 * 0.08)}')
    grab_window "$a" "$header" || true
    for _ in $(seq 40); do
        sleep 0.25
        grab_window "$b" "$header" || continue
        compare -metric AE "$a" "$b" null: >/dev/null 2>&1 && return 0
        mv "$b" "$a"
    done
    fail "$GAME's window keeps changing"
}

# grab_window PNG TOP: the game's window less its TOP rows
grab_window() {
    import -window "$GAME_WID" png:- 2>/dev/null | convert - -gravity north -chop "0x$2" +repage "$1"
}

# run_game HOME COMMAND...: in a process group, with its own home and bus
run_game() {
    local home=$1
    shift
    mkdir -p "$home"
    setsid env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        dbus-run-session -- "$@" >>"$E2E_WORK/$GAME.log" 2>&1 &
    GAME_GROUP=$!
    GAME_GROUPS+=("$GAME_GROUP")
}

# find_game_window CLASS -> sets GAME_WID (KSudoku leaves WM_NAME empty:
# windows are found by their class)
find_game_window() {
    GAME_WID=""
    for _ in $(seq 300); do
        GAME_WID=$(xdotool search --onlyvisible --classname "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -n "$GAME_WID" ] && return 0
        sleep 0.05
    done
    cat "$E2E_WORK/$GAME.log" >&2
    fail "$GAME's window did not appear"
}

start_game() {
    GAME=$1 GAME_PUZZLE=$2
    local size=${3:-} home="$E2E_WORK/home-$1-$RANDOM"
    GAME_HOME=$home
    case "$GAME" in
        gnome-sudoku)
            mkdir -p "$home/.local/share/gnome-sudoku"
            "$GAME_FILES" gnome-save "$GAME_PUZZLE" >"$home/.local/share/gnome-sudoku/savefile"
            run_game "$home" gnome-sudoku
            find_game_window gnome-sudoku ;;
        ksudoku)
            mkdir -p "$home"
            "$GAME_FILES" ksudoku-save "$GAME_PUZZLE" >"$home/puzzle.ksudoku"
            run_game "$home" ksudoku "$home/puzzle.ksudoku"
            find_game_window ksudoku ;;
        solo)
            run_game "$home" sgt-solo "$("$GAME_FILES" solo-id "$GAME_PUZZLE")"
            find_game_window sgt-solo ;;
        *) fail "unknown game $GAME" ;;
    esac
    wait_drawn
    if [ -n "$size" ]; then
        xdotool windowsize --sync "$GAME_WID" "${size%x*}" "${size#*x}"
        wait_drawn
    fi
    game_window
    board_place "$GAME" "${GAME_W}x$GAME_H" >/dev/null
}

# enter_digit ROW COLUMN DIGIT (rows and columns from 0): the pointer on the
# cell, a click where the game wants one, the digit typed.
enter_digit() {
    local at
    at=$(cell_centre "$1" "$2")
    case "$GAME" in
        gnome-sudoku | solo) xdotool mousemove ${at% *} ${at#* } click 1 ;;  # GNOME's picker takes the typed digit
        ksudoku) xdotool mousemove ${at% *} ${at#* } ;;  # a click would enter the side bar's digit
    esac
    sleep 0.2
    xdotool type "$3"
    sleep 0.2
}

# game_board -> the 81 digits the game holds now, from its own state: GNOME
# Sudoku's save file (written as it closes: so it is closed here), KSudoku's
# saved game (Save As), Solo's Game > Copy.
enter_cells() {
    local puzzle=$1 solved cell r c i
    shift
    solved=$(solution "$puzzle")
    ENTERED=$puzzle
    for cell in "$@"; do
        r=${cell%,*} c=${cell#*,}
        i=$((9 * r + c))
        [ "${puzzle:$i:1}" = 0 ] || fail "cell $cell of $puzzle is a given"
        enter_digit "$r" "$c" "${solved:$i:1}"
        ENTERED="${ENTERED:0:$i}${solved:$i:1}${ENTERED:$((i + 1))}"
    done
}

read_with_window() {
    AT=$(cell_centre "${2%,*}" "${2#*,}")
    xdotool mousemove ${AT% *} ${AT#* }
    sleep 0.3
    xdotool windowfocus --sync "$1"
    xdotool key Tab space          # a fresh window's focus is on "Карта чисел": on to "Координаты"
    sleep 0.5
    xdotool key shift+Tab space    # back to "Карта чисел"
    take_box "$GAME ${GAME_W}x$GAME_H"
}

game_board() {
    case "$GAME" in
        gnome-sudoku)
            xdotool windowactivate --sync "$GAME_WID" key alt+F4  # openbox: close
            wait_game_gone
            # It saves a game only once a digit has gone in; it takes the one
            # it started with away.
            if [ -f "$GAME_HOME/.local/share/gnome-sudoku/savefile" ]; then
                "$GAME_FILES" gnome-board "$GAME_HOME/.local/share/gnome-sudoku/savefile"
            else
                echo "$GAME_PUZZLE"
            fi ;;
        ksudoku)
            local saved="$GAME_HOME/saved-$RANDOM.ksudoku" dialog
            xdotool windowactivate --sync "$GAME_WID" key ctrl+s
            for _ in $(seq 100); do
                dialog=$(xdotool search --onlyvisible --name '^Save As' 2>/dev/null | head -n 1 || true)
                [ -n "$dialog" ] && break
                sleep 0.05
            done
            [ -n "$dialog" ] || fail "KSudoku's Save As did not open"
            xdotool windowfocus --sync "$dialog"
            xdotool type --delay 5 "$saved"
            xdotool key Return
            for _ in $(seq 100); do [ -s "$saved" ] && break; sleep 0.05; done
            [ -s "$saved" ] || fail "KSudoku did not save to $saved"
            "$GAME_FILES" ksudoku-board "$saved" ;;
        solo)
            xdotool windowactivate --sync "$GAME_WID" key F10 Up Up Up Return  # Game > Copy
            sleep 0.3
            "$GAME_FILES" solo-board "$("$GAME_FILES" clipboard)" ;;
    esac
}

wait_game_gone() {
    for _ in $(seq 200); do
        kill -0 "$GAME_GROUP" 2>/dev/null || return 0
        sleep 0.05
    done
    fail "$GAME did not close"
}

stop_game() {
    kill -- "-$GAME_GROUP" 2>/dev/null || true
    wait_game_gone
}

# shoot PNG: the whole screen
shoot() { import -window root "$1"; }

# Sourced by the tests against the Sudoku games Debian ships: GNOME Sudoku,
# KSudoku and Solo. Builds on ../e2e/xvfb_session.sh and adds
#   start_desktop                       Xvfb (1280x1024) with openbox and an
#                                        accessibility bus the games join
#   start_game GAME PUZZLE [WxH [X,Y]]   the game on PUZZLE (81 digits, 0 empty),
#                                        its window's client area given that size
#                                        (the one it opens at for "" or -) at X,Y
#                                        (40,40 unless given); finds its board
#   game_on_the_right                    its window moved to the screen's right edge
#   start_app X Y                        a window of the program APP at X,Y
#   enter_digit ROW COLUMN DIGIT         a digit typed in as a player does
#   enter_cells PUZZLE ROW,COLUMN...     the solution's digit typed into each
#                                        (empty) cell; sets ENTERED, the board then
#   read_with_window WID ROW,COLUMN      the pointer on that cell, the program's
#                                        Координаты, Карта чисел and Enter from
#                                        its keyboard; sets AT, the pointer "X Y"
#   app_at_level_3 ROW,COLUMN            a fresh window of APP that has read the
#                                        board from that cell, at level 3, its
#                                        keyboard on "Сделать ход"
#   active_is WID                        the window has the keyboard
#   grid_sum, moved_from SUM             a checksum of the window's grid; the
#                                        move done: the grid changed from SUM
#                                        and the window has the keyboard back
#   check_added_digits HELD              HELD is PUZZLE with MOVES more digits,
#                                        each the solution's
#   game_board                           the board as the game itself holds it
#   stop_game                            the game closed
#   cell_centre ROW COLUMN               "X Y" on the screen
#   solution PUZZLE                      the puzzle solved
# GAME is gnome-sudoku, ksudoku or solo. Each game runs with a home folder and
# a D-Bus session bus of its own, and everything started is stopped on exit.
# Where the game draws its board is asked of the game (board_place.py: its
# accessibility tree, its layout, its own grid lines) once its window has its
# size, so that any size, fonts or theme metrics give the right cells. Waits
# are for what they wait for (a window's size, a board that changed, a file,
# the clipboard), each bounded, failing with what did not come.

GAMES_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$GAMES_DIR/../e2e/xvfb_session.sh"
GAME_FILES=$GAMES_DIR/game_files.py
BOARD_PLACE=$GAMES_DIR/board_place.py
export PATH="$PATH:/usr/games"

GAME_GROUPS=()   # process groups: a game, its bus and what the bus started
games_cleanup() {
    local g
    for g in "${GAME_GROUPS[@]}"; do kill -- "-$g" 2>/dev/null || true; done
    e2e_cleanup
}
trap games_cleanup EXIT

# within SECONDS COMMAND...: true once COMMAND succeeds, polled every 50 ms;
# false if it has not in that time.
within() {
    local seconds=$1 end
    shift
    end=$(($(date +%s%N) + seconds * 1000000000))
    until "$@"; do
        [ "$(date +%s%N)" -lt "$end" ] || return 1
        sleep 0.05
    done
}

# root_names PROPERTY TEXT: true once the root window's PROPERTY holds TEXT
root_names() { xprop -root "$1" 2>/dev/null | grep -q "$2"; }

start_desktop() {
    E2E_SCREEN=${E2E_SCREEN:-1280x1024} start_xvfb
    openbox --sm-disable >"$E2E_WORK/openbox.log" 2>&1 &
    started $!
    within 5 root_names _NET_SUPPORTING_WM_CHECK 'window id' || fail "openbox did not start"
    start_accessibility_bus
}

# start_accessibility_bus: one accessibility bus for the whole desktop,
# named on the root window (AT_SPI_BUS), where GTK and Qt programs register
# their widgets for board_place.py to read. Left to themselves, a GTK game
# starts one on its own session bus, which goes when the game goes, and
# KSudoku (Qt) joins only one that is running already: alone it joins none.
start_accessibility_bus() {
    local home="$E2E_WORK/a11y"
    mkdir -p "$home"
    setsid env HOME="$home" XDG_RUNTIME_DIR="$home" dbus-run-session -- \
        /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >"$E2E_WORK/a11y.log" 2>&1 &
    GAME_GROUPS+=("$!")
    within 10 root_names AT_SPI_BUS unix: || {
        cat "$E2E_WORK/a11y.log" >&2
        fail "the accessibility bus (at-spi-bus-launcher) did not start"
    }
}

solution() { "$GAME_FILES" solve "$1"; }

# client_origin WID -> sets WX, WY (under openbox the frame's title bar lies
# above the client area, which xwininfo gives)
client_origin() {
    local info
    info=$(xwininfo -id "$1")
    WX=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    WY=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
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

# client_corner WID -> "X,Y", its client area's corner on the screen
client_corner() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x "," y}'; }

# window_at WID X Y: true once openbox has put the window there. A window of
# north-west gravity (GTK's) gets its frame's corner there, one of static
# gravity (Qt's) its client area's corner.
window_at() {
    local at l t
    at=$(client_corner "$1")
    read -r l _ t _ <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //; s/,//gp')"
    [ "$at" = "$2,$3" ] || [ "$((${at%,*} - ${l:-0})),$((${at#*,} - ${t:-0}))" = "$2,$3" ]
}

# move_window WID X Y WHAT: there, or a failure naming WHAT
move_window() {
    xdotool windowmove "$1" "$2" "$3"
    within 5 window_at "$1" "$2" "$3" ||
        fail "$4's window has its client area at $(client_corner "$1"), not moved to $2,$3 in 5 s"
}

# window_size WID -> "WxH", its client area's size
window_size() { xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'; }
window_sized() { [ "$(window_size "$1")" = "$2x$3" ]; }

# size_game WxH: the game's client area made that size
size_game() {
    local w=${1%x*} h=${1#*x}
    xdotool windowsize "$GAME_WID" "$w" "$h"
    within 5 window_sized "$GAME_WID" "$w" "$h" ||
        fail "$GAME's window is $(window_size "$GAME_WID"), not ${w}x$h, 5 s after it was resized (its smallest: $(xprop -id "$GAME_WID" WM_NORMAL_HINTS | sed -n 's/.*minimum size: //p'))"
}

# find_board -> sets BOARD_PITCH (hundredths of a pixel), BOARD_XS and
# BOARD_YS (the nine columns' and rows' centres in the client area), asked of
# the game as its window is now.
find_board() {
    local place
    place=$("$BOARD_PLACE" "$GAME" "$GAME_WID") || fail "$GAME ${GAME_W}x$GAME_H: its board was not found"
    read -ra place <<<"$place"
    [ "${#place[@]}" = 19 ] || fail "$GAME ${GAME_W}x$GAME_H: board_place.py gave ${place[*]}"
    BOARD_PITCH=${place[0]}
    BOARD_XS=("${place[@]:1:9}")
    BOARD_YS=("${place[@]:10:9}")
    BOARD_REGION=$(board_region)
}

# cell_centre ROW COLUMN (from 0) -> "X Y" on the screen
cell_centre() {
    echo "$((GAME_X + BOARD_XS[$2])) $((GAME_Y + BOARD_YS[$1]))"
}

# board_region -> the crop geometry of the board and half a cell round it, in
# the game's client area
board_region() {
    local pitch=$((BOARD_PITCH / 100)) x y
    x=$((BOARD_XS[0] - pitch)) y=$((BOARD_YS[0] - pitch))
    ((x < 0)) && x=0
    ((y < 0)) && y=0
    echo "$((BOARD_XS[8] + pitch - x))x$((BOARD_YS[8] + pitch - y))+$x+$y"
}

# board_sum -> a checksum of the board's pixels as the game shows it now
board_sum() { import -window "$GAME_WID" -crop "$BOARD_REGION" rgb:- 2>/dev/null | md5sum; }

board_changed() {
    local now
    now=$(board_sum) && [ "$now" != "$BOARD_SUM" ] && BOARD_SUM=$now
}

# wait_board_changed WHAT: until the board no longer looks as it did when
# BOARD_SUM was taken: the game has answered WHAT. BOARD_SUM is then anew.
wait_board_changed() {
    within 5 board_changed || fail "$GAME ${GAME_W}x$GAME_H: its board showed no change 5 s after $1"
}

# game_on_the_right: the game's window at the screen's right edge, clear of
# the program's windows on the left; GAME_X.. anew.
game_on_the_right() {
    move_window "$GAME_WID" $((1280 - GAME_W - 10)) 40 "$GAME"
    game_window
}

# start_app X Y -> sets APP_PID, APP_WID, WX, WY: a fresh window of the
# program APP there
start_app() {
    "$APP" &
    APP_PID=$!
    started "$APP_PID"
    APP_WID=$(wait_for_window 'Девятик' "$APP_PID")
    move_window "$APP_WID" "$1" "$2" "the program"
    client_origin "$APP_WID"
}

# wait_drawn: until two pictures of the window a moment apart are the same.
# GNOME Sudoku's clock in its header bar (the top 8% of its window) ticks
# every second, and a picture of its window at scale 2 takes most of one:
# the header bar is left out.
wait_drawn() {
    local size header=0 crop a b
    size=$(window_size "$GAME_WID")
    [ "$GAME" = gnome-sudoku ] && header=$((${size#*x} * 8 / 100))
    crop="${size%x*}x$((${size#*x} - header))+0+$header"
    a=$(window_sum "$crop") || a=unreadable
    for _ in $(seq 40); do
        sleep 0.25
        b=$(window_sum "$crop") || continue
        [ "$a" = "$b" ] && return 0
        a=$b
    done
    fail "$GAME's window keeps changing"
}

# window_sum CROP -> a checksum of that part of the game's window
window_sum() { import -window "$GAME_WID" -crop "$1" rgb:- 2>/dev/null | md5sum; }

# run_game HOME COMMAND...: in a process group, with its own home and bus.
# NO_AT_BRIDGE would keep a GTK game off the accessibility bus.
run_game() {
    local home=$1
    shift
    mkdir -p "$home"
    setsid env -u NO_AT_BRIDGE HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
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
    local size=${3:--} at=${4:-40,40} home="$E2E_WORK/home-$1-$RANDOM"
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
    # Sized and moved once it has drawn itself: before that a game may still
    # set a size of its own.
    wait_drawn
    move_window "$GAME_WID" "${at%,*}" "${at#*,}" "$GAME"
    [ "$size" = - ] || size_game "$size"
    wait_drawn
    [ "$size" = - ] || window_sized "$GAME_WID" "${size%x*}" "${size#*x}" ||
        fail "$GAME's window went from $size to $(window_size "$GAME_WID") as it drew itself anew"
    game_window
    find_board
}

# enter_digit ROW COLUMN DIGIT (rows and columns from 0): the pointer on the
# cell, a click where the game wants one, the digit typed. Each step waits
# for the board to answer it: GNOME Sudoku opens its picker (which takes the
# typed digit as well), Solo marks the cell selected, KSudoku tints the
# cell's row, column and block; then the digit shows.
enter_digit() {
    local at
    at=$(cell_centre "$1" "$2")
    BOARD_SUM=$(board_sum) || fail "no picture of $GAME's window"
    case "$GAME" in
        gnome-sudoku | solo) xdotool mousemove ${at% *} ${at#* } click 1 ;;
        ksudoku) xdotool mousemove ${at% *} ${at#* } ;;  # a click would enter the side bar's digit
    esac
    wait_board_changed "the pointer went to cell $1,$2"
    xdotool type "$3"
    wait_board_changed "$3 was typed into cell $1,$2"
}

# enter_cells PUZZLE ROW,COLUMN...: the pointer first off the board, so that
# the first cell's answer shows as a change.
enter_cells() {
    local puzzle=$1 solved cell r c i
    shift
    solved=$(solution "$puzzle")
    ENTERED=$puzzle
    xdotool mousemove 0 0
    wait_drawn
    for cell in "$@"; do
        r=${cell%,*} c=${cell#*,}
        i=$((9 * r + c))
        [ "${puzzle:$i:1}" = 0 ] || fail "cell $cell of $puzzle is a given"
        enter_digit "$r" "$c" "${solved:$i:1}"
        ENTERED="${ENTERED:0:$i}${solved:$i:1}${ENTERED:$((i + 1))}"
    done
}

# pointer_at X Y: true once the pointer is there
pointer_at() { [ "$(xdotool getmouselocation | sed -n 's/^x:\([0-9]*\) y:\([0-9]*\) .*/\1 \2/p')" = "$1 $2" ]; }

# preview_sum WID -> a checksum of the program's preview (Image1, at 8,8 of
# its client area, 105 pixels square)
preview_sum() {
    import -window "$1" -crop "$(layout_px 105)x$(layout_px 105)+$(layout_px 8)+$(layout_px 8)" rgb:- 2>/dev/null | md5sum
}
preview_changed() { [ "$(preview_sum "$1")" != "$2" ]; }

read_with_window() {
    local before
    AT=$(cell_centre "${2%,*}" "${2#*,}")
    xdotool mousemove ${AT% *} ${AT#* }
    within 5 pointer_at "${AT% *}" "${AT#* }" || fail "the pointer did not go to $AT"
    wait_drawn  # KSudoku tints what lies under the pointer
    client_origin "$1"
    before=$(preview_sum "$1")
    xdotool windowfocus --sync "$1"
    xdotool key Tab space          # a fresh window's focus is on "Карта чисел": on to "Координаты"
    within 5 preview_changed "$1" "$before" ||
        fail "$GAME ${GAME_W}x$GAME_H: \"Координаты\" with the pointer at ${AT/ /,} showed no capture in 5 s"
    xdotool key shift+Tab space    # back to "Карта чисел"
    take_box "$GAME ${GAME_W}x$GAME_H"
}

# solo_copied -> the board on the clipboard, once Solo's Game > Copy has put
# it there (its window owns the clipboard from then on)
solo_copied() {
    local text
    text=$("$GAME_FILES" clipboard 2>/dev/null) && "$GAME_FILES" solo-board "$text" 2>/dev/null
}

# game_board -> the 81 digits the game holds now, from its own state: GNOME
# Sudoku's save file (written as it closes: so it is closed here), KSudoku's
# saved game (Save As), Solo's Game > Copy.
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
            within 5 test -s "$saved" || fail "KSudoku did not save to $saved in 5 s"
            "$GAME_FILES" ksudoku-board "$saved" ;;
        solo)
            local board=""
            xdotool windowactivate --sync "$GAME_WID" key F10 Up Up Up Return  # Game > Copy
            for _ in $(seq 100); do
                board=$(solo_copied) && break
                sleep 0.05
            done
            [ -n "$board" ] || fail "Solo's Game > Copy put no board on the clipboard in 5 s"
            echo "$board" ;;
    esac
}

game_gone() { ! kill -0 "$GAME_GROUP" 2>/dev/null; }
wait_game_gone() { within 10 game_gone || fail "$GAME did not close in 10 s"; }

stop_game() {
    kill -- "-$GAME_GROUP" 2>/dev/null || true
    wait_game_gone
}

# shoot PNG: the whole screen
shoot() { import -window root "$1"; }

active_is() { [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$1" ]; }

# The window's grid: pnlMap, at 8,153 of its client area, 198 pixels square.
grid_crop() { echo "$(layout_px 198)x$(layout_px 198)+$(layout_px 8)+$(layout_px 153)"; }
grid_sum() { import -window "$APP_WID" -crop "$(grid_crop)" rgb:- 2>/dev/null | md5sum; }

# moved_from SUM: the move is done: its digit shows in the window's grid,
# which no longer looks as it did, and the window has the keyboard back.
moved_from() { [ "$(grid_sum)" != "$1" ] && active_is "$APP_WID"; }

app_at_level_3() {
    start_app 20 20
    read_with_window "$APP_WID" "$1"
    xdotool windowactivate --sync "$APP_WID"
    choose_level 3
    xdotool key shift+Tab  # from the level list to "Сделать ход"
}

# check_added_digits HELD: MOVES cells more than the puzzle, each the
# solution's digit; label names the case.
check_added_digits() {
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

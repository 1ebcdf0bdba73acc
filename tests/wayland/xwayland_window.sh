# Sourced by the Wayland tests that drive the program's window (an X11 one
# under Xwayland) beside a native Wayland game started with
# WAYLAND_DEBUG=client, its events in GAME_EVENTS. Needs wayland_session.sh.
#   x11 CMD [ARGS...]        an X11 client in the session, given 10 s
#   x11_windows TITLE        the X11 windows titled exactly so
#   window_place             WX, WY: the window WID's client area on the screen
#   click_in_window X Y      a click at that point of the client area
#   events_now               how many lines the game's event log holds
#   game_pointer FROM        the game's last pointer event after line FROM

# Xwayland has been seen to stop answering for good (in a loop of round
# trips with mutter), which would leave every X11 client waiting: the test
# stops then, from whatever subshell notices, and says why on the test's own
# standard error (fd 3), as the client's may be thrown away.
exec 3>&2
x11() {
    local status=0
    timeout 10 setpriv "${WL_CREDENTIALS[@]}" -- env -i "${WL_ENV[@]}" "$@" || status=$?
    if [ "$status" -eq 124 ]; then
        echo "FAIL: Xwayland did not answer $1 in 10 s" >&3
        kill -TERM $$
    fi
    return "$status"
}

x11_windows() { x11 xdotool search --name "^$1\$" 2>/dev/null || true; }

# Not from xdotool getwindowgeometry, which adds the window manager's frame
# offset once more.
window_place() {
    local info
    info=$(x11 xwininfo -id "$WID")
    WX=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
    WY=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
}

click_in_window() { wl_click $((WX + $1)) $((WY + $2)); }

events_now() { wc -l <"$GAME_EVENTS"; }

# game_pointer FROM -> "X,Y" of the game's last pointer event (enter or
# motion) after line FROM of its log, in its surface's pixels; "gone" when
# the pointer last left it; "" with none.
game_pointer() {
    tail -n +"$(($1 + 1))" "$GAME_EVENTS" |
        sed -n 's/.*wl_pointer@[0-9]*\.enter([0-9]*, wl_surface@[0-9]*, \([0-9.-]*\), \([0-9.-]*\)).*/\1,\2/p
                s/.*wl_pointer@[0-9]*\.motion([0-9]*, \([0-9.-]*\), \([0-9.-]*\)).*/\1,\2/p
                s/.*wl_pointer@[0-9]*\.leave(.*/gone/p' |
        tail -n 1 | sed 's/\.0*\(,\|$\)/\1/g'
}

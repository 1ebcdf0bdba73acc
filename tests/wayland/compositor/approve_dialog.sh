# Sourced after wayland_session.sh, once a client has called the portal's
# RemoteDesktop Start: answers the consent dialog that the portal's GNOME
# backend (43) then shows, as a person at the desk would: a click on it,
# then keys.
#
#   approve_dialog     switches "Allow remote interaction" on, then "Share"
#   refuse_dialog      "Cancel" (Escape)
#
# Each waits until the dialog is on the screen (DIALOG_WAIT_S seconds, 20)
# and, when WL_DIALOG_SHOT names a file, saves the screen there as the
# dialog is answered: switched on, before "Share". When the dialog does not
# do what it should, the last screen seen is kept in WL_FAILED_SHOT
# (./portal-dialog-failed.png) and the test fails.
#
# The dialog is seen by its two patches of GNOME's accent blue: the "Share"
# button, which is blue only while a monitor is chosen (the session's one
# monitor is chosen from the start), and the track of a switch that is on,
# below it on the right. A dialog that belongs to another program's window
# (Start's parent_window) is not given the keyboard when that window does
# not have it, so a click on the dialog's own title bar comes first. Inside,
# the focus starts on the monitor's row; Tab moves it to "Allow remote
# interaction", which Space switches.

DIALOG_WAIT_S=${DIALOG_WAIT_S:-20}
WL_FAILED_SHOT=${WL_FAILED_SHOT:-$PWD/portal-dialog-failed.png}

# Adwaita's accent (@accent_bg_color, GTK 4.8). 4 % leaves out the focus
# ring, the same blue at half strength.
DIALOG_BLUE='#3584e4'
DIALOG_BLUE_FUZZ=4%
# Sizes measured at 1280 x 800, scale 1: "Share" 73 x 34, a switch's track
# 43 x 26, 45 pixels left of the button's right edge and 200 below it.
DIALOG_BUTTON_W=(50 130) DIALOG_BUTTON_H=(24 44)
DIALOG_SWITCH_W=(30 60) DIALOG_SWITCH_H=(18 34)
DIALOG_SWITCH_RIGHT_OFF=80
# Left of "Share", the title bar's empty middle: the title ends 115 pixels
# left of the button.
DIALOG_TITLE_BAR_GAP=20

DIALOG_SCREEN="$WL_WORK/dialog.png"

# dialog_blue_boxes PNG -> "W H X Y" for each blue patch of 100 pixels or more
dialog_blue_boxes() {
    convert "$1" -fuzz "$DIALOG_BLUE_FUZZ" -fill black +opaque "$DIALOG_BLUE" -fill white -opaque "$DIALOG_BLUE" \
        -define connected-components:verbose=true -define connected-components:area-threshold=100 \
        -connected-components 4 null: |
        sed -n 's/^ *[0-9]*: \([0-9]*\)x\([0-9]*\)+\([0-9]*\)+\([0-9]*\) .*(255,255,255.*/\1 \2 \3 \4/p'
}

within() { [ "$1" -ge "$2" ] && [ "$1" -le "$3" ]; }

# dialog_look -> sets DIALOG_BUTTON ("W H X Y" of "Share", empty when there
# is none) and DIALOG_SWITCH_ON (1 when a switch below it is on), from a
# new screenshot in DIALOG_SCREEN.
dialog_look() {
    DIALOG_BUTTON="" DIALOG_SWITCH_ON=""
    wl_shot "$DIALOG_SCREEN" || fail "mutter_remote could not take a screenshot"
    local boxes w h x y
    boxes=$(dialog_blue_boxes "$DIALOG_SCREEN")
    while read -r w h x y; do
        [ -n "$w" ] || continue
        if [ -z "$DIALOG_BUTTON" ] && within "$w" "${DIALOG_BUTTON_W[@]}" && within "$h" "${DIALOG_BUTTON_H[@]}"; then
            DIALOG_BUTTON="$w $h $x $y"
        fi
    done <<<"$boxes"
    [ -n "$DIALOG_BUTTON" ] || return 0
    local bw bh bx by
    read -r bw bh bx by <<<"$DIALOG_BUTTON"
    while read -r w h x y; do
        [ -n "$w" ] || continue
        if within "$w" "${DIALOG_SWITCH_W[@]}" && within "$h" "${DIALOG_SWITCH_H[@]}" &&
            [ "$y" -gt $((by + bh)) ] && within $((bx + bw - x - w)) 0 "$DIALOG_SWITCH_RIGHT_OFF"; then
            DIALOG_SWITCH_ON=1
        fi
    done <<<"$boxes"
}

dialog_fail() {
    cp "$DIALOG_SCREEN" "$WL_FAILED_SHOT" 2>/dev/null && fail "$1 (the screen: $WL_FAILED_SHOT)"
    fail "$1"
}

# dialog_until TEST WHAT: takes screenshots until the function TEST holds.
dialog_until() {
    local end=$((SECONDS + DIALOG_WAIT_S))
    while :; do
        dialog_look
        "$1" && return 0
        [ "$SECONDS" -lt "$end" ] || dialog_fail "$2"
    done
}

# The same button in two screenshots running: the dialog is drawn and still.
dialog_steady() {
    [ -n "$DIALOG_BUTTON" ] && [ "$DIALOG_BUTTON" = "$DIALOG_BEFORE" ] && return 0
    DIALOG_BEFORE=$DIALOG_BUTTON
    return 1
}
dialog_switched_on() { [ -n "$DIALOG_SWITCH_ON" ]; }
dialog_gone() { [ -z "$DIALOG_BUTTON" ]; }

wait_for_dialog() {
    DIALOG_BEFORE=""
    dialog_until dialog_steady "the portal's dialog did not appear within $DIALOG_WAIT_S s"
}

# Gives the dialog the keyboard; needs DIALOG_BUTTON.
dialog_focus() {
    local bw bh bx by
    read -r bw bh bx by <<<"$DIALOG_BUTTON"
    wl_click $((bx - DIALOG_TITLE_BAR_GAP)) $((by + bh / 2))
}

dialog_keep_shot() {
    [ -n "${WL_DIALOG_SHOT:-}" ] || return 0
    cp "$DIALOG_SCREEN" "$WL_DIALOG_SHOT" || fail "cannot save the dialog's screenshot to $WL_DIALOG_SHOT"
}

approve_dialog() {
    wait_for_dialog
    [ -z "$DIALOG_SWITCH_ON" ] || dialog_fail "remote interaction was allowed before it was switched on"
    dialog_focus
    wl_key Tab space
    dialog_until dialog_switched_on "Tab, Space did not switch remote interaction on"
    dialog_keep_shot
    wl_key alt+s
    dialog_until dialog_gone "the dialog did not close on Alt+S (Share)"
}

refuse_dialog() {
    wait_for_dialog
    dialog_keep_shot
    dialog_focus
    wl_key Escape
    dialog_until dialog_gone "the dialog did not close on Escape (Cancel)"
}

# Sourced by the tests that run on KDE's compositor: a headless KWin (5.27)
# of their own on a private session bus, stopped with everything in it when
# the test exits. KWin draws virtual outputs side by side; PipeWire and
# WirePlumber carry its screen casts; the desktop portal answers with its
# KDE backend, which drives the pointer through KWin's fake input.
#
# The session's plumbing is wayland_session.sh's (sourced here): wl_run,
# wl_spawn, wl_install, wl_wait, stop_wayland, started, stop, fail, the
# session's user and folder (WL_USER, WL_WORK) and the cleanup on exit.
# start_wayland and the wl_shot family there are mutter's: not for KWin.
#
#   start_kwin                  starts it all and waits until each part answers;
#                               needs KWIN_OUTPUT_CHANGE, the path of the
#                               kwin_output_change library
#   kwin_available              whether KWin, its portal and the rest are
#                               installed; names what is not
#
#   KWIN_OUTPUTS=N              virtual outputs, left to right (1)
#   KWIN_SIZE=WxH               each output's size in pixels (1280x800)
#   KWIN_SCALE=S                every output's scale, 1.5 allowed (1)
#   WL_VERBOSE=1                each part's start-up time on standard error
#
# Xwayland always runs: DISPLAY and XAUTHORITY are in the session's
# environment. Once started: WL_KWIN, KWin's PID; WL_PORTAL_VERSION, the
# version of the portal's RemoteDesktop interface.

here_kwin=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here_kwin/wayland_session.sh"

KWIN_OUTPUTS=${KWIN_OUTPUTS:-1}
KWIN_SIZE=${KWIN_SIZE:-1280x800}
KWIN_SCALE=${KWIN_SCALE:-1}
KWIN_PORTAL_BACKEND=/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde

# The portal starts its document store, which mounts a FUSE file system in
# the runtime folder; when the store is stopped before it could unmount (the
# compositor died under it), the session's folder cannot be removed.
kwin_cleanup() {
    set +e
    stop_wayland
    local documents="$WL_WORK/run/doc"
    if mountpoint -q "$documents" 2>/dev/null; then
        fusermount3 -uz "$documents" 2>/dev/null || umount -l "$documents" 2>/dev/null
    fi
    wl_cleanup
}
trap kwin_cleanup EXIT

kwin_available() { wl_installed kwin_wayland "$KWIN_PORTAL_BACKEND"; }

start_kwin() {
    [ -f "${KWIN_OUTPUT_CHANGE:-}" ] || fail "KWIN_OUTPUT_CHANGE does not name the kwin_output_change library"
    kwin_available || fail "the KWin session cannot start"
    WL_T0=$(date +%s%N)
    wl_become_user
    # kwin_wayland carries file capabilities (cap_sys_resource) that a
    # sandbox's bounding set may lack, and then it cannot even be started;
    # cp leaves them behind. The copy keeps the name: KWin's own Qt platform
    # plugin loads only into a program called kwin_wayland.
    local kwin
    kwin=$(wl_install "$(command -v kwin_wayland)")
    KWIN_OUTPUT_CHANGE=$(wl_install "$KWIN_OUTPUT_CHANGE")
    local run="$WL_WORK/run"
    wl_run mkdir -m 700 "$run" "$WL_WORK/home" || fail "cannot make the session's folders"
    # A home of its own: no KDE settings and an empty permission store each time.
    # LANG=C.UTF-8: KWin's and the portal's texts in English.
    WL_ENV=(
        PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin
        HOME="$WL_WORK/home" USER="$WL_USER" LOGNAME="$WL_USER" LANG=C.UTF-8
        XDG_RUNTIME_DIR="$run" PIPEWIRE_RUNTIME_DIR="$run"
        DBUS_SESSION_BUS_ADDRESS="unix:path=$run/bus"
        WAYLAND_DISPLAY=wayland-0
        XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
        NO_AT_BRIDGE=1
    )

    wl_start_bus_and_pipewire

    # KWin runs its application once Wayland and Xwayland are up, with their
    # names in its environment: that tells when it is ready, and Xwayland's
    # name. KWin quits when the application ends (--exit-with-session), and
    # the application ends with KWin.
    local width=${KWIN_SIZE%x*} height=${KWIN_SIZE#*x}
    wl_spawn LD_PRELOAD="$KWIN_OUTPUT_CHANGE" "$kwin" --virtual --width "$width" --height "$height" \
        --scale "$KWIN_SCALE" --output-count "$KWIN_OUTPUTS" --socket wayland-0 --xwayland \
        --no-lockscreen --no-global-shortcuts --no-kactivities \
        --exit-with-session "sh -c 'env >$run/kwin.env.part && mv $run/kwin.env.part $run/kwin.env && exec tail --pid=\$PPID -f /dev/null'" \
        >"$WL_WORK/kwin.log" 2>&1
    WL_KWIN=$WL_SPAWNED
    wl_wait "KWin did not start (see $WL_WORK/kwin.log)" 400 test -s "$run/kwin.env"
    [ -S "$run/wayland-0" ] || fail "KWin has no Wayland socket"
    WL_ENV+=("$(grep '^DISPLAY=' "$run/kwin.env")" "$(grep '^XAUTHORITY=' "$run/kwin.env")")
    wl_log "KWin after $(wl_elapsed)"

    wl_start_portal "$KWIN_PORTAL_BACKEND" kde 300
}

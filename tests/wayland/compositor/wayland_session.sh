# Sourced by the Wayland tests: a headless GNOME desktop of their own, on a
# private session bus, stopped with everything in it when the test exits.
# mutter draws one virtual monitor and has a keyboard and a mouse of its own
# (mutter_remote hold); PipeWire and WirePlumber carry its screen casts; the
# desktop portal answers with its GNOME backend.
#
#   start_wayland               starts it all and waits until each part answers;
#                               needs MUTTER_REMOTE, the path of mutter_remote
#   wl_run CMD [ARGS...]        runs CMD in the session: as its user, with its
#                               environment (VAR=VALUE words before CMD add to it)
#   wl_spawn CMD [ARGS...]      the same in the background; sets WL_SPAWNED to
#                               its PID, stopped on exit. Call it from the test's
#                               own shell, not in $( ) or a pipe: what it starts
#                               ends with the shell that started it.
#   wl_shot FILE, wl_key KEY..., wl_move X Y, wl_click X Y
#                               mutter_remote's commands in the session
#   wl_wait_for_colour X Y R,G,B WHAT
#                               screenshots until that pixel has that colour
#   stop_wayland                stops the session now (done on exit anyway)
#   started PID, stop PID, fail MSG     as in tests/e2e/xvfb_session.sh
#
# mutter, PipeWire and the portal refuse to run as root or misbehave under
# it, so a test run as root runs the session as the system user devyatik-wl
# (WL_USER), made when missing. The session's programs can write only in
# WL_WORK; copy what they make from there.
#
#   WL_XWAYLAND=1               mutter also starts Xwayland: DISPLAY and
#                               XAUTHORITY in the session's environment
#   WL_SIZE=WxH                 the monitor (1280x800)
#   WL_MONITORS=N               that many such monitors (1), side by side
#                               from the first, the primary one. wl_shot
#                               shows the first only; wl_move and wl_click
#                               reach the others past its right edge
#   WL_VERBOSE=1                each part's start-up time on standard error
#
# Once started: WL_MUTTER, mutter's PID; WL_PORTAL_VERSION, the version of
# the portal's RemoteDesktop interface.

WL_USER=${WL_USER:-devyatik-wl}
WL_SIZE=${WL_SIZE:-1280x800}
WL_PIDS=()
# In /tmp, not TMPDIR: the session's user must reach it, and the sockets'
# paths must stay short.
WL_WORK=$(mktemp -d /tmp/devyatik-wl.XXXXXX)
WL_ENV=()
WL_CREDENTIALS=()  # setpriv's options that make a process the session's user

fail() { echo "FAIL: $*" >&2; exit 1; }

started() { WL_PIDS=("$1" "${WL_PIDS[@]}"); }

# Every process the session starts leads a (Unix) session of its own
# (setsid), which whatever it starts joins: the D-Bus services the bus
# starts, Xwayland, mutter's command. Ending that session ends them all.
wl_members() { ps -o pid=,stat= -s "$1" 2>/dev/null | awk '$2 !~ /^Z/ { print $1 }' || true; }

wl_end() {
    local members=()
    mapfile -t members < <(wl_members "$1")
    [ "${#members[@]}" -eq 0 ] || kill -TERM "${members[@]}" 2>/dev/null || true
    for _ in $(seq 60); do
        mapfile -t members < <(wl_members "$1")
        [ "${#members[@]}" -gt 0 ] || break
        sleep 0.05
    done
    [ "${#members[@]}" -eq 0 ] || kill -KILL "${members[@]}" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

stop() {
    wl_end "$1"
    local kept=() pid
    for pid in "${WL_PIDS[@]}"; do [ "$pid" = "$1" ] || kept+=("$pid"); done
    WL_PIDS=("${kept[@]}")
}

stop_wayland() {
    local pid
    for pid in "${WL_PIDS[@]}"; do wl_end "$pid"; done
    WL_PIDS=()
}

wl_cleanup() {
    set +e  # a test's errexit must not cut the cleanup short
    stop_wayland
    rm -rf "$WL_WORK"
}
trap wl_cleanup EXIT
trap 'exit 130' INT TERM
# A step that fails without a word of its own (errexit), also inside a
# function, is named; one that was stopped by a signal is not, which tells
# the two apart.
set -o errtrace
trap 'echo "FAIL: \"$BASH_COMMAND\" (line $LINENO) exited with status $?" >&2' ERR

# wl_install FILE -> the path of a copy the session's user can run: the
# build tree may lie where that user cannot reach (a clone under /root).
wl_install() {
    mkdir -p "$WL_WORK/bin"
    cp "$1" "$WL_WORK/bin/" || fail "cannot copy $1 into the session's folder"
    chmod a+rx "$WL_WORK/bin" "$WL_WORK/bin/$(basename "$1")"
    echo "$WL_WORK/bin/$(basename "$1")"
}

wl_run() { setpriv "${WL_CREDENTIALS[@]}" -- env -i "${WL_ENV[@]}" "$@"; }

# --pdeathsig: a test killed outright (a ctest time-out) takes its session
# along instead of leaving it running.
wl_spawn() {
    setsid setpriv --pdeathsig TERM "${WL_CREDENTIALS[@]}" -- env -i "${WL_ENV[@]}" "$@" &
    WL_SPAWNED=$!
    started "$WL_SPAWNED"
}

wl_log() { [ -z "${WL_VERBOSE:-}" ] || echo "wayland session: $*" >&2; }

# wl_wait WHAT TRIES TEST... -> runs TEST every 50 ms until it succeeds.
wl_wait() {
    local what=$1 tries=$2
    shift 2
    for _ in $(seq "$tries"); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    fail "$what"
}

wl_has_name() { wl_run busctl --user --no-pager status "$1" >/dev/null; }

wl_elapsed() { echo $(( ($(date +%s%N) - WL_T0) / 1000000 )) ms; }

wl_become_user() {
    if [ "$(id -u)" -ne 0 ]; then
        WL_USER=$(id -un)
        return
    fi
    if ! id -u "$WL_USER" >/dev/null 2>&1; then
        useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$WL_USER" ||
            fail "cannot make the user $WL_USER to run the session as"
    fi
    chown "$WL_USER:" "$WL_WORK"
    WL_CREDENTIALS=(--reuid="$WL_USER" --regid="$WL_USER" --init-groups)
}

# wayland_available -> whether the session's programs are installed; names
# those that are not. A test skips itself without them (exit 77).
wayland_available() { wl_installed mutter /usr/libexec/xdg-desktop-portal-gnome; }

# wl_installed PROGRAM... -> whether those and the programs every session
# needs are installed; names those that are not.
wl_installed() {
    local program missing=""
    for program in "$@" Xwayland pipewire wireplumber pw-cli /usr/libexec/xdg-desktop-portal \
        dbus-daemon busctl setpriv; do
        command -v "$program" >/dev/null || missing+=" $program"
    done
    [ -z "$missing" ] && return 0
    echo "not installed:$missing" >&2
    return 1
}

start_wayland() {
    [ -x "${MUTTER_REMOTE:-}" ] || fail "MUTTER_REMOTE does not name the mutter_remote program"
    wayland_available || fail "the Wayland session cannot start"
    MUTTER_REMOTE=$(wl_install "$MUTTER_REMOTE")
    WL_T0=$(date +%s%N)
    wl_become_user
    local run="$WL_WORK/run"
    wl_run mkdir -m 700 "$run" "$WL_WORK/home" || fail "cannot make the session's folders"
    # A home of its own: the portal's permission store starts empty each time.
    # GSettings in memory: mutter's and GTK's defaults, nothing kept.
    # LANG=C.UTF-8: the portal's dialog in English, as the tests expect it.
    WL_ENV=(
        PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin
        HOME="$WL_WORK/home" USER="$WL_USER" LOGNAME="$WL_USER" LANG=C.UTF-8
        XDG_RUNTIME_DIR="$run" PIPEWIRE_RUNTIME_DIR="$run"
        DBUS_SESSION_BUS_ADDRESS="unix:path=$run/bus"
        WAYLAND_DISPLAY=wayland-0
        XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland
        GSETTINGS_BACKEND=memory
        NO_AT_BRIDGE=1 GTK_A11Y=none
    )

    # PipeWire and WirePlumber need nothing of mutter's: they start beside it.
    wl_start_bus_and_pipewire

    # mutter runs its COMMAND once its displays are up, with their names in
    # its environment: that tells when it is ready, and Xwayland's name.
    # mutter quits when the command ends, and the command ends with mutter.
    local x11=(--no-x11) monitors=()
    [ -n "${WL_XWAYLAND:-}" ] && x11=()
    for _ in $(seq "${WL_MONITORS:-1}"); do monitors+=(--virtual-monitor "$WL_SIZE"); done
    wl_spawn mutter --headless "${monitors[@]}" --wayland --wayland-display=wayland-0 "${x11[@]}" \
        -- sh -c 'env >"$1.part" && mv "$1.part" "$1" && exec tail --pid="$PPID" -f /dev/null' sh "$run/mutter.env" \
        >"$WL_WORK/mutter.log" 2>&1
    WL_MUTTER=$WL_SPAWNED
    wl_wait "mutter did not start (see $WL_WORK/mutter.log)" 300 test -s "$run/mutter.env"
    [ -S "$run/wayland-0" ] || fail "mutter has no Wayland socket"
    if [ -n "${WL_XWAYLAND:-}" ]; then
        WL_ENV+=("$(grep '^DISPLAY=' "$run/mutter.env")" "$(grep '^XAUTHORITY=' "$run/mutter.env")")
    fi
    wl_wait "mutter's remote desktop is not on the bus" 100 wl_has_name org.gnome.Mutter.RemoteDesktop
    wl_log "mutter after $(wl_elapsed)"

    # The desk's own keyboard and mouse, before any client (the portal's
    # backend is one): see `mutter_remote hold`.
    wl_spawn "$MUTTER_REMOTE" hold >"$WL_WORK/hold.log" 2>&1
    wl_wait "mutter_remote hold did not start (see $WL_WORK/hold.log)" 100 grep -qx ready "$WL_WORK/hold.log"

    wl_start_portal /usr/libexec/xdg-desktop-portal-gnome gnome 200
}

# The session's bus, PipeWire and WirePlumber, once WL_ENV names the bus.
wl_start_bus_and_pipewire() {
    local run="$WL_WORK/run"
    wl_spawn dbus-daemon --session --nofork --nopidfile --address="unix:path=$run/bus" \
        >"$WL_WORK/dbus.log" 2>&1
    wl_wait "the session bus did not start" 100 wl_run busctl --user --no-pager status org.freedesktop.DBus
    wl_log "bus after $(wl_elapsed)"
    wl_spawn pipewire >"$WL_WORK/pipewire.log" 2>&1
    wl_spawn wireplumber >"$WL_WORK/wireplumber.log" 2>&1
}

# wl_start_portal BACKEND NAME TRIES: the portal with its desktop's backend
# (on the bus as org.freedesktop.impl.portal.desktop.NAME within TRIES
# tenths of a second), then the wait until PipeWire and WirePlumber answer.
wl_start_portal() {
    # The backend first: the portal would otherwise have the bus start a
    # second one, outside the session's control.
    wl_spawn QT_QPA_PLATFORM=wayland "$1" >"$WL_WORK/portal-$2.log" 2>&1
    wl_wait "the portal's $2 backend is not on the bus" "$3" wl_has_name "org.freedesktop.impl.portal.desktop.$2"
    wl_log "portal backend after $(wl_elapsed)"
    wl_spawn /usr/libexec/xdg-desktop-portal >"$WL_WORK/portal.log" 2>&1
    wl_wait "the desktop portal is not on the bus" 200 wl_has_name org.freedesktop.portal.Desktop
    WL_PORTAL_VERSION=$(wl_run busctl --user --no-pager get-property org.freedesktop.portal.Desktop \
        /org/freedesktop/portal/desktop org.freedesktop.portal.RemoteDesktop version 2>/dev/null | awk '{print $2}' || true)
    [ -n "$WL_PORTAL_VERSION" ] || fail "the desktop portal has no RemoteDesktop interface"
    wl_log "portal (RemoteDesktop version $WL_PORTAL_VERSION) after $(wl_elapsed)"
    wl_wait "PipeWire did not start" 100 test -S "$WL_WORK/run/pipewire-0"
    wl_wait "WirePlumber did not join PipeWire" 200 wl_has_wireplumber
    wl_log "ready after $(wl_elapsed)"
}

wl_has_wireplumber() { wl_run pw-cli ls Client 2>/dev/null | grep -q '"WirePlumber"'; }

wl_shot() { wl_run "$MUTTER_REMOTE" shot "$1"; }
wl_key() { wl_run "$MUTTER_REMOTE" key "$@"; }
wl_move() { wl_run "$MUTTER_REMOTE" move "$1" "$2"; }
wl_click() { wl_run "$MUTTER_REMOTE" click "$1" "$2"; }

# wl_pixel PNG X Y -> "R,G,B"
wl_pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# A window drawn at last: each screenshot takes 0.2-0.5 s.
wl_wait_for_colour() {
    local screen="$WL_WORK/wait.png"
    for _ in $(seq 40); do
        wl_shot "$screen" && [ "$(wl_pixel "$screen" "$1" "$2")" = "$3" ] && return 0
    done
    fail "$4"
}

#!/usr/bin/env bash
# One headless desktop (wayland_session.sh) for the Wayland tests that take
# turns on it, so that each does not spend seconds starting its own; a CTest
# fixture starts it before the first and stops it after the last.
#
#   shared_session.sh start MUTTER_REMOTE STATE
#       starts it (WL_SIZE, with Xwayland) in a keeper process of its own
#       and writes STATE, which the tests name in WL_SHARED; start_wayland
#       then joins it instead of starting one
#   shared_session.sh stop STATE
#       stops it: nothing it started may be left running
#
# The tests on it share its pointer, keyboard and screen, so they must not
# run at once (RESOURCE_LOCK). A keeper whose stop never comes (ctest
# killed) stops the desktop itself after KEEP_LIMIT_S seconds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
KEEP_LIMIT_S=${KEEP_LIMIT_S:-1800}

# The processes whose runtime folder is the session's.
session_processes() {
    local environ pid
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        grep -qzx "XDG_RUNTIME_DIR=$1" "$environ" 2>/dev/null || continue
        case "$(ps -o stat= -p "$pid" 2>/dev/null)" in Z* | "") continue ;; esac
        echo "$pid $(ps -o comm= -p "$pid")"
    done
}

# keep_shared MUTTER_REMOTE STATE: the keeper, detached from the fixture's test.
# The state is written last, whole: a test that finds it finds a session
# that answers. Removing it is the keeper's signal to stop.
keep_shared() {
    MUTTER_REMOTE=$1 KEEP_STATE=$2
    local state=$2
    . "$here/wayland_session.sh"
    trap 'rm -f "$KEEP_STATE"; wl_cleanup' EXIT
    WL_XWAYLAND=1 start_wayland
    {
        printf 'WL_ENV=(%s)\n' "$(printf '%q ' "${WL_ENV[@]}")"
        printf 'WL_SHARED_%s=%q\n' KEEPER $$ WORK "$WL_WORK" SIZE "$WL_SIZE" MUTTER "$WL_MUTTER" \
            PORTAL_VERSION "$WL_PORTAL_VERSION"
    } >"$state.part"
    echo "shared session ready in $(wl_elapsed)"
    mv "$state.part" "$state"
    while [ -e "$state" ] && [ "$SECONDS" -lt "$KEEP_LIMIT_S" ]; do sleep 0.2; done
}

start_shared() {
    local mutter_remote=$1 state=$2
    . "$here/wayland_session.sh"
    wayland_available || exit 77
    [ ! -e "$state" ] || stop_shared "$state"  # one left by a run that was killed
    local log="$state.log"
    setsid "$0" keep "$mutter_remote" "$state" >"$log" 2>&1 </dev/null &
    local keeper=$!
    for _ in $(seq 1200); do
        [ -s "$state" ] && { cat "$log"; return 0; }
        kill -0 "$keeper" 2>/dev/null || break
        sleep 0.1
    done
    cat "$log" >&2
    kill -TERM "$keeper" 2>/dev/null || true
    fail "the shared session did not start"
}

stop_shared() {
    local state=$1
    [ -s "$state" ] || { echo "no shared session is running"; return 0; }
    local WL_SHARED_KEEPER WL_SHARED_WORK
    . "$state"
    rm -f "$state"
    for _ in $(seq 300); do
        kill -0 "$WL_SHARED_KEEPER" 2>/dev/null || break
        sleep 0.1
    done
    ! kill -0 "$WL_SHARED_KEEPER" 2>/dev/null || { echo "FAIL: the keeper $WL_SHARED_KEEPER did not stop" >&2; exit 1; }
    local strays
    strays=$(session_processes "$WL_SHARED_WORK/run")
    [ -z "$strays" ] || { echo "FAIL: still running after the stop: ${strays//$'\n'/, }" >&2; exit 1; }
    echo "ok stopped: nothing of the shared session is left"
}

case ${1:-} in
    start) start_shared "$2" "$3" ;;
    keep) keep_shared "$2" "$3" ;;
    stop) stop_shared "$2" ;;
    *) echo "usage: $0 start MUTTER_REMOTE STATE | stop STATE" >&2; exit 2 ;;
esac

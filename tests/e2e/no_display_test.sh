#!/usr/bin/env bash
# Without an X display the window program says why in one line and exits 1,
# never with Qt's abort; on Qt's offscreen platform it starts and paints;
# --help and --version answer anywhere, opening nothing.
set -uo pipefail
APP=$1
check() {  # name expected-text env-args...
    local name=$1 expected=$2
    shift 2
    local err rc
    err=$(env "$@" "$APP" 2>&1 >/dev/null)
    rc=$?
    [ "$rc" -eq 1 ] || { echo "FAIL $name: exit status $rc" >&2; exit 1; }
    [ "$(printf '%s\n' "$err" | grep -c .)" -eq 1 ] || { echo "FAIL $name: not one line: $err" >&2; exit 1; }
    case "$err" in *"$expected"*) ;; *) echo "FAIL $name: $err" >&2; exit 1 ;; esac
    echo "ok $name: $err"
}
check no_display "DISPLAY is not set" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
check wayland_only "needs an X11 display" -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=wayland-0
check dead_display "cannot connect to the X display ':987'" -u QT_QPA_PLATFORM DISPLAY=:987

# Offscreen: no display needed; the window paints and (asked to) quits.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen DEVYATIK_REPORT_FIRST_PAINT=1 timeout 30 "$APP" 2>/dev/null)
rc=$?
[ "$rc" -eq 0 ] && [ "${out%% *}" = painted ] || { echo "FAIL offscreen: exit $rc, '$out'" >&2; exit 1; }
echo "ok offscreen: started and painted"

# --help and --version: status 0 and their text, with no display to open.
for option in --version --help; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 "$APP" "$option" 2>&1)
    rc=$?
    case "$option $rc $out" in
        "--version 0 devyatik "[0-9]*.[0-9]*.[0-9]*) ;;
        "--help 0 Usage: devyatik "*) ;;
        *) echo "FAIL $option: exit $rc, '$out'" >&2; exit 1 ;;
    esac
    echo "ok $option without a display"
done

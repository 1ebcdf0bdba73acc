# Sourced by the tests that run Windows programs under wine on a private
# Xvfb; brings in tests/e2e/xvfb_session.sh (start_xvfb, started,
# wait_for_window, fail, ...) and adds:
#   start_wine_prefix DIR     makes the prefix in DIR or reuses it, starts its
#                             wineserver and waits until wineboot is done;
#                             needs DISPLAY (start_xvfb first)
#   wine_run EXE [ARGS...]    starts EXE under wine in the background, sets
#                             WINE_PID (the pid its windows carry in
#                             _NET_WM_PID) and registers it with `started`
#   wine_path PATH            prints a Unix path as the program sees it
#   stop_wine                 ends every process of the prefix and its
#                             wineserver; runs on exit before the Xvfb goes
#
# One prefix serves one test at a time: its wineserver is shared by all its
# programs, and stop_wine ends all of them. Tests side by side use a prefix
# each. Making one takes 10 to 20 s; a prefix kept in the build folder is
# reused in under 2 s.

. "$(dirname "${BASH_SOURCE[0]}")/../e2e/xvfb_session.sh"

WINE=$(command -v wine || command -v wine64 || true)
WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)
WINE_LOG="$E2E_WORK/wine.log"

stop_wine() {
    [ -n "${WINEPREFIX:-}" ] || return 0
    "$WINESERVER" -k 2>/dev/null || true
    # -k returns before the server has gone; until then the prefix's
    # registry is still being written.
    timeout 10 "$WINESERVER" -w 2>/dev/null || true
}

wine_cleanup() {
    stop_wine
    e2e_cleanup
}
trap wine_cleanup EXIT

# No window manager runs on the test's Xvfb, and wine's defaults expect one:
# - Managed=N: wine draws the frames and keeps the X focus on the window
#   Windows has made active, as on a desktop of Windows itself. Managed
#   windows have no frame at all without a window manager (the X window is
#   only the client area), and closing or hiding one stalls for 2 s while
#   wine waits for a window manager to withdraw it. Such windows must not be
#   moved with xdotool: wine does not learn of the move.
# - UseTakeFocus=N: `xdotool windowfocus` on a window makes it the active
#   window, so that the keys after it reach it; with the default a window
#   another process's window has deactivated never gets a key again until it
#   is clicked.
# Programs read these when they start, so they are set before any runs.
WINE_X11_SETTINGS=("Managed=N" "UseTakeFocus=N")

# x11_setting_in_prefix NAME=VALUE: whether the prefix's registry, as the
# last wineserver left it, holds it already (each `reg add` costs 0.3 s).
x11_setting_in_prefix() {
    awk -v line="\"${1%%=*}\"=\"${1#*=}\"" '
        /^\[/ { inside = index($0, "[Software\\\\Wine\\\\X11 Driver]") == 1 }
        inside && $0 == line { found = 1 }
        END { exit !found }' "$WINEPREFIX/user.reg" 2>/dev/null
}

start_wine_prefix() {
    if [ -z "$WINE" ]; then
        echo "wine is not installed (Debian package wine64)" >&2
        return 1
    fi
    export WINEPREFIX
    WINEPREFIX=$(mkdir -p "$1" && cd "$1" && pwd)
    export WINEDEBUG=${WINEDEBUG:--all}
    # Empty overrides: no offer to install Mono and Gecko.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    # A wineserver left over from another display would keep its desktop
    # there.
    stop_wine
    # Persistent: every later program finds the server and wine's own
    # services running and starts in about 0.5 s instead of 2.5 s.
    "$WINESERVER" -p
    # Makes the prefix, or brings one made by another wine up to date, and
    # returns once that is done and its windows are gone.
    if ! timeout 300 "$WINE" wineboot --init >>"$WINE_LOG" 2>&1; then
        echo "wineboot failed in $WINEPREFIX" >&2
        cat "$WINE_LOG" >&2
        return 1
    fi
    # The display's dots per inch, 96 unless WINE_DPI says otherwise (144 is
    # Windows' 150 %); set every time, since the prefix is kept.
    "$WINE" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "${WINE_DPI:-96}" /f \
        >>"$WINE_LOG" 2>&1 || { echo "could not set LogPixels in $WINEPREFIX" >&2; return 1; }
    local setting
    for setting in "${WINE_X11_SETTINGS[@]}"; do
        x11_setting_in_prefix "$setting" && continue
        "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v "${setting%%=*}" /t REG_SZ /d "${setting#*=}" /f \
            >>"$WINE_LOG" 2>&1 || { echo "could not set ${setting%%=*} in $WINEPREFIX" >&2; return 1; }
    done
}

wine_run() {
    "$WINE" "$@" >>"$WINE_LOG" 2>&1 &
    WINE_PID=$!
    started "$WINE_PID"
}

# Z: is the Unix root in every prefix wineboot makes.
wine_path() {
    local path=$1
    [ "${path:0:1}" = / ] || path="$PWD/$path"
    path=${path//\//\\}
    printf 'Z:%s\n' "$path"
}

# The window tests of tests/e2e run under wine too, with E2E_SESSION naming
# this file, WINE_PREFIX_DIR the prefix and WIN_INSPECT the inspector:
# the prefix comes up with the X server, and the window's client area is
# found through Windows, since wine's X window also holds the frame it draws.
session_ready() { start_wine_prefix "${WINE_PREFIX_DIR:?the wine prefix folder}"; }

window_origin() {
    local title line
    title=$(xdotool getwindowname "$1")
    line=$("$WINE" "${WIN_INSPECT:?the inspector program}" list "$title" | head -n 1)
    [[ $line =~ \ at\ (-?[0-9]+),(-?[0-9]+)\  ]] || fail "no client area for '$title': $line"
    WX=${BASH_REMATCH[1]}
    WY=${BASH_REMATCH[2]}
}

# The display's dots per inch, which the window's layout scales with.
E2E_DPI=${WINE_DPI:-96}

# A window's icon sizes in _NET_WM_ICON: wine publishes the class's large
# (32 px) and small icons.
E2E_ICON_SIZES="16 32"

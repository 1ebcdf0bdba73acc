#!/usr/bin/env bash
# Cross-compiles the Windows backend, the core and a self-test with
# MinGW-w64, and runs the self-test under wine where wine is installed.
#   cross_build_test.sh [REPOSITORY_ROOT] [BUILD_DIR]
# Without BUILD_DIR the build goes to a fresh folder under ${TMPDIR:-/tmp},
# removed afterwards; a BUILD_DIR given is kept, and so rebuilt incrementally.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "${1:-$here/../..}" && pwd)

compiler=x86_64-w64-mingw32-g++-posix
if ! command -v "$compiler" >/dev/null 2>&1; then
    echo "cross_build_test: $compiler not found: install the Debian package g++-mingw-w64-x86-64-posix" >&2
    exit 1
fi

pids=()
temporary=""
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    if [ -n "$temporary" ]; then rm -rf "$temporary"; fi
}
trap cleanup EXIT

if [ $# -ge 2 ]; then
    build=$2
    mkdir -p "$build"
else
    temporary=$(mktemp -d "${TMPDIR:-/tmp}/devyatik-win-cross.XXXXXX")
    build=$temporary
fi

cmake -S "$root/tests/win" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-w64.cmake"
cmake --build "$build" -j2
exe=$build/win_desktop_selftest.exe

wine=$(command -v wine || command -v wine64 || true)
if [ -z "$wine" ]; then
    echo "wine is not installed: the Windows backend was cross-compiled but not run"
    exit 0
fi

# The self-test opens windows and copies the screen, so wine needs an X
# display; without one a private Xvfb is started for the run. It picks a
# free display number itself and writes it to a file once it accepts clients.
if [ -z "${DISPLAY:-}" ]; then
    if ! command -v Xvfb >/dev/null 2>&1; then
        echo "cross_build_test: no DISPLAY and no Xvfb to run wine on: install the Debian package xvfb" >&2
        exit 1
    fi
    number_file=$build/xvfb-display
    rm -f "$number_file"
    # -noreset: without it the server resets when its last client leaves,
    # which wine's start-up processes do several times.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$number_file" 2>"$build/xvfb.log" &
    pids+=($!)
    for _ in $(seq 100); do
        [ -s "$number_file" ] && break
        sleep 0.05
    done
    if [ ! -s "$number_file" ]; then
        echo "cross_build_test: Xvfb did not start" >&2
        cat "$build/xvfb.log" >&2
        exit 1
    fi
    export DISPLAY=":$(head -n 1 "$number_file")"
fi

# A prefix of its own, so that the user's ~/.wine is neither used nor made.
# The empty overrides keep wine from offering to install Mono and Gecko.
export WINEPREFIX=$build/wineprefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
stop_wine() { "$wineserver" -k 2>/dev/null || true; }
trap 'stop_wine; cleanup' EXIT

# The prefix is made first, so that wine's set-up window is gone before the
# self-test looks at the screen.
timeout 300 "$wine" wineboot --init
"$wineserver" -w
echo "running $exe under $wine on DISPLAY=$DISPLAY"
timeout 120 "$wine" "$exe"

#!/usr/bin/env bash
# The Win32 window's layout under wine, at 96 and at 144 dots per inch
# (Windows' 150 %): from inside, the probe checks every control against the
# layout table; from outside, a screenshot of the grid the probe's move built
# must show the 81 lime cells where the layout puts them, scaled, with the
# window's face between them.
#   window_layout_wine_test.sh WINDOWS_BUILD_DIR   (WINE_PREFIX_DIR, WIN_INSPECT)
set -euo pipefail
build=$(realpath "$1")
. "$(dirname "$0")/wine_session.sh"
probe=$build/tests/win/window_probe.exe

start_xvfb

check_at_dpi() {
    WINE_DPI=$1 E2E_DPI=$1
    start_wine_prefix "$WINE_PREFIX_DIR"
    local report="$E2E_WORK/probe-$1.txt"
    "$WINE" "$probe" 2>&1 | tr -d '\r' >"$report" || { cat "$report" >&2; fail "the probe failed at $1 dpi"; }
    grep -q "^dots per inch: $1\$" "$report" || fail "the probe did not run at $1 dpi: $(head -n 1 "$report")"
    tail -n 1 "$report"

    wine_run "$probe" --keep
    local wid
    wid=$(wait_for_window 'Девятик' "$WINE_PID")
    sleep 0.5
    window_origin "$wid"
    local shot="$E2E_WORK/layout-$1.png" x y px py wrong=0
    import -window root "$shot"
    [ -n "${E2E_KEEP_SHOT:-}" ] && cp "$shot" "${E2E_KEEP_SHOT%.png}-$1.png"
    # Each cell sampled 3 pixels in from its corner, clear of bevel and digit,
    # and the gap after it; all in one read of the grid.
    local gx=$((WX + $(layout_px 8))) gy=$((WY + $(layout_px 153))) size
    size=$(layout_px 198)
    convert "$shot" -crop "${size}x${size}+$gx+$gy" +repage txt:- >"$E2E_WORK/grid.txt"
    for y in $(seq 0 8); do
        for x in $(seq 0 8); do
            px=$(($(layout_px $((21 * x + 5))) + 3)) py=$(($(layout_px $((21 * y + 5))) + 3))
            grep -q "^$px,$py: (0,255,0" "$E2E_WORK/grid.txt" || { echo "cell $x,$y not lime at $1 dpi" >&2; wrong=$((wrong + 1)); }
        done
    done
    px=$(layout_px 3) py=$(layout_px 100)
    ! grep -q "^$px,$py: (0,255,0" "$E2E_WORK/grid.txt" || { echo "lime left of the grid at $1 dpi" >&2; wrong=$((wrong + 1)); }
    [ "$wrong" -eq 0 ] || fail "$wrong places wrong in the screenshot at $1 dpi"
    echo "81 cells in their places on the screen at $1 dpi"
    stop_wine
}

check_at_dpi 96
check_at_dpi 144

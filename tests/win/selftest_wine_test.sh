#!/usr/bin/env bash
# The Windows backend's self-test under wine on a private Xvfb: the real
# Win32 pointer, click and screen-copy calls.
#   selftest_wine_test.sh WIN_DESKTOP_SELFTEST_EXE   (WINE_PREFIX_DIR: the prefix)
set -euo pipefail
exe=$(realpath "$1")
. "$(dirname "$0")/wine_session.sh"
start_xvfb
start_wine_prefix "${WINE_PREFIX_DIR:?the wine prefix folder}"
timeout 120 "$WINE" "$exe"

#!/usr/bin/env bash
# Cross-builds the Windows programs with MinGW-w64 for the wine tests: the
# top-level project configured for Windows, with the test programs and
# warnings as errors (a warning here is one Linux builds never show, and
# nobody reads a passing build's log).
#   cross_build.sh REPOSITORY_ROOT BUILD_DIR
set -euo pipefail
root=$(cd "$1" && pwd)
mkdir -p "$2"
build=$(cd "$2" && pwd)

compiler=x86_64-w64-mingw32-g++-posix
if ! command -v "$compiler" >/dev/null 2>&1; then
    echo "cross_build: $compiler not found: install the Debian package g++-mingw-w64-x86-64-posix" >&2
    exit 1
fi

# A build folder configured from another source tree (an older layout of
# these tests) is made anew rather than refused.
if [ -f "$build/CMakeCache.txt" ] &&
    ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$build/CMakeCache.txt"; then
    rm -rf "$build"
    mkdir -p "$build"
fi

cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DDEVYATIK_BUILD_TESTS=OFF -DDEVYATIK_BUILD_BENCH=OFF \
    -DDEVYATIK_WINE_TEST_PROGRAMS=ON -DDEVYATIK_WERROR=ON
cmake --build "$build" -j2
ls -l "$build/app/win/devyatik.exe" "$build/app/cli/devyatik-cli.exe"

# The e2e scripts start a program by one path: these run the .exe under wine
# in the prefix the test session has exported.
mkdir -p "$build/under-wine"
for pair in devyatik=app/win/devyatik.exe standin_game=tests/win/standin_game_win.exe; do
    printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$build/${pair#*=}" >"$build/under-wine/${pair%%=*}"
    chmod +x "$build/under-wine/${pair%%=*}"
done

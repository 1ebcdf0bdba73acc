#!/usr/bin/env bash
# The Debian package as a user gets it: built with CPack from this build,
# unpacked into a scratch root, and its programs, desktop entry, icons,
# manual pages and declared dependencies checked there.
set -euo pipefail
BUILD_DIR=$1
VERSION=$2
BOARD=530070000600195000098000060800060003400803001700020006060000280000419005000080079

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$BUILD_DIR" && cpack -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(find "$work/out" -maxdepth 1 -name 'devyatik_*.deb')
[ -n "$deb" ] || fail "no devyatik_*.deb made"
[ "$(basename "$deb")" = "devyatik_${VERSION}_$(dpkg --print-architecture).deb" ] || fail "package named $(basename "$deb")"
root=$work/root
dpkg-deb -x "$deb" "$root"
echo "ok $(basename "$deb"), $(stat -c %s "$deb") bytes"

# The programs run from where the package puts them.
bin=$root/usr/bin
[ "$("$bin/devyatik-cli" --version)" = "devyatik-cli $VERSION" ] || fail "devyatik-cli --version"
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin/devyatik" --version)" = "devyatik $VERSION" ] || fail "devyatik --version"
"$bin/devyatik-cli" solve "$BOARD" | grep -q '^Final: .*(solved)$' || fail "devyatik-cli solve"
echo "ok both programs answer, devyatik-cli solves"

# The desktop entry is valid, and its command starts the window.
entry=$root/usr/share/applications/devyatik.desktop
validation=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $validation"
[ -z "$validation" ] || fail "desktop-file-validate: $validation"
command=$(sed -n 's/^Exec=//p' "$entry")
[ -x "$bin/${command%% *}" ] || fail "Exec=$command is not a program of the package"
painted=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen DEVYATIK_REPORT_FIRST_PAINT=1 \
          timeout 30 "$bin/$command" 2>/dev/null) || fail "Exec=$command did not start"
[ "${painted%% *}" = painted ] || fail "Exec=$command: '$painted'"
echo "ok desktop entry valid, Exec=$command opens the window"

# The icon theme's sizes, each at its size, and the scalable one.
icons=$root/usr/share/icons/hicolor
for size in 16 22 24 32 48 64 128 256; do
    png=$icons/${size}x${size}/apps/devyatik.png
    [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x${size}" ] || fail "icon $png"
done
[ -s "$icons/scalable/apps/devyatik.svg" ] || fail "no scalable icon"
echo "ok icons"

# The manual pages format without a warning.
for page in devyatik devyatik-cli; do
    file=$root/usr/share/man/man1/$page.1.gz
    [ -f "$file" ] || fail "no manual page $page"
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man $page: $warnings"
done
echo "ok manual pages"

# Dependencies as dpkg-shlibdeps found them: Qt 6 and Xlib/XTest among them;
# and those the programs open at run time, which it cannot see.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 libx11-6 libxtst6 qt6-qpa-plugins libpipewire-0.3-0; do
    [[ ", $depends," == *", $library"[\ ,]* ]] || fail "Depends lacks $library: $depends"
done
echo "ok Depends: $depends"

#!/usr/bin/env bash
# The files the package installs beside the programs: the desktop entry must
# pass desktop-file-validate, the manual pages must format without a warning
# and fit 80 columns, and the icon must exist at every hicolor size it is
# installed at, with a transparent background.
#   packaging_files_test.sh [REPOSITORY_ROOT]
# Needs desktop-file-validate (desktop-file-utils), man (man-db) and identify
# (imagemagick).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "${1:-$here/../..}" && pwd)
packaging=$root/packaging

for tool in desktop-file-validate:desktop-file-utils man:man-db identify:imagemagick; do
    if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
        echo "packaging_files_test: ${tool%%:*} not found: install the Debian package ${tool#*:}" >&2
        exit 1
    fi
done

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok $1"; }
fail() { failed=$((failed + 1)); echo "FAIL $1" >&2; }

# Lines of standard input longer than 80 characters; counted by bash in a
# UTF-8 locale, since awk (mawk) would count the bytes of Cyrillic letters.
overlong_lines() {
    local LC_ALL=C.UTF-8 line number=0
    while IFS= read -r line; do
        number=$((number + 1))
        if [ "${#line}" -gt 80 ]; then echo "$number: $line"; fi
    done
}

# Desktop entry: the validator prints its errors and its warnings on
# standard output, and exits 0 on warnings alone; either fails here.
entry=$packaging/devyatik.desktop
if said=$(desktop-file-validate "$entry" 2>&1) && [ -z "$said" ]; then
    pass "desktop entry validates"
else
    fail "desktop entry: ${said:-desktop-file-validate failed}"
fi

# Manual pages: formatted for a UTF-8 terminal and for an ASCII one, where
# each Cyrillic letter of the window's captions needs its Latin spelling
# (a letter without one is a warning there). Every line must fit the 80
# columns asked for: examples are not filled and would run over.
for page in devyatik.1 devyatik-cli.1; do
    for locale in C.UTF-8 C; do
        name="$page in the $locale locale"
        errors=$(mktemp)
        if ! text=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$packaging/man/$page" 2>"$errors"); then
            fail "$name: man exited with $?: $(cat "$errors")"
        elif [ -s "$errors" ]; then
            fail "$name: $(head -5 "$errors")"
        elif [ -z "$text" ]; then
            fail "$name: formats to nothing"
        else
            long=$(printf '%s\n' "$text" | overlong_lines)
            if [ -n "$long" ]; then
                fail "$name: lines longer than 80 columns:"$'\n'"$long"
            else
                pass "$name"
            fi
        fi
        rm -f "$errors"
    done
done

# Icons: the sizes of the hicolor theme's application icons.
icons=$packaging/icons/hicolor
for size in 16 22 24 32 48 64 128 256; do
    png=$icons/${size}x${size}/apps/devyatik.png
    if [ ! -f "$png" ]; then
        fail "icon ${size}px: $png missing"
        continue
    fi
    if ! seen=$(identify -format '%m %wx%h %[channels]' "$png" 2>&1); then
        fail "icon ${size}px: $seen"
    elif [ "${seen%% srgba*}" != "PNG ${size}x${size}" ]; then
        fail "icon ${size}px: '$seen', expected 'PNG ${size}x${size} srgba' (a PNG with alpha)"
    elif ! opaque=$(identify -format '%[opaque]' "$png" 2>&1) || [ "${opaque,,}" != false ]; then
        fail "icon ${size}px: no transparent pixel ($opaque): drawn on a background"
    else
        pass "icon ${size}px"
    fi
done
if cmp -s "$packaging/icons/devyatik.svg" "$icons/scalable/apps/devyatik.svg"; then
    pass "scalable icon is devyatik.svg"
else
    fail "scalable icon differs from packaging/icons/devyatik.svg: run packaging/icons/render.sh"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]

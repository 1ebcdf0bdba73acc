#!/usr/bin/env bash
# What make windows gives: the zip packed from a cross-build holds one folder
# with the two programs and a README (Windows line ends, this version), each
# program needs only DLLs every Windows has, and both start from the
# unpacked folder under wine.
#   zip_wine_test.sh WINDOWS_BUILD_DIR   (WINE_PREFIX_DIR: the prefix)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1")
. "$here/wine_session.sh"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=devyatik-$version-windows-x86_64
"$here/../../packaging/windows/make_zip.sh" "$build" "$E2E_WORK/dist" >/dev/null
zip=$E2E_WORK/dist/$name.zip
[ -f "$zip" ] || fail "no $name.zip"

listed=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[ "$listed" = "$name/ $name/README.txt $name/devyatik-cli.exe $name/devyatik.exe " ] || fail "the zip holds: $listed"
(cd "$E2E_WORK" && unzip -q "$zip")
folder=$E2E_WORK/$name
grep -q $'\r$' "$folder/README.txt" || fail "README.txt has Unix line ends"
grep -q "Devyatik $version for Windows" "$folder/README.txt" || fail "README.txt does not name version $version"

# Static: no MinGW runtime DLL (libstdc++, libgcc, winpthread) is needed.
system_dlls='^(KERNEL32|USER32|GDI32|COMCTL32|SHELL32|msvcrt|ole32)\.dll$'
for exe in devyatik.exe devyatik-cli.exe; do
    dlls=$(x86_64-w64-mingw32-objdump -p "$folder/$exe" | sed -n 's/^\tDLL Name: //p')
    extra=$(grep -Eiv "$system_dlls" <<<"$dlls" || true)
    [ -z "$extra" ] || fail "$exe needs $(tr '\n' ' ' <<<"$extra")"
    echo "$exe: $(stat -c %s "$folder/$exe") bytes, needs $(tr '\n' ' ' <<<"$dlls")"
done

start_xvfb
start_wine_prefix "${WINE_PREFIX_DIR:?the wine prefix folder}"
for exe in devyatik devyatik-cli; do
    answer=$("$WINE" "$folder/$exe.exe" --version | tr -d '\r')
    [ "$answer" = "$exe $version" ] || fail "$exe.exe --version: '$answer'"
done
wine_run "$folder/devyatik.exe"
wait_for_window 'Девятик' "$WINE_PID" >/dev/null
echo "$name.zip: both programs start from the unpacked folder"

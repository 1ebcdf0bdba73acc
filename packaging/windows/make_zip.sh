#!/usr/bin/env bash
# Packs the cross-built Windows programs into dist/:
#   make_zip.sh BUILD_DIR DIST_DIR
# gives DIST_DIR/devyatik-VERSION-windows-x86_64.zip holding devyatik.exe,
# devyatik-cli.exe (their symbols stripped) and README.txt with Windows line
# ends. The version is the CMake project's, read from the build's cache.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$1
dist=$2

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "make_zip: no project version in $build/CMakeCache.txt" >&2; exit 1; }
for exe in "$build/app/win/devyatik.exe" "$build/app/cli/devyatik-cli.exe"; do
    [ -f "$exe" ] || { echo "make_zip: $exe is missing" >&2; exit 1; }
done

name=devyatik-$version-windows-x86_64
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
mkdir "$staging/$name"
for exe in devyatik.exe devyatik-cli.exe; do
    find "$build/app" -name "$exe" -exec x86_64-w64-mingw32-strip -o "$staging/$name/$exe" {} \;
done
sed "s/@VERSION@/$version/; s/\$/\r/" "$here/README.txt" >"$staging/$name/README.txt"

mkdir -p "$dist"
zip_path=$(cd "$dist" && pwd)/$name.zip
rm -f "$zip_path"
# Fixed times, so that the same programs give the same zip.
find "$staging/$name" -exec touch -d @0 {} +
(cd "$staging" && zip -q -X -r "$zip_path" "$name")
ls -l "$zip_path"
unzip -l "$zip_path"

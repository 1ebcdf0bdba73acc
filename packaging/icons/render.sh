#!/usr/bin/env bash
# Renders the icon's PNGs for the hicolor theme from the drawings beside this
# script, and copies the scalable one. Run it after changing a drawing and
# commit what it writes: the build installs the PNGs as they are and needs no
# renderer. Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "render.sh: rsvg-convert not found: install the Debian package librsvg2-bin" >&2
    exit 1
fi

# Each size from the drawing made for it, which sets every line on whole
# pixels there; 24 px is the 22 px drawing with a pixel of margin round it,
# as the theme's 24 px icons have.
#   size  drawing          margin
sizes='
    16    devyatik-16.svg  0
    22    devyatik-22.svg  0
    24    devyatik-22.svg  1
    32    devyatik-32.svg  0
    48    devyatik-48.svg  0
    64    devyatik.svg     0
    128   devyatik.svg     0
    256   devyatik.svg     0
'
while read -r size drawing margin; do
    [ -n "$size" ] || continue
    dir=hicolor/${size}x${size}/apps
    mkdir -p "$dir"
    inner=$((size - 2 * margin))
    rsvg-convert --page-width "$size" --page-height "$size" --left "$margin" --top "$margin" \
        --width "$inner" --height "$inner" --output "$dir/devyatik.png" "$drawing"
    echo "$dir/devyatik.png"
done <<<"$sizes"

mkdir -p hicolor/scalable/apps
cp devyatik.svg hicolor/scalable/apps/devyatik.svg
echo hicolor/scalable/apps/devyatik.svg

# The Windows program's icon: the same pictures in one .ico (ImageMagick).
convert hicolor/{16x16,24x24,32x32,48x48,256x256}/apps/devyatik.png devyatik.ico
echo devyatik.ico

#!/usr/bin/env bash
# devyatik-cli.exe, cross-built with MinGW-w64, run under wine beside the
# Linux devyatik-cli: for the same arguments and input both must give the
# same bytes on standard output and error and the same exit status. Cyrillic
# goes through arguments, file names and piped input, and to a console; the
# test captures give the same boards; damaged and hostile PNG files are
# refused without a crash, in the Linux program's words wherever a file's
# chunk structure is at fault (only a fault inside compressed image data is
# named by each system's own decoder).
#
#   cli_under_wine.sh LINUX_CLI WINDOWS_CLI WORK_DIR DAMAGED_PNGS
#
# DAMAGED_PNGS is tests/image's damaged_pngs program. WORK_DIR keeps the
# outputs of the last run, and wine's prefix from one run to the next (making
# it takes some ten seconds) unless WINE_PREFIX_DIR names one. Exit status 77 when wine is not installed.
set -euo pipefail

if [ $# -ne 4 ]; then
    echo "usage: $0 LINUX_CLI WINDOWS_CLI WORK_DIR DAMAGED_PNGS" >&2
    exit 2
fi
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
linux=$(absolute "$1")
exe=$(absolute "$2")
mkdir -p "$3"
work=$(cd "$3" && pwd)
damaged_pngs=$(absolute "$4")

wine=$(command -v wine || true)
if [ -z "$wine" ]; then
    echo "cli_under_wine: wine is not installed: skipped"
    exit 77
fi
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
if ! command -v jq >/dev/null 2>&1; then
    echo "cli_under_wine: jq not found: install the Debian package jq" >&2
    exit 1
fi

started=$(date +%s%N)
seconds_since() {
    local tenths=$((($(date +%s%N) - $1) / 100000000))
    echo "$((tenths / 10)).$((tenths % 10))"
}

# A prefix of the tests' own (WINE_PREFIX_DIR, shared with the other wine
# tests one at a time, or one in WORK_DIR), so that the user's ~/.wine is
# neither used nor made; the empty overrides keep wine from offering to
# install Mono and Gecko.
# Console programs need no display, and none is used: a desktop the user
# has stays untouched. C.UTF-8: wine turns Unix arguments and file names
# into UTF-16 by the locale's character set.
export WINEPREFIX=${WINE_PREFIX_DIR:-$work/wineprefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
# The server is waited for: until it has gone it still writes the prefix's
# registry, which the next test in the prefix reads.
stop_wine() {
    "$wineserver" -k 2>/dev/null || true
    timeout 10 "$wineserver" -w 2>/dev/null || true
}
trap stop_wine EXIT

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    prefix_started=$(date +%s%N)
    timeout 300 "$wine" wineboot --init >"$work/wineboot.log" 2>&1 || {
        echo "cli_under_wine: wineboot failed:" >&2
        cat "$work/wineboot.log" >&2
        exit 1
    }
    "$wineserver" -w
    echo "made the wine prefix in $(seconds_since "$prefix_started") s"
fi
# One server for the whole run rather than one per program started.
"$wineserver" -p

run=$work/run
out=$work/out
rm -rf "$run" "$out"
mkdir -p "$run/captures" "$out"
cd "$run"

checks=0
declare -A failed=()
current=""
begin() {
    current=$1
    checks=$((checks + 1))
}
fail() {
    echo "FAIL: $*" >&2
    failed[$current]=1
}

# Runs both programs in $run with standard input from the file $1 and the
# remaining arguments; the case is named $2 in messages and in $out.
run_both() {
    local input=$1 name=$2
    shift 2
    local status=0
    "$linux" "$@" <"$input" >"$out/$name.linux.out" 2>"$out/$name.linux.err" || status=$?
    echo "$status" >"$out/$name.linux.status"
    status=0
    timeout 120 "$wine" "$exe" "$@" <"$input" >"$out/$name.win.out" 2>"$out/$name.win.err" || status=$?
    echo "$status" >"$out/$name.win.status"
}

# The Windows program writes bare line feeds, as the Linux one does: a CR
# anywhere would be the C library's text mode leaking in.
no_carriage_returns() {
    local name=$1 stream
    for stream in out err; do
        if grep -q $'\r' "$out/$name.win.$stream"; then fail "$name: CR in the Windows program's std$stream"; fi
    done
}

# Same bytes out, same exit status.
same() {
    local input=$1 name=$2
    shift 2
    begin "$name"
    run_both "$input" "$name" "$@"
    no_carriage_returns "$name"
    local part
    for part in out err status; do
        if ! cmp -s "$out/$name.linux.$part" "$out/$name.win.$part"; then
            fail "$name: std$part differs (< Linux, > Windows):"
            diff "$out/$name.linux.$part" "$out/$name.win.$part" | head -n 20 >&2 || true
        fi
    done
}

# Same, and the exit status is the one expected.
same_status() {
    local expected=$1 name=$3
    same "${@:2}"
    local status
    status=$(cat "$out/$name.win.status")
    if [ "$status" != "$expected" ]; then fail "$name: exit status $status, expected $expected"; fi
}

puzzle=530070000600195000098000060800060003400803001700020006060000280000419005000080079
solution=534678912672195348198342567859761423426853791713924856961537284287419635345286179
one_hole=0${solution:1}
dotted=${puzzle//0/.}
three_fives=555070000600195000098000060800060003400803001700020006060000280000419005000080079
wrong_digit=531070000600195000098000060800060003400803001700020006060000280000419005000080079
two_solutions=534008912672195348198342567859001423426853791713924856961537284287419635345286179
expert=.2.....5...46...3..75..9142........32....4...7.......1.3.2.1.6.1...6....4...937.5
cyrillic=я${puzzle:1}

empty=empty-input
: >"$empty"
# Lines as they come from files of either system: CR LF, blank lines,
# blanks around a board, a short line, Cyrillic, bytes that are not UTF-8.
boards=boards.txt
printf '%s\r\n\r\n  %s  \n%s\n%s\r\n%s\n\xff\xfe\n%s\n' \
    "$puzzle" "$dotted" "${puzzle:0:80}" "$cyrillic" "$three_fives" "$expert" >"$boards"

# Information and usage errors.
same_status 0 "$empty" version --version
same_status 0 "$empty" help --help
same_status 2 "$empty" no-command
same_status 2 "$empty" unknown-option solve --fast
same_status 2 "$empty" unknown-command play
same_status 2 "$empty" next-without-board next
same_status 2 "$empty" read-without-image --json read

# Boards as arguments and as lines of standard input, as text and as JSON.
same_status 0 "$empty" solve solve "$puzzle" "$dotted" "$(printf '0%.0s' {1..81})"
same_status 0 "$empty" solve-json --json solve "$puzzle" "$expert"
same_status 1 "$empty" solve-cyrillic-argument solve "$cyrillic"
same_status 1 "$empty" solve-cyrillic-argument-json --json solve "$cyrillic"
same_status 1 "$boards" solve-input solve
same_status 1 "$boards" solve-input-json --json solve
same_status 0 "$empty" next next "$one_hole"
same_status 0 "$empty" next-json --json next "$one_hole"
same_status 1 "$empty" next-short next 123

# check: 0 only when every board has exactly one solution.
same_status 0 "$empty" check-one-solution check "$puzzle"
same_status 0 "$empty" check-every-board-one --json check "$puzzle" "$expert" "$solution"
same_status 1 "$empty" check-several-solutions check "$puzzle" "$two_solutions"
same_status 1 "$empty" check-no-solution check "$wrong_digit" "$puzzle"
same_status 1 "$empty" check-clash --json check "$three_fives"
same_status 1 "$empty" check-bad-board check "$puzzle" 12345
same_status 1 "$empty" check-cyrillic check "$cyrillic"
same_status 1 "$boards" check-input check
same_status 1 "$boards" check-input-json --json check

# The test captures, and one of them under a Cyrillic name with a blank;
# a missing file and a folder with Cyrillic names.
captures=()
while IFS=$'\t' read -r file _; do
    case $file in '#'* | '') continue ;; esac
    cp "$root/tests/data/captures/$file" captures/
    captures+=("captures/$file")
done <"$root/tests/data/captures/index.tsv"
if [ ${#captures[@]} -eq 0 ]; then
    echo "cli_under_wine: no captures listed in tests/data/captures/index.tsv" >&2
    exit 1
fi
cp "${captures[0]}" "captures/снимок доски.png"
mkdir -p "captures/папка"
same_status 0 "$empty" read read "${captures[@]}"
same_status 0 "$empty" read-json --json read "${captures[@]}"
same_status 0 "$empty" read-cyrillic-name --json read "captures/снимок доски.png"
same_status 1 "$empty" read-unreadable read "captures/нет такого.png" "captures/папка" "$boards" "captures/снимок доски.png"

# Damaged copies of intact pictures: captures, and seeds of the image fuzz
# target in each colour type, 16 bits and interlaced.
seeds=$root/fuzz/corpus/image_bytes
sources=("${captures[0]}" "${captures[-1]}" "$seeds/board_palette.png" "$seeds/board_small_interlaced.png"
    "$seeds/tiny_grey16.png" "$seeds/tiny_palette_transparent.png" "$seeds/tiny_rgb.png" "$seeds/tiny_rgba.png")
"$damaged_pngs" damaged 40 "${sources[@]}"
damaged_files=(damaged/*.png)
begin damaged
run_both "$empty" damaged --json read "${damaged_files[@]}"
no_carriage_returns damaged
status=$(cat "$out/damaged.win.status")
if [ "$status" != 0 ] && [ "$status" != 1 ]; then fail "damaged: exit status $status: the Windows program crashed"; fi
if ! jq -e -s --argjson n ${#damaged_files[@]} \
    'length == $n and all(.[]; (.image | type) == "string" and ((.board | type) == "string" or (.error | type) == "string"))' \
    "$out/damaged.win.out" >/dev/null; then
    fail "damaged: the Windows program's output is not one JSON object per file"
fi
# Where both read a board or both refuse the file, they agree to the byte,
# except where the fault lies in the image data: then the two decoders
# (libpng, and the Windows Imaging Component) name it each in its own words.
# Randomly damaged data may also stop libpng, which decompresses as it
# reads, before the fault of a later chunk that the chunk check before the
# Windows decoder names; and one decoder may refuse what the other makes a
# picture of, or make another picture of it.
decoded() { [[ $1 == *'"board":'* || $1 == *'"error":"no board found"}' ]]; }
damaged() { [[ $1 == *'"error":"damaged PNG image: '* ]]; }
named_apart=0
decoded_apart=0
while IFS=$'\t' read -r linux_line windows_line; do
    [ "$linux_line" = "$windows_line" ] && continue
    if [[ $windows_line == *"Windows Imaging Component error"* ]] && damaged "$linux_line"; then
        named_apart=$((named_apart + 1))
    elif [[ $windows_line == *'"image":"'*-random-* ]] && { decoded "$windows_line" || damaged "$windows_line"; } &&
        { decoded "$linux_line" || damaged "$linux_line"; }; then
        if damaged "$windows_line" && damaged "$linux_line"; then
            named_apart=$((named_apart + 1))
        else
            decoded_apart=$((decoded_apart + 1))
        fi
    else
        fail "damaged: the programs disagree beyond their decoders:"
        echo "  Linux:   $linux_line" >&2
        echo "  Windows: $windows_line" >&2
    fi
done < <(paste "$out/damaged.linux.out" "$out/damaged.win.out")
echo "damaged PNG files: ${#damaged_files[@]}; refused in each decoder's words: $named_apart;" \
    "read differently by the decoders: $decoded_apart"

# A console: the Windows program sets it to UTF-8 and writes it whole
# buffers at a time. script(1) gives wine a terminal, which it makes the
# console; what the console draws comes back with its cursor codes.
if command -v script >/dev/null 2>&1; then
    begin console
    timeout 120 script -qec "$(printf '%q ' "$wine" "$exe" next "$one_hole")" /dev/null </dev/null \
        >"$out/console.win.out" 2>&1 || true
    expected=$("$linux" next "$one_hole")
    if ! sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$out/console.win.out" | tr -d '\r' | grep -qxF "$expected"; then
        fail "console: '$expected' not shown; the console got:"
        sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' "$out/console.win.out" | tr -d '\r' | head -n 5 >&2
    fi
else
    echo "script(1) is not installed: the console was not tried"
fi

echo "$checks checks in $(seconds_since "$started") s"
echo "$((checks - ${#failed[@]})) passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]

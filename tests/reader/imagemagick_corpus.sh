#!/usr/bin/env bash
# The board reader on captures drawn by another renderer and another hand than
# tools/capture_drawing: ImageMagick's `convert`, one -draw script per image,
# in the looks real games give their boards (a newspaper grid, a phone app
# with its selection tints, dark mode, wood, bevelled desktop cells, tiles
# with gaps and shadows, a conflict marked in red, bold givens beside light
# entries) and in faces the reader's templates were not drawn from.
#
#   tests/reader/imagemagick_corpus.sh DEVYATIK_CLI [KEEP_DIR]
#
# Prints "ok" or the wrong cells for every image and a closing
# "N passed, M failed"; exits 1 when any image is misread. With KEEP_DIR the
# misread images are copied there, each with its expected board in a .txt.
set -euo pipefail

CLI=$1
KEEP=${2:-}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

readonly CELL=53           # the game's cell pitch: 9 cells make the 477 px board
readonly BOARD_SEED=1913   # any fixed number: the same boards on every run
# How far the reported corner may lie from where it was drawn: a line two or
# four pixels wide has no single middle pixel, and bevelled cells have no
# line at all, only a light edge beside a dark one.
readonly CORNER_TOLERANCE=2

FONTS=/usr/share/fonts
NIMBUS_NARROW=$FONTS/opentype/urw-base35/NimbusSansNarrow-Regular.otf
NIMBUS_NARROW_BOLD=$FONTS/opentype/urw-base35/NimbusSansNarrow-Bold.otf
DROID=$FONTS/truetype/droid/DroidSansFallbackFull.ttf
DEJAVU_CONDENSED=$FONTS/truetype/dejavu/DejaVuSansCondensed.ttf
DEJAVU_SERIF_CONDENSED=$FONTS/truetype/dejavu/DejaVuSerifCondensed.ttf
CARDO=$FONTS/truetype/cardo/Cardo104s.ttf
CARDO_BOLD=$FONTS/truetype/cardo/Cardob101.ttf
BIOLINUM=$FONTS/opentype/linux-libertine/LinBiolinum_R.otf
BIOLINUM_BOLD=$FONTS/opentype/linux-libertine/LinBiolinum_RB.otf
FIRA_LIGHT=$FONTS/truetype/firacode/FiraCode-Light.ttf
NOTO_MONO=$FONTS/truetype/noto/NotoMono-Regular.ttf
NOTO_SANS_MONO=$FONTS/truetype/noto/NotoSansMono-Regular.ttf
NOTO_SANS_MONO_BOLD=$FONTS/truetype/noto/NotoSansMono-Bold.ttf
OPEN_CONDENSED_BOLD=$FONTS/truetype/open-sans/OpenSans-CondBold.ttf
OPEN_CONDENSED_LIGHT=$FONTS/truetype/open-sans/OpenSans-CondLight.ttf
CANTARELL_THIN=$FONTS/opentype/cantarell/Cantarell-Thin.otf
CANTARELL_LIGHT=$FONTS/opentype/cantarell/Cantarell-Light.otf
LATO_HAIRLINE=$FONTS/truetype/lato/Lato-Hairline.ttf
LATO_LIGHT=$FONTS/truetype/lato/Lato-Light.ttf
LATO_MEDIUM=$FONTS/truetype/lato/Lato-Medium.ttf
LATO_HEAVY=$FONTS/truetype/lato/Lato-Heavy.ttf
ROBOTO_CONDENSED=$FONTS/truetype/roboto/unhinted/RobotoCondensed-Regular.ttf
ROBOTO_CONDENSED_BOLD=$FONTS/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf
GOUDY=$FONTS/opentype/sortsmill/GoudyBookletter1911.otf
JUNICODE=$FONTS/opentype/junicode/JunicodeTwoBeta-Regular.otf
JUNICODE_BOLD=$FONTS/opentype/junicode/JunicodeTwoBeta-Bold.otf
FANWOOD=$FONTS/truetype/fanwood/FanwoodText.otf
Z003=$FONTS/type1/urw-base35/Z003-MediumItalic.t1

# The looks, one a row: a name, then what differs from the defaults in
# reset_style. Each is drawn with two boards: the first with a filled cell
# selected, the second with an empty one (where the look selects at all).
STYLES=(
    "newspaper given=$NIMBUS_NARROW_BOLD entered=$NIMBUS_NARROW pencil_font=$NIMBUS_NARROW
        height=28 pencil=11 entered_ink=#000000 pencil_ink=#555555"
    # Droid Sans Fallback draws only the full-width digits of CJK text, as such a game shows them.
    "phone-app given=$DROID entered=$DROID pencil_font=$DROID figures=fullwidth height=26 pencil=10
        line=#bec6d4 block=#344861 line_w=1 block_w=2 given_ink=#344861 entered_ink=#325aaf
        pencil_ink=#6e7c8c tint=#e2ebf3 same=#c3d7ea selected=#1976d2 selected_ink=#ffffff"
    "dark-mode given=$DEJAVU_CONDENSED entered=$DEJAVU_CONDENSED pencil_font=$DEJAVU_CONDENSED
        height=24 pencil=10 surround=#121212 cell=#1e1e1e line=#3a3a3a block=#8a8a8a block_w=2
        given_ink=#f5f5f5 entered_ink=#26c6b0 pencil_ink=#8c8c8c tint=#2a2f36 same=#1f4a44
        selected=#00796b selected_ink=#ffffff"
    "wooden given=$CARDO_BOLD entered=$CARDO pencil_font=$CARDO height=30 pencil=12
        surround=#6b4423 cell=#e3c08d line=#a0703c block=#5a3413 block_w=3
        given_ink=#3b2412 entered_ink=#8b1a1a pencil_ink=#6f4e2d"
    "minimal-no-blocks given=$BIOLINUM entered=$BIOLINUM pencil_font=$BIOLINUM height=22 pencil=9
        surround=#fafafa line=#d6d6d6 block=#d6d6d6 block_w=1 given_ink=#222222 entered_ink=#1e88e5
        pencil_ink=#9e9e9e"
    "rounded-tiles given=$FIRA_LIGHT entered=$FIRA_LIGHT pencil_font=$FIRA_LIGHT height=24 pencil=10
        kind=tiles surround=#cfd8dc line_w=4 block_w=8 radius=7 given_ink=#37474f
        entered_ink=#00897b pencil_ink=#78909c tint=#e0f2f1 selected=#80cbc4 selected_ink=#004d40"
    "conflict-in-red given=$NOTO_SANS_MONO entered=$NOTO_SANS_MONO pencil_font=$NOTO_SANS_MONO
        height=26 pencil=10 line=#999999 block_w=2 entered_ink=#0d47a1 pencil_ink=#757575
        conflict=1 conflict_ink=#d32f2f conflict_cell=#ffcdd2"
    "bold-given-light-entered given=$OPEN_CONDENSED_BOLD entered=$OPEN_CONDENSED_LIGHT
        pencil_font=$OPEN_CONDENSED_LIGHT height=30 pencil=11 line=#b0bec5 block=#263238
        given_ink=#263238 entered_ink=#263238 pencil_ink=#546e7a"
    "night-navy given=$NOTO_MONO entered=$NOTO_MONO pencil_font=$NOTO_MONO height=22 pencil=9
        surround=#0e1621 cell=#17212b line=#2b3a4a block=#5a7189 block_w=2 given_ink=#e6edf3
        entered_ink=#6ab2f2 pencil_ink=#7d8b99 tint=#1f2d3b same=#24507a selected=#2f6ea5
        selected_ink=#ffffff"
    "pastel-shaded-blocks given=$CANTARELL_THIN entered=$CANTARELL_THIN pencil_font=$CANTARELL_LIGHT
        height=32 pencil=12 cell=#f1f8e9 shade=#dcedc8 line=#a5d6a7 block=#388e3c block_w=2
        given_ink=#1b5e20 entered_ink=#6a1b9a pencil_ink=#558b2f"
    "hairline given=$LATO_HAIRLINE entered=$LATO_HAIRLINE pencil_font=$LATO_LIGHT height=30 pencil=11
        line=#e0e0e0 block=#9e9e9e block_w=1 given_ink=#000000 entered_ink=#c2185b pencil_ink=#757575"
    "small-digits given=$NOTO_SANS_MONO_BOLD entered=$NOTO_SANS_MONO_BOLD pencil_font=$NOTO_SANS_MONO
        height=14 pencil=9 shade=#f0f0f0 line=#bdbdbd entered_ink=#2e7d32 pencil_ink=#616161"
    "bevelled-desktop given=$ROBOTO_CONDENSED_BOLD entered=$ROBOTO_CONDENSED pencil_font=$ROBOTO_CONDENSED
        height=24 pencil=10 kind=bevel surround=#c0c0c0 cell=#c0c0c0 line=#808080 block=#000000
        block_w=2 given_ink=#000000 entered_ink=#0000ff pencil_ink=#404040 selected=#000080
        selected_ink=#ffffff"
    "dark-flat-tiles given=$LATO_HEAVY entered=$LATO_HEAVY pencil_font=$LATO_MEDIUM height=28 pencil=11
        kind=tiles surround=#000000 cell=#263238 line_w=2 block_w=6 given_ink=#eceff1
        entered_ink=#ffb74d pencil_ink=#90a4ae"
    "notebook-framed-selection given=$JUNICODE_BOLD entered=$JUNICODE pencil_font=$JUNICODE
        height=26 pencil=10 line=#90caf9 block=#1565c0 block_w=2 given_ink=#0d1b2a
        entered_ink=#1565c0 pencil_ink=#5c6b7a frame=#ff9800"
    "shadowed-tiles given=$BIOLINUM_BOLD entered=$BIOLINUM pencil_font=$BIOLINUM height=26 pencil=10
        kind=tiles surround=#5e35b1 cell=#ede7f6 line_w=6 block_w=10 radius=10 shadow=#311b92
        given_ink=#311b92 entered_ink=#d81b60 pencil_ink=#7e57c2 tint=#d1c4e9 same=#b39ddb
        selected=#ffd54f selected_ink=#311b92"
    "serif-condensed given=$DEJAVU_SERIF_CONDENSED entered=$DEJAVU_SERIF_CONDENSED
        pencil_font=$DEJAVU_CONDENSED height=20 pencil=9 surround=#eeeeee line=#9e9e9e block=#424242
        block_w=3 given_ink=#212121 entered_ink=#ad1457 pencil_ink=#757575 tint=#fff8e1
        selected=#ffe082 selected_ink=#212121"
    # Old-style figures, their 3 4 5 7 9 hanging below the line and 1 2 0 no taller than an x.
    "oldstyle-goudy given=$GOUDY entered=$GOUDY pencil_font=$GOUDY height=28 pencil=11
        surround=#f3efe6 cell=#fbf8f1 line=#c8bfae block=#4a4034 block_w=2 given_ink=#1f1a14
        entered_ink=#7b3f00 pencil_ink=#8a7f70"
    "oldstyle-fanwood given=$FANWOOD entered=$FANWOOD pencil_font=$FANWOOD height=26 pencil=10
        line=#bdbdbd block=#212121 line_w=1 block_w=3 given_ink=#000000 entered_ink=#283593
        pencil_ink=#616161"
    # A handwriting face for the player's digits; the reader's templates hold none.
    "handwritten-entries given=$CARDO entered=$Z003 pencil_font=$CARDO height=28 pencil=11
        surround=#e8dcc0 cell=#f5ecd7 line=#b9a27a block=#6d5a3a block_w=2 given_ink=#2b2118
        entered_ink=#1a3c8c pencil_ink=#7a6a50"
)

# The board's corner in each capture, image after image: every extreme the
# pointer can leave it at, and some between.
# shellcheck disable=SC2054  # "dx,dy" pairs, split where they are used
OFFSETS=(0,0 -6,-6 6,6 -6,6 6,-6 -3,2 4,-5 0,-6 -5,0 2,5 6,0 0,6 -2,-4 5,3 -4,4 3,-2 1,1 -1,-3
         -6,0 0,-3 4,4 -6,-2 2,-6 6,2 -3,-3 1,6 -4,1 5,-1 0,3 -1,5 3,0 -5,-5 6,-3 -2,2 2,-1 -6,3)

# A capture a few pixels larger than the board, as a pointer resting off the
# corner takes it, every third image.
readonly LARGE_CAPTURE=489
readonly CAPTURE=477

# --- boards -----------------------------------------------------------------

# A 31-bit linear congruential generator: bash's own $RANDOM changed between
# releases, this gives the same boards everywhere. rand N sets R to 0..N-1.
STATE=0
rand() {
    STATE=$(((STATE * 1103515245 + 12345) & 0x7fffffff))
    R=$(((STATE >> 16) % $1))
}

# shuffle NAME: Fisher-Yates over the named array.
shuffle() {
    local -n items=$1
    local i t
    for ((i = ${#items[@]} - 1; i > 0; i--)); do
        rand $((i + 1))
        t=${items[i]} items[i]=${items[R]} items[R]=$t
    done
}

# lines NAME: 0..8 with the three bands (or stacks) shuffled and the lines
# within each band shuffled, an order that keeps every solution valid.
lines() {
    local -n order=$1
    local bands=(0 1 2) within b i
    shuffle bands
    order=()
    for b in 0 1 2; do
        within=(0 1 2)
        shuffle within
        for i in 0 1 2; do order+=($((bands[b] * 3 + within[i]))); done
    done
}

# candidates CELL: MASK gets the digits (bit d-1) absent from the cell's row,
# column and block on the board as shown.
candidates() {
    local cell=$1 x=$(($1 % 9)) y=$(($1 / 9)) i taken=0 other
    for ((i = 0; i < 9; i++)); do
        for other in $((y * 9 + i)) $((i * 9 + x)) $(((y / 3 * 3 + i / 3) * 9 + x / 3 * 3 + i % 3)); do
            ((CELLS[other] != 0)) && taken=$((taken | 1 << (CELLS[other] - 1)))
        done
    done
    MASK=$((0x1ff & ~taken))
}

# make_board SEED: CELLS (0 for empty), GIVEN (1 given, 0 entered by the
# player) and MARKS (pencil marks, bit d-1) of a game in progress.
make_board() {
    STATE=$1
    local rows columns digits=(1 2 3 4 5 6 7 8 9) order=() x y i cell r c keep bit first=1
    lines rows
    lines columns
    shuffle digits
    for ((i = 0; i < 81; i++)); do order+=("$i"); done
    shuffle order
    CELLS=() GIVEN=() MARKS=()
    for ((i = 0; i < 81; i++)); do CELLS[i]=0 GIVEN[i]=0 MARKS[i]=0; done
    # From an expert puzzle's 24 givens to a game nearly finished at 60 digits.
    rand 37
    local filled=$((24 + R))
    for ((i = 0; i < filled; i++)); do
        cell=${order[i]} y=$((cell / 9)) x=$((cell % 9))
        r=${rows[y]} c=${columns[x]}
        CELLS[cell]=${digits[(r * 3 + r / 3 + c) % 9]}
        rand 5
        GIVEN[cell]=$((R < 3))
    done
    # Pencil marks in about a third of the empty cells: some of the cell's
    # candidates, as a player notes them; the first such cell holds a lone mark.
    for ((cell = 0; cell < 81; cell++)); do
        ((CELLS[cell] == 0)) || continue
        rand 3
        ((R == 0)) || continue
        candidates "$cell"
        keep=0
        for ((bit = 0; bit < 9; bit++)); do
            ((MASK >> bit & 1)) || continue
            rand 3
            ((R < 2)) && keep=$((keep | 1 << bit))
        done
        ((keep == 0 || first)) && keep=$((MASK & -MASK))
        MARKS[cell]=$keep first=0
    done
}

# add_conflict: the player enters a digit its row already holds; the game
# marks the entry in red and tints both cells, and the board read must hold
# the digit twice.
add_conflict() {
    local y x cell other
    CONFLICT=()
    for ((y = 0; y < 9; y++)); do
        for ((x = 0; x < 9; x++)); do
            cell=$((y * 9 + x))
            ((CELLS[cell] == 0)) || continue
            for ((other = y * 9; other < y * 9 + 9; other++)); do
                ((CELLS[other] != 0)) || continue
                CELLS[cell]=${CELLS[other]} GIVEN[cell]=0 MARKS[cell]=0
                CONFLICT=("$cell" "$other")
                return
            done
        done
    done
}

# choose_selected WHICH: SELECTED gets the first filled (or empty) cell after
# a random one.
choose_selected() {
    local want=$1 i cell
    rand 81
    for ((i = 0; i < 81; i++)); do
        cell=$(((R + i) % 81))
        if { [ "$want" = filled ] && ((CELLS[cell] != 0)); } || { [ "$want" = empty ] && ((CELLS[cell] == 0)); }; then
            SELECTED=$cell
            return
        fi
    done
}

board_text() {
    local IFS=
    echo "${CELLS[*]}"
}

# --- fonts --------------------------------------------------------------------

# The characters a style writes its digits with, 0 to 9.
LINING=(0 1 2 3 4 5 6 7 8 9)
FULLWIDTH=(０ １ ２ ３ ４ ５ ６ ７ ８ ９)

# Where ImageMagick puts a digit's ink when told to centre it, measured once
# per face on an "8" at 100 points: its height, and its middle's distance from
# the point asked for in hundredths of a pixel.
declare -A INK
measure() {
    local key="$1 ${DIGITS[8]}" box w h x y
    [ -n "${INK[$key]:-}" ] && return
    [ -r "$1" ] || { echo "missing font $1 (see PACKAGES in the Makefile)" >&2; exit 2; }
    box=$(convert -size 300x300 xc:white \
        -draw "gravity center font '$1' font-size 100 fill black text 0,0 '${DIGITS[8]}'" -format '%@' info:)
    IFS='x+' read -r w h x y <<<"$box"
    ((w > 0)) || { echo "$1 draws no ${DIGITS[8]}" >&2; exit 2; }
    INK[$key]="$h $(((2 * x + w - 300) * 50)) $(((2 * y + h - 300) * 50))"
}

# round_div A B: A / B rounded to the nearest integer, either sign.
round_div() {
    local a=$1 b=$2
    if ((a >= 0)); then R=$(((a + b / 2) / b)); else R=$((-((-a + b / 2) / b))); fi
}

# glyph FONT HEIGHT: GLYPH gets the MVG that sets the face and the point size
# for digits HEIGHT pixels tall; GX, GY the shift that puts their ink's middle
# on the point asked for.
glyph() {
    measure "$1"
    local h cx cy hundredths
    read -r h cx cy <<<"${INK[$1 ${DIGITS[8]}]}"
    hundredths=$(($2 * 10000 / h))
    printf -v GLYPH "font '%s' font-size %d.%02d" "$1" $((hundredths / 100)) $((hundredths % 100))
    round_div $((-cx * hundredths)) 1000000
    GX=$R
    round_div $((-cy * hundredths)) 1000000
    GY=$R
}

# --- drawing ------------------------------------------------------------------

reset_style() {
    kind=lines surround='#ffffff' cell='#ffffff' shade='' line='#000000' block='#000000' line_w=1 block_w=3
    radius=0 shadow='' given_ink='#000000' entered_ink='#1565c0' pencil_ink='#666666'
    tint='' same='' selected='' selected_ink='' frame='' conflict='' conflict_ink='' conflict_cell=''
    given='' entered='' pencil_font='' height=28 pencil=10 figures=lining
}

# span K: a line's (or gap's) first pixel and width for the K-th of the ten
# between-cell positions, centred on K cells from the corner.
span() {
    SPAN_W=$((($1 % 3 == 0) ? block_w : line_w))
    SPAN_START=$(($1 * CELL - SPAN_W / 2))
}

# interior COLUMN ROW: IX0 IY0 IX1 IY1, the cell's pixels inside its lines.
interior() {
    span "$1"; IX0=$((SPAN_START + SPAN_W))
    span $(($1 + 1)); IX1=$((SPAN_START - 1))
    span "$2"; IY0=$((SPAN_START + SPAN_W))
    span $(($2 + 1)); IY1=$((SPAN_START - 1))
}

in_selected_unit() {
    [ -n "$SELECTED" ] || return 1
    local x=$(($1 % 9)) y=$(($1 / 9)) sx=$((SELECTED % 9)) sy=$((SELECTED / 9))
    ((x == sx || y == sy || (x / 3 == sx / 3 && y / 3 == sy / 3)))
}

is_conflict() { [[ " ${CONFLICT[*]:-} " == *" $1 "* ]]; }

cell_fill() {
    local c=$1
    if [ -n "$SELECTED" ] && ((c == SELECTED)) && [ -n "$selected" ]; then FILL=$selected
    elif [ -n "$conflict_cell" ] && is_conflict "$c"; then FILL=$conflict_cell
    elif [ -n "$same" ] && [ -n "$SELECTED" ] && ((CELLS[SELECTED] != 0 && CELLS[c] == CELLS[SELECTED])); then FILL=$same
    elif [ -n "$tint" ] && in_selected_unit "$c"; then FILL=$tint
    elif [ -n "$shade" ] && (((c / 27 + c % 9 / 3) % 2 == 1)); then FILL=$shade  # every other block
    else FILL=$cell
    fi
}

# rect X0 Y0 X1 Y1 COLOUR: inclusive pixel corners, relative to the board.
rect() { MVG+=" fill '$5' rectangle $(($1 + DX)),$(($2 + DY)) $(($3 + DX)),$(($4 + DY))"; }

draw_lines() {
    local c k first last left top
    for ((c = 0; c < 81; c++)); do
        cell_fill "$c"
        left=$((CELL * (c % 9))) top=$((CELL * (c / 9)))
        rect "$left" "$top" $((left + CELL - 1)) $((top + CELL - 1)) "$FILL"
        if [ "$kind" = bevel ]; then
            # Raised cells: light on the top and left edges, dark on the others.
            interior $((c % 9)) $((c / 9))
            rect "$IX0" "$IY0" "$IX1" $((IY0 + 1)) '#ffffff'
            rect "$IX0" "$IY0" $((IX0 + 1)) "$IY1" '#ffffff'
            rect "$IX0" $((IY1 - 1)) "$IX1" "$IY1" '#808080'
            rect $((IX1 - 1)) "$IY0" "$IX1" "$IY1" '#808080'
        fi
    done
    span 0; first=$SPAN_START
    span 9; last=$((SPAN_START + SPAN_W - 1))
    # Cell lines first, so that block lines cross over them.
    for k in 1 2 4 5 7 8 0 3 6 9; do
        span "$k"
        local colour=$line
        ((k % 3 == 0)) && colour=$block
        rect "$SPAN_START" "$first" $((SPAN_START + SPAN_W - 1)) "$last" "$colour"
        rect "$first" "$SPAN_START" "$last" $((SPAN_START + SPAN_W - 1)) "$colour"
    done
}

draw_tiles() {
    local c first last
    span 0; first=$SPAN_START
    span 9; last=$((SPAN_START + SPAN_W - 1))
    rect "$first" "$first" "$last" "$last" "$surround"
    for ((c = 0; c < 81; c++)); do
        interior $((c % 9)) $((c / 9))
        [ -n "$shadow" ] && tile $((IX0 + 2)) $((IY0 + 2)) $((IX1 + 2)) $((IY1 + 2)) "$shadow"
        cell_fill "$c"
        tile "$IX0" "$IY0" "$IX1" "$IY1" "$FILL"
    done
}

# tile X0 Y0 X1 Y1 COLOUR: a rect, its corners rounded by the style's radius.
tile() {
    if ((radius == 0)); then
        rect "$@"
    else
        MVG+=" fill '$5' roundrectangle $(($1 + DX)),$(($2 + DY)) $(($3 + DX)),$(($4 + DY)) $radius,$radius"
    fi
}

# A selection shown as a frame inside the cell instead of a fill.
draw_frame() {
    [ -n "$frame" ] && [ -n "$SELECTED" ] || return 0
    interior $((SELECTED % 9)) $((SELECTED / 9))
    rect "$IX0" "$IY0" "$IX1" $((IY0 + 2)) "$frame"
    rect "$IX0" $((IY1 - 2)) "$IX1" "$IY1" "$frame"
    rect "$IX0" "$IY0" $((IX0 + 2)) "$IY1" "$frame"
    rect $((IX1 - 2)) "$IY0" "$IX1" "$IY1" "$frame"
}

# halves N: HALVES gets N / 2 written out, "-3.5" for -7.
halves() {
    local n=$1 sign=
    ((n < 0)) && sign=- n=$((-n))
    HALVES=$sign$((n / 2)).$((n % 2 * 5))
}

# text FONT HEIGHT INK X2 Y2 DIGIT: the digit's ink centred on the pixel
# (X2 / 2, Y2 / 2) of the board, halves allowed. With gravity center a text's
# position counts from the capture's middle pixel, (SIZE - 1) / 2.
text() {
    glyph "$1" "$2"
    local x2=$(($4 + 2 * (DX + GX) - SIZE + 1)) y2=$(($5 + 2 * (DY + GY) - SIZE + 1))
    halves "$x2"
    local x=$HALVES
    halves "$y2"
    MVG+=" $GLYPH fill '$3' text $x,$HALVES '${DIGITS[$6]}'"
}

draw_digits() {
    local c d ink font cx cy step_x step_y
    MVG+=" gravity center"
    for ((c = 0; c < 81; c++)); do
        interior $((c % 9)) $((c / 9))
        cx=$((IX0 + IX1)) cy=$((IY0 + IY1))  # twice the middle pixel's place
        local picked=0
        [ -n "$SELECTED" ] && ((c == SELECTED)) && [ -n "$selected_ink" ] && picked=1
        if ((CELLS[c] != 0)); then
            if ((GIVEN[c])); then font=$given ink=$given_ink; else font=$entered ink=$entered_ink; fi
            [ -n "$conflict_ink" ] && ((!GIVEN[c])) && is_conflict "$c" && ink=$conflict_ink
            ((picked)) && ink=$selected_ink
            text "$font" "$height" "$ink" "$cx" "$cy" "${CELLS[c]}"
            continue
        fi
        ink=$pencil_ink
        ((picked)) && ink=$selected_ink
        step_x=$(((IX1 - IX0 + 1) / 3)) step_y=$(((IY1 - IY0 + 1) / 3))
        for ((d = 1; d <= 9; d++)); do
            ((MARKS[c] >> (d - 1) & 1)) || continue
            text "$pencil_font" "$pencil" "$ink" $((cx + ((d - 1) % 3 - 1) * 2 * step_x)) \
                $((cy + ((d - 1) / 3 - 1) * 2 * step_y)) "$d"
        done
    done
}

# draw FILE: the current board in the current style, its corner at (DX, DY)
# of a SIZE x SIZE capture.
draw() {
    MVG="stroke none"
    if [ "$kind" = tiles ]; then draw_tiles; else draw_lines; fi
    draw_frame
    draw_digits
    convert -size "${SIZE}x$SIZE" "xc:$surround" -draw "$MVG" "$1"
}

# --- the run ------------------------------------------------------------------

declare -A EXPECTED CORNER
IMAGES=()
image=0
for row in "${STYLES[@]}"; do
    read -r -d "" -a fields <<<"$row" || true  # a row spans lines
    name=${fields[0]}
    for board in 1 2; do
        reset_style
        for field in "${fields[@]:1}"; do
            [[ -v ${field%%=*} ]] || { echo "$name: no style setting ${field%%=*}" >&2; exit 2; }
            declare "${field%%=*}=${field#*=}"
        done
        DIGITS=("${LINING[@]}")
        [ "$figures" = fullwidth ] && DIGITS=("${FULLWIDTH[@]}")
        make_board $((BOARD_SEED + image * 7919))
        CONFLICT=()
        [ -n "$conflict" ] && add_conflict
        SELECTED=
        if [ -n "$selected$frame" ]; then
            if ((board == 1)); then choose_selected filled; else choose_selected empty; fi
        fi
        IFS=, read -r DX DY <<<"${OFFSETS[image % ${#OFFSETS[@]}]}"
        SIZE=$CAPTURE
        ((image % 3 == 2)) && SIZE=$LARGE_CAPTURE
        file="$WORK/$name-$board.png"
        draw "$file"
        IMAGES+=("$file")
        EXPECTED[$file]=$(board_text)
        CORNER[$file]="$DX $DY $SIZE"
        image=$((image + 1))
    done
done

# The wrong cells of one reading as "rNcM expected X read Y", those the reader
# itself doubted marked so.
wrong_cells() {
    local expected=$1 got=$2 doubtful=" $3 " i out=
    for ((i = 0; i < 81; i++)); do
        [ "${expected:i:1}" = "${got:i:1}" ] && continue
        out+=" r$((i / 9 + 1))c$((i % 9 + 1)) expected ${expected:i:1} read ${got:i:1}"
        [[ "$doubtful" == *" $i "* ]] && out+=" (doubtful)"
        out+=";"
    done
    echo "${out# }"
}

passed=0 failed=0
[ -n "$KEEP" ] && mkdir -p "$KEEP"
while IFS='|' read -r file board doubtful x y error; do
    read -r dx dy size <<<"${CORNER[$file]}"
    problems=
    if [ -n "$error" ]; then
        problems=$error
    else
        problems=$(wrong_cells "${EXPECTED[$file]}" "$board" "$doubtful")
        if ((x - dx > CORNER_TOLERANCE || dx - x > CORNER_TOLERANCE || y - dy > CORNER_TOLERANCE ||
            dy - y > CORNER_TOLERANCE)); then
            problems+="${problems:+ }corner read at $x,$y, drawn at $dx,$dy"
        fi
    fi
    name=$(basename "$file" .png)
    if [ -z "$problems" ]; then
        echo "ok     $name"
        passed=$((passed + 1))
        continue
    fi
    echo "FAILED $name (corner $dx,$dy, $size px): $problems"
    failed=$((failed + 1))
    if [ -n "$KEEP" ]; then
        cp "$file" "$KEEP/"
        printf 'expected %s\nread     %s\n%s\n' "${EXPECTED[$file]}" "$board" "$problems" >"$KEEP/$name.txt"
    fi
done < <("$CLI" --json read "${IMAGES[@]}" 2>/dev/null |
    jq -r '[.image, (.board // ""), ([.doubtful[]? | .y * 9 + .x] | map(tostring) | join(" ")),
            (.grid.x // 0), (.grid.y // 0), (.error // "")] | map(tostring) | join("|")')

# A run cut short (a drawing that stopped, a reading missing) passes nothing.
((passed + failed == 2 * ${#STYLES[@]})) || failed=$((2 * ${#STYLES[@]} - passed))
echo "$passed passed, $failed failed"
((failed == 0))

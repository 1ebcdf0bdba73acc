/*
 * Builds the table of board drawings as CaptureStyle rows. FaceTour gives each listed face one row
 * and picks its other features by strides through short lists; the remaining groups are written
 * out by hand. A handwritten row starts in Row, which looks up its face and palette by name, and
 * may pass through small wrappers that each change one field. CorpusStyles joins the groups and
 * names the rows last, when their fields are final. An unknown face or palette name throws, so a
 * misspelling stops the whole table.
 */
#include "corpus_styles.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "face_lists.h"
#include "palettes.h"
#include "style_name.h"

namespace devyatik::drawing {
namespace {

// Twelve pixels more than the board's 477: shifted by +6 the board ends at 483 and 6 pixels of
// surround remain past it; shifted by -6 it ends at 471 and 18 remain.
constexpr int kLargeCapture = 489;

// Games draw pencil marks at a third to two thirds of their digits' height,
// small enough to tell a lone mark from a digit by size; the smallest mark
// still legible on a screen is 9 px.
constexpr double kMostPencilShare = 0.65;
constexpr int kSmallestPencil = 9;

int PencilFor(int digitHeight, int wanted) {
    return std::max(kSmallestPencil, std::min(wanted, static_cast<int>(kMostPencilShare * digitHeight)));
}

// In order: kind, line between cells, line between blocks, tile radius. Pitch and Steps keep their
// defaults, so these grids are evenly spaced at 53 px. Reordering Grid's integer fields would
// still compile but swap their meanings.
constexpr Grid kLines1Blocks3{GridKind::Lines, 1, 3, 0};
constexpr Grid kLines2Blocks4{GridKind::Lines, 2, 4, 0};
constexpr Grid kLines1Blocks4{GridKind::Lines, 1, 4, 0};
constexpr Grid kLines1Alike{GridKind::Lines, 1, 1, 0};
constexpr Grid kLines2Alike{GridKind::Lines, 2, 2, 0};
constexpr Grid kLines3Alike{GridKind::Lines, 3, 3, 0};
constexpr Grid kRoundedTiles{GridKind::Tiles, 2, 6, 6};
constexpr Grid kFlatTiles{GridKind::Tiles, 3, 3, 0};
// Not among FaceTour's grids, so it is drawn just where a handwritten row asks for it.
constexpr Grid kRoundedTilesEven{GridKind::Tiles, 4, 4, 9};

FontFace Face(const std::string& name) {
    for (const auto& list : {TemplateFaces(), UnseenFaces()})
        for (const FontFace& face : list)
            if (face.Name == name) return face;
    throw std::logic_error("no face named " + name + " in the face lists");
}

// DigitPainter detects old-style digits in a font by measuring them and then draws them whichever
// Figures it is given; setting the field by name keeps the row true to what is drawn.
bool DrawsOldStyleFigures(const FontFace& face) { return face.Name == "EB Garamond"; }

Palette PaletteNamed(const std::string& name) {
    // The single palette is wrapped in a vector because the braced list needs elements of one
    // type.
    for (const auto& list : {LightPalettes(), DarkPalettes(), std::vector<Palette>{MonoInkPalette()}})
        for (const Palette& palette : list)
            if (palette.Name == name) return palette;
    throw std::logic_error("no palette named " + name);
}

// Every face once, each in a different mix of palette, grid, height, centring
// and offset: strides coprime with the lists' lengths walk through them all.
std::vector<CaptureStyle> FaceTour() {
    std::vector<FontFace> faces = TemplateFaces();
    for (FontFace& face : UnseenFaces()) faces.push_back(std::move(face));
    std::vector<Palette> palettes = LightPalettes();
    for (Palette& palette : DarkPalettes()) palettes.push_back(std::move(palette));
    const std::array grids{kLines1Blocks3, kLines2Blocks4, kRoundedTiles, kLines1Alike,
                           kLines1Blocks4, kLines3Alike,   kLines2Alike,  kFlatTiles};
    const std::array heights{14, 16, 18, 20, 22, 24, 26, 28, 30, 32};
    // Eleven entries against ten heights and eight grids: a height meets the same offset again
    // after 110 rows, a grid after 88.
    const std::array<std::pair<int, int>, 11> offsets{
        {{0, 0}, {-6, 3}, {4, -6}, {6, 1}, {-3, 6}, {2, -2}, {-1, -4}, {5, 5}, {-5, 0}, {0, -1}, {3, 4}}};
    std::vector<CaptureStyle> rows;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        CaptureStyle row;
        row.Face = faces[i];
        // The stride of 3 visits the heights as 14, 20, 26, 32, 18, 24, 30, 16, 22, 28 and then
        // starts over. It must share no factor with the list's length, here or for the grids
        // below: with nine grids it would reach just three.
        row.DigitHeight = heights[i * 3 % heights.size()];
        row.DigitFigures = DrawsOldStyleFigures(faces[i]) ? Figures::OldStyle : Figures::Lining;
        row.DigitCentring = i % 3 == 0 ? Centring::Ink : Centring::FontBox;
        // Needs DigitHeight set first. Row 4 has 18 px digits and asks for 9 + 4 = 13, so it gets
        // 11.
        row.PencilHeight = PencilFor(row.DigitHeight, kSmallestPencil + static_cast<int>(i % 5));
        row.Colours = palettes[i % palettes.size()];
        row.Lines = grids[i * 3 % grids.size()];
        row.Dx = offsets[i % offsets.size()].first;
        row.Dy = offsets[i % offsets.size()].second;
        // One row in five, and 5 divides the number of heights, so the large captures of this tour
        // have digits of 18 or 28 px.
        row.CaptureSize = i % 5 == 4 ? kLargeCapture : kBoardPixels;
        rows.push_back(row);
    }
    return rows;
}

// Fields not set here keep CaptureStyle's defaults, such as font-box centring and a board-sized
// capture. The default pencil height of 10 is the wish given to PencilFor, so a 14 px row gets 9.
CaptureStyle Row(const std::string& face, const std::string& palette, const Grid& grid, int height, int dx, int dy) {
    CaptureStyle row;
    row.Face = Face(face);
    row.Colours = PaletteNamed(palette);
    row.Lines = grid;
    row.DigitHeight = height;
    row.PencilHeight = PencilFor(height, row.PencilHeight);
    row.DigitFigures = DrawsOldStyleFigures(row.Face) ? Figures::OldStyle : Figures::Lining;
    row.Dx = dx;
    row.Dy = dy;
    return row;
}

// These wrappers take a row by value and return the changed copy, so they nest in any order as
// long as each sets a different field.
CaptureStyle Centred(CaptureStyle row) { return row.DigitCentring = Centring::Ink, row; }
CaptureStyle Large(CaptureStyle row) { return row.CaptureSize = kLargeCapture, row; }
CaptureStyle OldStyle(CaptureStyle row) { return row.DigitFigures = Figures::OldStyle, row; }
CaptureStyle Pencil(CaptureStyle row, int height) { return row.PencilHeight = PencilFor(row.DigitHeight, height), row; }
CaptureStyle EnteredIn(CaptureStyle row, Weight weight) { return row.EnteredWeight = weight, row; }

// Given and entered digits in one ink, told apart by weight.
std::vector<CaptureStyle> WeightRows() {
    return {
        EnteredIn(Row("DejaVu Sans Bold", "light-mono-ink", kLines1Blocks3, 26, 0, 0), Weight::Normal),
        EnteredIn(Row("Roboto Bold", "light-mono-ink", kLines1Blocks4, 28, 2, -3), Weight::Light),
        EnteredIn(Centred(Row("Lato Black", "dark-charcoal", kLines2Blocks4, 24, -4, 1)), Weight::Light),
        EnteredIn(Row("Roboto Thin", "light-mono-ink", kLines1Alike, 30, 1, 5), Weight::Bold),
        EnteredIn(Row("Liberation Sans", "light-mono-ink", kRoundedTiles, 22, -2, 0), Weight::Bold),
    };
}

// Old-style figures: EB Garamond's own, and made up from lining faces.
std::vector<CaptureStyle> OldStyleRows() {
    // The first three need no OldStyle wrapper, because Row sets their figures from the face's
    // name.
    return {
        Row("EB Garamond", "dark-navy", kLines2Blocks4, 26, -3, -3),
        Centred(Row("EB Garamond", "light-paper", kRoundedTiles, 22, 6, 0)),
        Row("EB Garamond", "light-classic", kLines1Alike, 18, 0, 6),
        OldStyle(Row("DejaVu Serif", "light-classic", kLines1Blocks3, 26, 0, 0)),
        OldStyle(Centred(Row("Nimbus Roman", "light-paper", kLines1Blocks4, 28, -2, 2))),
        OldStyle(Row("Liberation Serif", "dark-green", kLines2Blocks4, 24, 3, -1)),
        OldStyle(Centred(Row("Open Sans", "dark-charcoal", kLines1Alike, 22, -6, -2))),
        OldStyle(Row("Caladea", "light-shaded-blocks", kFlatTiles, 20, 4, 4)),
        OldStyle(Row("Lato Light", "light-pastel", kLines2Alike, 28, 1, -5)),
    };
}

// The board's corner at every extreme the pointer can leave it.
std::vector<CaptureStyle> OffsetRows() {
    // At board size, -6 loses the board's first 6 pixels on that axis and bares 6 of surround at
    // the far edge; +6 does the reverse. The Large rows keep the far edge at +6, but still lose
    // the first 6 pixels at -6.
    return {
        Row("Nimbus Sans", "light-classic", kLines1Blocks3, 28, -6, -6),
        Row("FreeSans", "dark-charcoal", kLines2Blocks4, 26, 6, 6),
        Row("Tahoma", "light-shaded-blocks", kLines1Blocks3, 24, -6, 6),
        Row("Carlito", "dark-navy", kLines1Alike, 30, 6, -6),
        Large(Row("DejaVu Sans", "light-pastel", kLines1Blocks4, 26, -6, -6)),
        Large(Row("Hack", "dark-green", kRoundedTiles, 24, 6, 6)),
        Large(Centred(Row("Cantarell", "light-paper", kLines2Alike, 22, 6, -6))),
        Large(Row("C059", "dark-charcoal", kLines3Alike, 28, -6, 6)),
        Row("URW Gothic", "light-classic", kLines2Blocks4, 26, -6, 0),
        Row("P052", "dark-navy", kLines1Blocks3, 24, 0, -6),
        Centred(Row("Fira Code", "light-shaded-blocks", kFlatTiles, 22, 6, 0)),
        Row("Comic Neue", "dark-green", kLines1Blocks4, 28, 0, 6),
    };
}

// The smallest and largest digits, with the smallest and largest marks beside them.
std::vector<CaptureStyle> HeightRows() {
    // At 14 px the cap leaves 9 as the largest mark; at 32 px it is 20, so the marks asked for
    // pass unchanged.
    return {
        Pencil(Row("DejaVu Sans Mono", "light-classic", kLines1Blocks3, 14, 1, 1), 9),
        Pencil(Centred(Row("Inconsolata", "dark-navy", kLines2Blocks4, 14, -3, 2)), 9),
        Pencil(Row("Liberation Mono", "light-pastel", kRoundedTilesEven, 14, 2, -2), 9),
        Pencil(Row("DejaVu Sans Bold", "dark-green", kLines1Blocks3, 32, -1, 3), 12),
        Pencil(Centred(Row("FreeSerif", "light-paper", kLines3Alike, 32, 4, -4)), 13),
        Pencil(Row("URW Bookman", "dark-charcoal", kFlatTiles, 32, -5, -1), 10),
        Pencil(Row("Linux Libertine", "light-classic", kLines2Blocks4, 32, 3, 2), 9),
    };
}

// Tiles on the game's background instead of lines, light and dark.
std::vector<CaptureStyle> TileRows() {
    return {
        Row("Open Sans", "light-classic", kRoundedTilesEven, 26, 0, 0),
        Centred(Row("Roboto Bold", "dark-charcoal", kRoundedTiles, 24, -4, 4)),
        Row("Nimbus Mono PS", "dark-navy", kFlatTiles, 26, 2, 3),
        Row("DejaVu Sans ExtraLight", "light-pastel", kRoundedTiles, 30, -2, -5),
        Centred(Row("FreeMono", "dark-green", kRoundedTilesEven, 28, 5, -2)),
    };
}

}  // namespace

std::vector<CaptureStyle> CorpusStyles() {
    std::vector<CaptureStyle> rows = FaceTour();
    // Each group is copied because the elements of a braced list are const, and rows could not be
    // moved out of them.
    for (auto part : {WeightRows(), OldStyleRows(), OffsetRows(), HeightRows(), TileRows()})
        for (CaptureStyle& row : part) rows.push_back(std::move(row));
    // The wrappers change rows after Row has made them, so a name taken earlier would miss those
    // changes.
    for (CaptureStyle& row : rows) row.Name = DescribeStyle(row);
    return rows;
}

}  // namespace devyatik::drawing

/*
 * Builds a one-line label for a drawing style by appending parts in a fixed order, from colours
 * and face to offset and capture size. DescribeStyle leaves the grid's wording to two helpers, and
 * parts at their usual value are mostly left out.
 */
#include "style_name.h"

#include <cstdio>

namespace devyatik::drawing {
namespace {

// Zero counts as positive, so 0 gives "+0" and -6 gives "-6".
std::string Signed(int v) { return (v < 0 ? "-" : "+") + std::to_string(v < 0 ? -v : v); }

std::string DescribeGrid(const Grid& grid) {
    const std::string cell = std::to_string(grid.CellLine) + "px";
    const std::string block = std::to_string(grid.BlockLine) + "px";
    // For tiles the two line widths are gaps: 2 and 4 give "gaps 2px/4px", equal ones a single
    // number.
    if (grid.Kind == GridKind::Tiles) {
        const std::string shape = grid.TileRadius > 0 ? "rounded tiles" : "flat tiles";
        return shape + " gaps " + (grid.CellLine == grid.BlockLine ? cell : cell + "/" + block);
    }
    if (grid.CellLine == grid.BlockLine) return "lines " + cell + " alike";
    return "lines " + cell + " blocks " + block;
}

// The pitch only where it is not the usual 53 px, so that the usual rows keep their names.
std::string DescribeSpacing(const Grid& grid) {
    // A nonzero first step means uneven spacing; the steps are then listed and Pitch is not
    // mentioned.
    if (grid.Steps[0] != 0) {
        std::string steps;
        for (const int step : grid.Steps) steps += (steps.empty() ? "" : "/") + std::to_string(step);
        return ", steps " + steps;
    }
    if (grid.Pitch == kCellPixels) return "";
    char pitch[32];
    // %g drops trailing zeros, so 52.5 stays "52.5" and 64.0 becomes "64".
    std::snprintf(pitch, sizeof pitch, ", pitch %gpx", grid.Pitch);
    return pitch;
}

}  // namespace

std::string DescribeStyle(const CaptureStyle& style) {
    std::string name = style.Colours.Name + " " + style.Face.Name;
    if (style.EnteredWeight) name += std::string(" (entered ") + WeightName(*style.EnteredWeight) + ")";
    name += " " + std::to_string(style.DigitHeight) + "px";
    if (style.DigitFigures == Figures::OldStyle) name += " old-style";
    name += ", pencil " + std::to_string(style.PencilHeight) + "px";
    name += ", " + DescribeGrid(style.Lines) + DescribeSpacing(style.Lines);
    name += style.DigitCentring == Centring::Ink ? ", ink-centred" : ", box-centred";
    name += ", offset(" + Signed(style.Dx) + "," + Signed(style.Dy) + ")";
    if (style.CaptureSize != kBoardPixels) name += ", capture " + std::to_string(style.CaptureSize) + "px";
    return name;
}

}  // namespace devyatik::drawing

#pragma once

#include <array>
#include <vector>

#include "cell_glyph.h"

namespace devyatik::reader {

// Cells whose glyphs are one drawing, so one digit. Two cells that share a
// row, column or block never join one group: a digit stands once per unit.
struct GlyphGroups {
    std::array<int, 81> GroupOf{};            // -1 for a cell without a digit
    std::vector<std::vector<int>> Members;    // cells of each group
    // Groups that may not hold the same digit: they meet in a unit and do
    // not look alike. Groups that look alike but meet in a unit (a digit the
    // player entered twice) may.
    std::vector<std::vector<bool>> MustDiffer;
};

// `digits` holds the glyph of every cell that has a digit (Present false
// for the others).
GlyphGroups GroupGlyphs(const std::array<Glyph, 81>& digits);

}  // namespace devyatik::reader

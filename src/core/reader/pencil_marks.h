#pragma once

#include <array>

#include "cell_glyph.h"

namespace devyatik::reader {

// Leaves only the glyphs that are digits: drops the pencil marks, told by
// their size against the board's digits, the marks beside them, their ink,
// their likeness to the board's full-size digits and their place in the
// cell. Returns which of the glyphs kept are short (an old-style 1 or 2, or
// a mark that none of these gave away).
std::array<bool, 81> DropPencilMarks(std::array<Glyph, 81>& glyphs);

// Glyphs below this share of the board's digit height are short: an
// old-style 1 or 2, or a pencil mark that the cell, the ink and the board's
// other digits must tell apart.
inline constexpr float kShortShare = 0.8F;

}  // namespace devyatik::reader

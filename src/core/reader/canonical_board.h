#pragma once

#include <array>

#include "bitmap.h"
#include "picture.h"

namespace devyatik::reader {

// The digits are read at one size: a board of any pitch is first redrawn
// with 53-px cells, its top-left line crossing kCanonicalMargin pixels in,
// which is how the reader's every threshold was measured.
inline constexpr int kCanonicalPitch = 53;
inline constexpr int kCanonicalMargin = 6;
inline constexpr int kCanonicalSize = 9 * kCanonicalPitch + 4 * kCanonicalMargin;

// Redraws the board whose line middles lie at `columns` and `rows` (picture
// pixels, a pixel's middle at its index) so that line k lies at
// kCanonicalMargin + 53k each way: each cell is scaled on its own, so lines
// a game spaced unevenly come out even. A board at 53 px with its lines on
// whole pixels is copied unchanged. What lies off the picture repeats its edge.
Picture CanonicalBoard(const Bitmap& picture, const std::array<double, 10>& columns, const std::array<double, 10>& rows);

}  // namespace devyatik::reader

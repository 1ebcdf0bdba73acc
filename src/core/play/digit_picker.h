#pragma once

#include <array>
#include <optional>

#include "bitmap.h"
#include "geometry.h"

namespace devyatik {

// Digit buttons 1-9 that a game showed after a click on a cell, in the
// pixels of the pictures they were found in.
struct DigitPicker {
    // Digit d's button at [d - 1]: the square round its digit reaching
    // halfway to the nearest other digit.
    std::array<TRect, 9> Buttons{};

    TPoint Centre(int digit) const;
    bool Holds(int digit, TPoint point) const;
};

// Looks for digit buttons that appeared between two pictures of one screen
// area, taken before and after a click on `cell` (the pictures' pixels):
// nine digits 1-9, each once, of one size, in whatever layout, near the
// cell. The cell itself is left out (a game marks the cell it selects).
// Empty when the click opened no picker.
std::optional<DigitPicker> FindDigitPicker(const Bitmap& before, const Bitmap& after, TRect cell);

}  // namespace devyatik

#pragma once

#include <array>
#include <cstdint>

namespace devyatik {

// What the grid shows of one cell. Empty cells (lime, taking double-clicks)
// are decided at a refresh only: a digit stepped in by double-clicks keeps
// its cell lime until the next refresh.
struct ShownCell {
    std::uint8_t Digit = 0;
    bool Empty = true;
};

// The 81 cells as shown, row after row (index y * 9 + x). Nothing is shown
// until the first refresh builds the grid.
struct CellGrid {
    bool Built = false;
    std::array<ShownCell, 81> Cells{};
};

}  // namespace devyatik

#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "geometry.h"
#include "units.h"

namespace devyatik {

// A digit that stands more than once in one row, column or block.
struct Conflict {
    int digit = 0;
    UnitKind unit = UnitKind::Row;
    int index = 0;              // 0-8; blocks left to right, then top to bottom
    std::vector<TPoint> cells;  // where the digit stands in the unit, in reading order
    friend bool operator==(const Conflict&, const Conflict&) = default;
};

// Every clash on the board: rows first, then columns, then blocks, each in
// order, and within a unit by digit. A digit twice in a row and a block is
// two conflicts.
std::vector<Conflict> FindConflicts(const std::array<std::uint8_t, 81>& cells);

}  // namespace devyatik

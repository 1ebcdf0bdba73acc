#pragma once

#include <cstdint>
#include <vector>

#include "candidate_grid.h"
#include "deduction.h"

namespace devyatik {

// One pencil mark taken out: `digit` can no longer go in `cell`.
struct Elimination {
    std::uint8_t cell = 0;
    std::uint8_t digit = 0;
    friend bool operator==(Elimination, Elimination) = default;
};

// What one technique found: the cells and digits of its pattern and the
// candidates it removes. A step is data; the window words it.
//
// `cells` holds the pattern's cells in the order its explanation names them
// (for a chain, the chain from end to end); `digits` the digits the pattern
// is about; `units` the rows, columns or blocks it lies in (unit ids of
// kUnitCells), where it has any to name.
struct TechniqueStep {
    Deduction technique = Deduction::None;
    std::vector<std::uint8_t> cells;
    DigitMask digits = 0;
    std::vector<std::uint8_t> units;
    std::vector<Elimination> removed;
    friend bool operator==(const TechniqueStep&, const TechniqueStep&) = default;
};

// Every technique has this shape: look at the grid and return the first step
// that removes at least one candidate, in a fixed order of units, cells and
// digits, or false with `step` untouched.
using TechniqueFinder = bool (*)(const CandidateGrid& grid, TechniqueStep& step);

// Gathers the candidates of `digit` among `targets` as eliminations of a step.
inline void RemoveFrom(const CandidateGrid& grid, CellSet targets, int digit, TechniqueStep& step) {
    targets.ForEach([&](int cell) {
        if (grid.Has(cell, digit))
            step.removed.push_back({static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(digit)});
    });
}

}  // namespace devyatik

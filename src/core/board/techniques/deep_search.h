#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "deduction.h"
#include "technique_step.h"

namespace devyatik {

// How the last grid of a deep move gives its digit: the one place left for
// the digit in a block, row or column, or the one digit left for the cell.
enum class SingleKind : std::uint8_t { Block, Row, Column, Cell };

struct SinglePlacement {
    int cell = -1;
    int digit = 0;
    SingleKind kind = SingleKind::Cell;
    int unit = -1;  // the unit id for a block, row or column; -1 for a cell
    friend bool operator==(const SinglePlacement&, const SinglePlacement&) = default;
};

// A move found past the seven deductions: the steps that removed pencil
// marks, in the order they were taken, and the single they left. `by` is
// the hardest technique among the steps, or BySolution when none led to a
// digit and the solution gave it (then `placement` is empty).
struct DeepMove {
    int cell = -1;
    int digit = 0;
    Deduction by = Deduction::None;
    std::vector<TechniqueStep> steps;
    SinglePlacement placement;
    // Steps a technique offered that would have removed the solution's own
    // digit, dropped unused. Always 0 unless a technique is wrong; the
    // tests hold it to 0.
    int unsoundSteps = 0;
    Deduction firstUnsound = Deduction::None;
};

// The first single on the grid: blocks, then rows, then columns (each in
// order, digits ascending), then cells in reading order.
SinglePlacement FindSingle(const CandidateGrid& grid);

// The next move on a board with exactly one solution, `solution`, where
// none of the seven deductions places a digit. Never empty: a board with
// an empty cell always gets a move, from the solution if need be.
DeepMove FindDeepMove(const std::array<std::uint8_t, 81>& cells, const std::array<std::uint8_t, 81>& solution);

// The same on pencil marks carried from the moves before: `marks` keeps the
// steps' eliminations (not the move's digit), so that the next move starts
// where this one left off rather than finding them all again. Marks are
// sound to carry while the board only gains the solution's digits.
DeepMove FindDeepMove(CandidateGrid& marks, const std::array<std::uint8_t, 81>& solution);

}  // namespace devyatik

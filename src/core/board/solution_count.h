#pragma once

#include <array>
#include <cstdint>

namespace devyatik {

enum class SolutionCount { None, One, Several };

// How many ways the empty cells (0) of a board can be filled so that every
// row, column and block holds each digit once; the search stops at the second.
// A board with a digit twice in a unit has none. When there is a solution,
// the first one found is written to `firstSolution` (with Several, which of
// them is unspecified); otherwise it is left alone. Throws std::out_of_range
// for a value above 9. Allocates nothing.
SolutionCount CountSolutions(const std::array<std::uint8_t, 81>& cells,
                             std::array<std::uint8_t, 81>* firstSolution = nullptr);

}  // namespace devyatik

#pragma once

#include <array>
#include <optional>
#include <vector>

#include "canonical_board.h"
#include "picture.h"

namespace devyatik::reader {


// The ten lines across one direction of the board: where each one's middle
// lies in the picture and how thick it is. Lines cut off by the picture's
// edge are placed where the others say they must be.
struct Lines {
    std::array<int, 10> At{};
    std::array<int, 10> Width{};
};

struct Grid {
    Lines Columns;  // the vertical lines, left to right
    Lines Rows;     // the horizontal lines, top to bottom
};

// How line-like each column (or row) of the picture is: for every pixel, how
// much it stands out from its neighbours on both sides at once, taken at the
// level that most of the column reaches. A grid line runs the whole board and
// scores high; a digit's stroke covers a small part of a column, and the edge
// of a tinted row or a filled cell is a step, not a ridge.
// Every `sampleStep`-th line of pixels across is looked at (every second
// one is plenty for a board's lines, and a large board needs fewer).
std::vector<int> ColumnProfile(const Picture& picture, int sampleStep = 2);
std::vector<int> RowProfile(const Picture& picture, int sampleStep = 2);

// Finds the ten lines with 53-pixel spacing in a profile, the first one near
// position 0. Empty when the profile shows no such lattice.
std::optional<Lines> FindLines(const std::vector<int>& profile);

std::optional<Grid> FindGrid(const Picture& picture);

// The ten lines of a board whose lattice is roughly known (its first line
// near `first`, `pitch` pixels apart, fractions allowed), each where it is
// seen: the middle of a line two pixels wide lies between them. Lines not
// seen are placed on the lattice the seen ones lie on. Empty when fewer
// than eight lines are seen on one lattice.
struct FittedLines {
    std::array<double, 10> At{};
    std::array<int, 10> Width{};
};
std::optional<FittedLines> FitLines(const std::vector<int>& profile, double first, double pitch);

}  // namespace devyatik::reader

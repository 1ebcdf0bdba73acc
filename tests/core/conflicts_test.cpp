/*
 * Checks FindConflicts against a table of boards, each paired with the complete list of clashes it
 * must return. Boards are built from a few scattered digits or by altering one cell of a solved
 * grid. One parameterised test compares the returned vector with the expected one, so the order of
 * conflicts and of their cells matters as much as their content.
 */
#include <gtest/gtest.h>

#include "boards.h"
#include "conflicts.h"

namespace devyatik {

// Stands outside the unnamed namespace, where GoogleTest's argument-dependent lookup would not
// find it for a Conflict.
void PrintTo(const Conflict& c, std::ostream* os) {
    *os << c.digit << " in unit " << static_cast<int>(c.unit) << " " << c.index << " at";
    for (const TPoint p : c.cells) *os << " (" << p.X << ", " << p.Y << ")";
}

namespace {

using testing::Cells;
using testing::With;
using U = UnitKind;

struct ConflictCase {
    const char* name;
    Cells board;
    std::vector<Conflict> expected;
    friend void PrintTo(const ConflictCase& c, std::ostream* os) { *os << c.name; }
};

class Conflicts : public ::testing::TestWithParam<ConflictCase> {};

TEST_P(Conflicts, NamesEveryClashInOrder) {
    const auto& c = GetParam();
    EXPECT_EQ(FindConflicts(c.board), c.expected);
}

Cells Solved() {
    return testing::FromText(
        "534678912672195348198342567859761423426853791713924856961537284287419635345286179");
}

Cells SolvedWith(int x, int y, int digit) {
    Cells g = Solved();
    // Cells run row by row: (1, 0) is index 1, (0, 1) is index 9.
    g[y * 9 + x] = static_cast<std::uint8_t>(digit);
    return g;
}

// Blocks count row by row as y / 3 * 3 + x / 3, so (8, 5) lies in block 3 + 2 = 5. A digit met
// three times in a unit makes one conflict of three cells, not three pairs, while a pair sharing
// both row and block is reported once for each.
INSTANTIATE_TEST_SUITE_P(
    Boards, Conflicts,
    ::testing::Values(
        ConflictCase{"empty_board", Cells{}, {}},
        ConflictCase{"solved_grid", Solved(), {}},
        ConflictCase{"same_digit_far_apart", With({{0, 0, 4}, {4, 4, 4}, {8, 8, 4}}), {}},
        ConflictCase{"row_only", With({{1, 6, 7}, {8, 6, 7}}), {{7, U::Row, 6, {{1, 6}, {8, 6}}}}},
        ConflictCase{"column_only", With({{5, 0, 2}, {5, 7, 2}}), {{2, U::Column, 5, {{5, 0}, {5, 7}}}}},
        // Listed row by row, not in the deductions' walk from the block's centre.
        ConflictCase{"block_only", With({{8, 5, 9}, {6, 3, 9}, {7, 4, 9}}),
                     {{9, U::Block, 5, {{6, 3}, {7, 4}, {8, 5}}}}},
        ConflictCase{"three_times_in_a_row", With({{8, 2, 3}, {0, 2, 3}, {4, 2, 3}}),
                     {{3, U::Row, 2, {{0, 2}, {4, 2}, {8, 2}}}}},
        ConflictCase{"row_and_block_at_once", With({{0, 0, 5}, {1, 0, 5}}),
                     {{5, U::Row, 0, {{0, 0}, {1, 0}}}, {5, U::Block, 0, {{0, 0}, {1, 0}}}}},
        // Rows, then columns, then blocks; within a unit by digit.
        ConflictCase{"several_units_and_digits",
                     With({{0, 8, 6}, {3, 8, 6}, {2, 8, 1}, {8, 8, 1}, {3, 0, 6}, {2, 7, 1}}),
                     {{1, U::Row, 8, {{2, 8}, {8, 8}}},
                      {6, U::Row, 8, {{0, 8}, {3, 8}}},
                      {1, U::Column, 2, {{2, 7}, {2, 8}}},
                      {6, U::Column, 3, {{3, 0}, {3, 8}}},
                      {1, U::Block, 6, {{2, 7}, {2, 8}}}}},
        // A 4 written over the 3 at (1, 0): row 0, column 1 and block 0 each
        // gain a second 4.
        ConflictCase{"one_wrong_digit_in_a_full_grid", SolvedWith(1, 0, 4),
                     {{4, U::Row, 0, {{1, 0}, {2, 0}}},
                      {4, U::Column, 1, {{1, 0}, {1, 8}}},
                      {4, U::Block, 0, {{1, 0}, {2, 0}}}}}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace devyatik

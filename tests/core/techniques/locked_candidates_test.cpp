/*
 * Draws locked digits on an open grid and checks what the pointing and claiming finders make of
 * them. The first test hands its cases to ExpectEachFound, which starts each on a new grid and
 * compares the removals and the pattern's cells. The second calls the finders directly on grids
 * where they have nothing to remove.
 */
#include <gtest/gtest.h>

#include "open_grid_case.h"
#include "technique_cases.h"
#include "techniques.h"

namespace devyatik {
namespace {

using namespace testing;

TEST(LockedCandidates, RemoveTheDigitBeyondTheMeetingOfBlockAndLine) {
    ExpectEachFound({
        {"pointing_along_a_row", Deduction::Pointing,
         [](CandidateGrid& g) { Exclude(g, 5, "1x2 2x2 3x2 1x3 2x3 3x3"); },
         Removed({"5@4x1", "5@5x1", "5@6x1", "5@7x1", "5@8x1", "5@9x1"}), "1x1 2x1 3x1"},
        {"pointing_down_a_column", Deduction::Pointing,
         [](CandidateGrid& g) { Exclude(g, 8, "4x4 6x4 4x5 6x5 4x6 6x6"); },
         Removed({"8@5x1", "8@5x2", "8@5x3", "8@5x7", "8@5x8", "8@5x9"}), "5x4 5x5 5x6"},
        {"claiming_from_a_row", Deduction::Claiming,
         [](CandidateGrid& g) { Exclude(g, 5, "4x1 5x1 6x1 7x1 8x1 9x1"); },
         Removed({"5@1x2", "5@2x2", "5@3x2", "5@1x3", "5@2x3", "5@3x3"}), "1x1 2x1 3x1"},
        {"claiming_from_a_column", Deduction::Claiming,
         [](CandidateGrid& g) { Exclude(g, 2, "9x1 9x2 9x3 9x4 9x5 9x6 9x7"); },
         Removed({"2@7x7", "2@8x7", "2@7x8", "2@8x8", "2@7x9", "2@8x9"}), "9x8 9x9"},
    });
}

TEST(LockedCandidates, FindNothingWhereTheLineIsAlreadyClear) {
    CandidateGrid g = OpenGrid();
    // 5 is locked into row 1 of block 1, but the rest of row 1 has no 5 left.
    Exclude(g, 5, "1x2 2x2 3x2 1x3 2x3 3x3 4x1 5x1 6x1 7x1 8x1 9x1");
    TechniqueStep step;
    // A pattern counts only if it removes something: 5 is left in 1x1, 2x1 and 3x1 alone, so
    // neither the row nor the block has another 5 to lose.
    EXPECT_FALSE(FindPointing(g, step));
    EXPECT_FALSE(FindClaiming(g, step));
    EXPECT_FALSE(FindPointing(OpenGrid(), step));
}

}  // namespace
}  // namespace devyatik

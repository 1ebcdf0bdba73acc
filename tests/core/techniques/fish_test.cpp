/*
 * Checks the fish finders on single-digit patterns carved out of an open grid. Each positive case
 * narrows a digit to a few places in the base lines, then states which marks must leave the cover
 * lines and, except for the jellyfish, which cells form the pattern. A last case calls the finders
 * directly on rows that miss the pattern.
 */
#include <gtest/gtest.h>

#include "open_grid_case.h"
#include "technique_cases.h"
#include "techniques.h"

namespace devyatik {
namespace {

using namespace testing;

// The digit out of every row but `rows` in the columns given.
std::vector<Elimination> ColumnsBut(int digit, std::initializer_list<int> columns, std::initializer_list<int> rows) {
    // Columns and rows count from 1, as in cell names, and become 0-based for CellIndex. Columns
    // {2, 8} without rows {1, 5} give 2 x 7 = 14 eliminations.
    std::vector<Elimination> removed;
    for (const int x : columns)
        for (int y = 1; y <= 9; ++y)
            if (std::find(rows.begin(), rows.end(), y) == rows.end())
                removed.push_back({static_cast<std::uint8_t>(CellIndex(x - 1, y - 1)), static_cast<std::uint8_t>(digit)});
    return removed;
}

TEST(Fish, TheBaseLinesPlacesClearTheCoverLines) {
    ExpectEachFound({
        {"x_wing_in_rows", Deduction::XWing,
         [](CandidateGrid& g) {
             Exclude(g, 5, "row 1 except 2x1 8x1");
             Exclude(g, 5, "row 5 except 2x5 8x5");
         },
         ColumnsBut(5, {2, 8}, {1, 5}), "2x1 8x1 2x5 8x5"},
        {"x_wing_in_columns", Deduction::XWing,
         [](CandidateGrid& g) {
             Exclude(g, 4, "column 3 except 3x2 3x7");
             Exclude(g, 4, "column 6 except 6x2 6x7");
         },
         Removed({"4@1x2", "4@2x2", "4@4x2", "4@5x2", "4@7x2", "4@8x2", "4@9x2", "4@1x7", "4@2x7", "4@4x7", "4@5x7",
                  "4@7x7", "4@8x7", "4@9x7"}),
         "3x2 3x7 6x2 6x7"},
        {"swordfish", Deduction::Swordfish,
         [](CandidateGrid& g) {
             // No two of these rows share both columns, so no pair makes an X-wing; only together
             // do three rows fill exactly columns 2, 5 and 8.
             Exclude(g, 5, "row 1 except 2x1 5x1");
             Exclude(g, 5, "row 5 except 5x5 8x5");
             Exclude(g, 5, "row 9 except 2x9 8x9");
         },
         ColumnsBut(5, {2, 5, 8}, {1, 5, 9}), "2x1 5x1 5x5 8x5 2x9 8x9"},
        {"jellyfish", Deduction::Jellyfish,
         [](CandidateGrid& g) {
             // Three places a row, so that no two rows form a smaller fish
             // or a strong link a chain could use.
             Exclude(g, 6, "row 1 except 1x1 4x1 7x1");
             Exclude(g, 6, "row 2 except 4x2 7x2 9x2");
             Exclude(g, 6, "row 5 except 1x5 7x5 9x5");
             Exclude(g, 6, "row 8 except 1x8 4x8 9x8");
         },
         ColumnsBut(6, {1, 4, 7, 9}, {1, 2, 5, 8})},
    });
}

TEST(Fish, NoFishWhenTheLinesSpreadOverMoreColumns) {
    CandidateGrid g = OpenGrid();
    Exclude(g, 5, "row 1 except 2x1 8x1");
    Exclude(g, 5, "row 5 except 2x5 7x5");  // three columns for two rows
    TechniqueStep step;
    EXPECT_FALSE(FindXWing(g, step));
    // A swordfish on columns 2, 7 and 8 would need a third row confined to them.
    EXPECT_FALSE(FindSwordfish(g, step));
}

}  // namespace
}  // namespace devyatik

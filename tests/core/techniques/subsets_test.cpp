/*
 * Checks that naked and hidden subsets of two, three and four cells are found in row 1 with
 * exactly the right removals. Naked cases narrow cells with Only and expect their digits gone from
 * the rest of the row; hidden cases confine digits with Exclude and expect the other digits gone
 * from the chosen cells. A last test draws near misses that must yield nothing.
 */
#include <gtest/gtest.h>

#include "open_grid_case.h"
#include "technique_cases.h"
#include "techniques.h"

namespace devyatik {
namespace {

using namespace testing;

// Every candidate of `digits` in row 1 outside the columns given.
std::vector<Elimination> RowOneBut(std::initializer_list<int> columns, std::string_view digits) {
    std::vector<Elimination> removed;
    // x counts from 0 and the given columns from 1, hence x + 1 below. Columns 1 and 5 with "37"
    // give 7 cells by 2 digits, 14 removals.
    for (int x = 0; x < 9; ++x) {
        if (std::find(columns.begin(), columns.end(), x + 1) != columns.end()) continue;
        for (const char d : digits)
            removed.push_back({static_cast<std::uint8_t>(CellIndex(x, 0)), static_cast<std::uint8_t>(d - '0')});
    }
    return removed;
}

// The digits other than `kept` in the cells of row 1 given.
std::vector<Elimination> OthersIn(std::initializer_list<int> columns, std::string_view kept) {
    std::vector<Elimination> removed;
    for (const int x : columns)
        for (int d = 1; d <= 9; ++d)
            if (kept.find(static_cast<char>('0' + d)) == std::string_view::npos)
                removed.push_back({static_cast<std::uint8_t>(CellIndex(x - 1, 0)), static_cast<std::uint8_t>(d)});
    return removed;
}

TEST(Subsets, NakedAndHiddenFromPairsToQuads) {
    ExpectEachFound({
        {"naked_pair", Deduction::NakedPair, [](CandidateGrid& g) { Only(g, "37", "1x1 5x1"); },
         RowOneBut({1, 5}, "37"), "1x1 5x1"},
        {"naked_triple_of_three_pairs", Deduction::NakedTriple,
         [](CandidateGrid& g) {
             // Three different pairs over 1, 2 and 3: no two cells match, so no naked pair comes
             // first.
             Only(g, "12", "1x1");
             Only(g, "23", "4x1");
             Only(g, "13", "7x1");
         },
         RowOneBut({1, 4, 7}, "123"), "1x1 4x1 7x1"},
        {"naked_quad", Deduction::NakedQuad,
         [](CandidateGrid& g) {
             // Any three of these four cells already hold all four digits, so no naked triple
             // comes first.
             Only(g, "12", "1x1");
             Only(g, "23", "4x1");
             Only(g, "34", "7x1");
             Only(g, "14", "9x1");
         },
         RowOneBut({1, 4, 7, 9}, "1234"), "1x1 4x1 7x1 9x1"},
        {"hidden_pair", Deduction::HiddenPair,
         [](CandidateGrid& g) {
             // 1x1 and 4x1 lie in different blocks, so neither digit is locked into one block.
             Exclude(g, 3, "row 1 except 1x1 4x1");
             Exclude(g, 7, "row 1 except 1x1 4x1");
         },
         OthersIn({1, 4}, "37"), "1x1 4x1"},
        {"hidden_triple", Deduction::HiddenTriple,
         [](CandidateGrid& g) {
             for (const int d : {1, 2, 3}) Exclude(g, d, "row 1 except 1x1 4x1 7x1");
         },
         OthersIn({1, 4, 7}, "123"), "1x1 4x1 7x1"},
        {"hidden_quad", Deduction::HiddenQuad,
         [](CandidateGrid& g) {
             for (const int d : {1, 2, 3, 4}) Exclude(g, d, "row 1 except 1x1 4x1 7x1 9x1");
         },
         OthersIn({1, 4, 7, 9}, "1234"), "1x1 4x1 7x1 9x1"},
    });
}

TEST(Subsets, NeedExactlyAsManyDigitsAsCells) {
    CandidateGrid g = OpenGrid();
    Only(g, "37", "1x1");
    Only(g, "38", "5x1");  // two cells, three digits: no pair
    Only(g, "123", "1x2 4x2");  // three digits in two cells: no naked subset
    TechniqueStep step;
    EXPECT_FALSE(FindNakedPair(g, step));
    EXPECT_FALSE(FindNakedTriple(g, step));
    // Each digit still has at least seven places in every unit, so no two digits are confined to
    // two cells.
    EXPECT_FALSE(FindHiddenPair(g, step));
}

}  // namespace
}  // namespace devyatik

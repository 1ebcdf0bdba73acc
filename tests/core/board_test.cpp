/*
 * Exercises the helper's 9 x 9 board without a desktop: loading it from text or values, editing it
 * and writing it out, then the order in which a block's cells are walked and the storing of the
 * level. Points are {x, y}, column first, while the 81 characters or values run row after row.
 * Some tests change the board, call Run and then look at its result, because a search out of step
 * with the cells shows there.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "helper.h"
#include "units.h"

namespace devyatik {
namespace {

// A row takes 9 * 2 characters and a line end of 2, so row y starts at 20 * y and the whole text
// is 180 long.
std::string EmptyBoardText() {
    std::string line;
    for (int i = 0; i < 9; ++i) line += "0|";
    line += "\r\n";
    std::string all;
    for (int i = 0; i < 9; ++i) all += line;
    return all;
}

TEST(Helper, StartsEmptyWithNothingCaptured) {
    const THelper helper;
    EXPECT_EQ(helper.MapToString(), EmptyBoardText());
    EXPECT_EQ(helper.MapToString().size(), 180u);
    EXPECT_EQ(helper.AutomaticLevel(), TAutomaticLevel::alNone);
    EXPECT_EQ(helper.MapRect(), (TRect{0, 0, 0, 0}));
    EXPECT_TRUE(helper.BMP().Empty());
    EXPECT_EQ(helper.Step(), (TCellInfo{{0, 0}, 0}));
}

TEST(Helper, LoadsRowAfterRowAndWritesTheTextForm) {
    THelper helper;
    helper.SetDigitMap(std::string_view(
        "530070000"
        "600195000"
        "098000060"
        "800060003"
        "400803001"
        "700020006"
        "060000280"
        "000419005"
        "000080079"));
    EXPECT_EQ(helper.GetCellValue({0, 0}), 5);
    EXPECT_EQ(helper.GetCellValue({1, 0}), 3);
    EXPECT_EQ(helper.GetCellValue({4, 0}), 7);
    EXPECT_EQ(helper.GetCellValue({0, 1}), 6);  // the tenth character
    EXPECT_EQ(helper.MapToString().substr(0, 20), "5|3|0|0|7|0|0|0|0|\r\n");
    EXPECT_EQ(helper.Map(), helper.MapToString());
}

TEST(Helper, SetCellValueShowsInTheTextForm) {
    THelper helper;
    helper.SetCellValue({4, 2}, 9);
    EXPECT_EQ(helper.MapToString().substr(2 * 20, 20), "0|0|0|0|9|0|0|0|0|\r\n");
    helper.SetCellValue({4, 2}, 0);
    EXPECT_EQ(helper.MapToString(), EmptyBoardText());
}

// Out-of-range access is refused instead of touching memory off the board.
TEST(Helper, CellAccessorsRejectPointsOffTheBoardAndNonDigits) {
    THelper helper;
    const TPoint offBoard[] = {{-1, 0}, {0, -1}, {9, 0}, {0, 9}, {-1, -1}, {100000, 3}};
    for (const TPoint p : offBoard) {
        EXPECT_THROW((void)helper.GetCellValue(p), std::out_of_range) << p.X << "," << p.Y;
        EXPECT_THROW(helper.SetCellValue(p, 1), std::out_of_range) << p.X << "," << p.Y;
    }
    EXPECT_THROW(helper.SetCellValue({3, 3}, 10), std::out_of_range);
    EXPECT_THROW(helper.SetCellValue({3, 3}, 255), std::out_of_range);
    // The refused writes changed nothing, and the limits themselves, cell (8, 8) and digit 9,
    // still pass.
    EXPECT_EQ(helper.MapToString(), EmptyBoardText());
    EXPECT_NO_THROW(helper.SetCellValue({8, 8}, 9));
    EXPECT_EQ(helper.GetCellValue({8, 8}), 9);
}

// A refused load leaves the board empty, and the search sees that empty
// board, not the one loaded before it.
TEST(Helper, CellsWithAValueAboveNineLeaveTheBoardEmpty) {
    THelper helper;
    helper.SetMoveSearch(THelper::MoveSearch::Singles);
    std::array<std::uint8_t, 81> cells{1, 2, 3, 4, 5, 6, 7, 8, 0};  // the first row lacks only 9
    helper.SetCells(cells);
    // The first and the last cell, so a check that skips either end of the board shows up.
    for (const std::size_t bad : {std::size_t{0}, std::size_t{80}}) {
        std::array<std::uint8_t, 81> refused = cells;
        refused[bad] = 10;
        EXPECT_THROW(helper.SetCells(refused), std::out_of_range) << bad;
        EXPECT_EQ(helper.Cells(), (std::array<std::uint8_t, 81>{})) << bad;
        // Had the search kept the old row of 1 to 8, it would find the 9 at (8, 0) here; an empty
        // board has no single.
        helper.Run();
        EXPECT_EQ(helper.StepDeduction(), Deduction::None) << bad;
        // Loads the good board again, so the next refusal has something to clear and the last Run
        // has its 9 to find.
        helper.SetCells(cells);
    }
    helper.Run();
    EXPECT_EQ(helper.Step(), (TCellInfo{{8, 0}, 9}));
}

// Clearing one of two equal digits must keep the unit knowing the other.
TEST(Helper, EditingACellKeepsTheSearchInStepWithTheBoard) {
    THelper helper;
    helper.SetDigitMap(std::string_view("123456780" + std::string(72, '0')));
    helper.SetCellValue({8, 0}, 1);  // row holds 1 twice, lacks 9, no empty cell
    helper.SetCellValue({8, 0}, 0);  // back to one empty cell lacking 9
    // Cell (0, 0) still holds a 1. Were it forgotten along with the cleared one, both 1 and 9
    // would seem open at (8, 0) and the row would no longer force the 9.
    helper.Run();
    EXPECT_EQ(helper.Step(), (TCellInfo{{8, 0}, 9}));
}

TEST(BlockWalk, VisitsCentreThenClockwiseFromTopLeft) {
    const std::vector<std::pair<int, int>> block4 = {{4, 4}, {3, 3}, {4, 3}, {5, 3}, {5, 4},
                                                      {5, 5}, {4, 5}, {3, 5}, {3, 4}};
    // Step 0 is the centre (4, 4), step 1 the top-left corner (3, 3), and step 8 closes the ring
    // at (3, 4), left of the centre.
    for (int k = 0; k < 9; ++k) {
        const int cell = BlockCellIndex(4, k);
        EXPECT_EQ(std::make_pair(CellX(cell), CellY(cell)), block4[k]) << k;
    }
    EXPECT_EQ(BlockCellIndex(0, 0), CellIndex(1, 1));
    EXPECT_EQ(BlockCellIndex(0, 8), CellIndex(0, 1));
}

TEST(AutomaticLevel, StoresLevelsAndTurnsAnythingElseIntoNone) {
    const std::pair<int, TAutomaticLevel> cases[] = {
        {0, TAutomaticLevel::alNone},   {1, TAutomaticLevel::alLevel1},
        {2, TAutomaticLevel::alLevel2}, {3, TAutomaticLevel::alLevel3},
        {4, TAutomaticLevel::alNone},   {255, TAutomaticLevel::alNone}};
    for (const auto& [byte, level] : cases) {
        THelper helper;
        // Starts from level 3, so alNone must come from the second call and not from a new
        // helper's default.
        helper.SetAutomaticLevel(3);
        helper.SetAutomaticLevel(static_cast<std::uint8_t>(byte));
        EXPECT_EQ(helper.AutomaticLevel(), level) << byte;
    }
}

}  // namespace
}  // namespace devyatik

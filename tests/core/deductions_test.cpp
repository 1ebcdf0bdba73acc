/*
 * Tests the seven basic deductions one at a time, then the move search that tries them in turn.
 * Small boards are written as rows, columns or loose digits and loaded into a THelper through
 * their text form; a probe then calls one deduction, and the test checks both the returned cell
 * and the whole board afterwards. The last tests go through Run instead and read the move back
 * with Step and StepDeduction.
 */
#include <gtest/gtest.h>

#include <random>

#include "boards.h"
#include "helper.h"

namespace devyatik {

// Calls one deduction on its own, as the move search would.
struct THelperProbe {
    static TPoint Call(THelper& h, Deduction d) {
        TPoint result{7, 7};  // what the caller passes in must not matter
        // A deduction outside the seven falls through and returns the starting (7, 7), not
        // cEMPTY_POINT, so a loop over kSearchOrder that met one would fail instead of passing by
        // accident.
        switch (d) {
            case Deduction::FindLoneCellInRow: h.FindLoneCellInRow(result); break;
            case Deduction::FindLoneCellInColumn: h.FindLoneCellInColumn(result); break;
            case Deduction::FindLoneCellInBlock: h.FindLoneCellInBlock(result); break;
            case Deduction::FindBlockPlacement: h.FindBlockPlacement(result); break;
            case Deduction::FindRowPlacement: h.FindRowPlacement(result); break;
            case Deduction::FindColumnPlacement: h.FindColumnPlacement(result); break;
            case Deduction::FindSingleCandidate: h.FindSingleCandidate(result); break;
            default: break;  // the techniques past the seven are tested on their own
        }
        return result;
    }
};

namespace {

using testing::Cells;
using testing::With;

THelper Load(const Cells& cells) {
    THelper h;
    // The view points into a temporary string that lives until the end of this statement, long
    // enough for the call.
    h.SetDigitMap(std::string_view(testing::ToText(cells)));
    return h;
}

// The digit is read only when a cell is expected, so cases with kNone simply give 0.
struct DeductionCase {
    const char* name;
    Cells board;
    Deduction deduction;
    TPoint cell;  // (-1, -1) when nothing may be placed
    int digit;
    friend void PrintTo(const DeductionCase& c, std::ostream* os) { *os << c.name; }
};

class SingleDeduction : public ::testing::TestWithParam<DeductionCase> {};

TEST_P(SingleDeduction, PlacesExactlyTheExpectedDigitOrNothing) {
    const auto& c = GetParam();
    THelper h = Load(c.board);
    const TPoint result = THelperProbe::Call(h, c.deduction);
    EXPECT_EQ(result, c.cell);
    Cells expected = c.board;
    // Without the guard, (-1, -1) would index the array at -10. With no move expected, the board
    // must come back unchanged.
    if (c.cell != cEMPTY_POINT) expected[c.cell.Y * 9 + c.cell.X] = static_cast<std::uint8_t>(c.digit);
    EXPECT_EQ(h.Cells(), expected);
}

// Writes from x = 0 onwards into a copy of the given board, so calls can be chained. A 0 in the
// list empties its cell, and cells past the end of a short list keep what they held.
Cells Row(int y, std::initializer_list<int> values, Cells board = {}) {
    int x = 0;
    for (const int v : values) board[y * 9 + x++] = static_cast<std::uint8_t>(v);
    return board;
}

Cells Column(int x, std::initializer_list<int> values, Cells board = {}) {
    int y = 0;
    for (const int v : values) board[y++ * 9 + x] = static_cast<std::uint8_t>(v);
    return board;
}

// Block 5 holds every digit but 3; its empty cell (8, 3) is the fourth visited.
Cells Block5WithoutThree() {
    return With({{7, 4, 1}, {6, 3, 2}, {7, 3, 4}, {8, 4, 5}, {8, 5, 6}, {7, 5, 7}, {6, 5, 8}, {6, 4, 9}});
}

// Uses the same seed as SolvedDigit, so both build the same grid and the digit removed here is the
// one reported there. Change the two seeds together.
Cells SolvedWithOneHole(int x, int y) {
    std::mt19937 rng(42);
    Cells g = testing::SolvedGrid(rng);
    g[y * 9 + x] = 0;
    return g;
}

int SolvedDigit(int x, int y) {
    std::mt19937 rng(42);
    return testing::SolvedGrid(rng)[y * 9 + x];
}

// Row 0 lacks 1, 2 and 3 in its first three cells. The 1 at (0, 4) bars column 0 and the 1 at (1,
// 7) bars column 1, leaving only (2, 0); without the second, 1 still fits two cells.
Cells RowPlacementBoard(bool withSecondOne) {
    Cells b = Row(0, {0, 0, 0, 4, 5, 6, 7, 8, 9});
    b[4 * 9 + 0] = 1;
    if (withSecondOne) b[7 * 9 + 1] = 1;
    return b;
}

// Row 3 lacks 2 and 7 at x = 0 and 1. The 2 in column 0 forces 2 to (1, 3), the 7 in column 1
// forces 7 to (0, 3). The smaller digit must win although its cell comes later.
Cells TwoRowPlacements() {
    Cells b = Row(3, {0, 0, 1, 3, 4, 5, 6, 8, 9});
    b[7 * 9 + 0] = 2;
    b[8 * 9 + 1] = 7;
    return b;
}

// Column 4 is empty in rows 0 to 2; the 7s in rows 0 and 1 leave (4, 2) as the column's only place
// for 7.
Cells ColumnPlacementBoard() {
    Cells b = Column(4, {0, 0, 0, 1, 2, 3, 4, 5, 6});
    b[0 * 9 + 0] = 7;
    b[1 * 9 + 8] = 7;
    return b;
}

// Cell (1, 1) sees 1, 2, 3 in its block, 4, 5, 6 in its row and 7, 8 in its column, so only 9
// remains.
const Cells kSingleCandidateBoard = With(
    {{0, 0, 1}, {1, 0, 2}, {2, 0, 3}, {3, 1, 4}, {4, 1, 5}, {5, 1, 6}, {1, 3, 7}, {1, 4, 8}});

using D = Deduction;
constexpr TPoint kNone = cEMPTY_POINT;

// In the lowest-block case 9 fits only (0, 0) in block 0 and 1 fits only (3, 0) in block 1;
// expecting the 9 shows that block order outranks digit order. The row with a twin lacks 9 but has
// no empty cell to put it in.
INSTANTIATE_TEST_SUITE_P(
    Boards, SingleDeduction,
    ::testing::Values(
        DeductionCase{"row_lacking_one", Row(4, {5, 3, 0, 6, 7, 8, 9, 1, 2}), D::FindLoneCellInRow, {2, 4}, 4},
        DeductionCase{"column_is_no_row", Column(2, {4, 9, 2, 8, 1, 3, 0, 5, 7}), D::FindLoneCellInRow, kNone, 0},
        DeductionCase{"column_lacking_one", Column(2, {4, 9, 2, 8, 1, 3, 0, 5, 7}), D::FindLoneCellInColumn, {2, 6}, 6},
        DeductionCase{"block_is_no_row", Block5WithoutThree(), D::FindLoneCellInRow, kNone, 0},
        DeductionCase{"block_is_no_column", Block5WithoutThree(), D::FindLoneCellInColumn, kNone, 0},
        DeductionCase{"block_lacking_one", Block5WithoutThree(), D::FindLoneCellInBlock, {8, 3}, 3},
        DeductionCase{"full_row_with_a_twin", Row(0, {1, 1, 2, 3, 4, 5, 6, 7, 8}), D::FindLoneCellInRow, kNone, 0},
        DeductionCase{"row_lacking_two", Row(0, {1, 2, 3, 4, 5, 6, 7, 0, 0}), D::FindLoneCellInRow, kNone, 0},
        DeductionCase{"block_placement", With({{3, 1, 1}, {6, 2, 1}, {1, 3, 1}, {2, 6, 1}}), D::FindBlockPlacement, {0, 0}, 1},
        DeductionCase{"block_placement_skips_a_digit_with_two_cells",
                      With({{3, 1, 1}, {6, 2, 1}, {1, 3, 1}, {4, 1, 2}, {7, 2, 2}, {1, 4, 2}, {2, 7, 2}}),
                      D::FindBlockPlacement, {0, 0}, 2},
        DeductionCase{"block_placement_lowest_block_first",
                      With({{3, 1, 9}, {6, 2, 9}, {1, 3, 9}, {2, 6, 9}, {7, 1, 1}, {1, 2, 1}, {4, 4, 1}, {5, 7, 1}}),
                      D::FindBlockPlacement, {0, 0}, 9},
        DeductionCase{"row_placement", RowPlacementBoard(true), D::FindRowPlacement, {2, 0}, 1},
        DeductionCase{"row_placement_two_cells_left", RowPlacementBoard(false), D::FindRowPlacement, kNone, 0},
        DeductionCase{"row_placement_smallest_digit_first", TwoRowPlacements(), D::FindRowPlacement, {1, 3}, 2},
        DeductionCase{"row_board_has_no_column_placement", TwoRowPlacements(), D::FindColumnPlacement, kNone, 0},
        DeductionCase{"column_placement", ColumnPlacementBoard(), D::FindColumnPlacement, {4, 2}, 7},
        DeductionCase{"column_board_has_no_row_placement", ColumnPlacementBoard(), D::FindRowPlacement, kNone, 0},
        DeductionCase{"single_candidate", kSingleCandidateBoard, D::FindSingleCandidate, {1, 1}, 9},
        DeductionCase{"one_hole_by_block_placement", SolvedWithOneHole(4, 4), D::FindBlockPlacement, {4, 4}, SolvedDigit(4, 4)},
        DeductionCase{"one_hole_by_single_candidate", SolvedWithOneHole(7, 2), D::FindSingleCandidate, {7, 2}, SolvedDigit(7, 2)},
        DeductionCase{"one_hole_by_column", SolvedWithOneHole(0, 8), D::FindLoneCellInColumn, {0, 8}, SolvedDigit(0, 8)}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(EveryDeduction, FindsNothingOnAnEmptyOrAFullBoard) {
    std::mt19937 rng(1);
    for (const Cells& board : {Cells{}, testing::SolvedGrid(rng)}) {
        for (const Deduction d : kSearchOrder) {
            // A fresh helper for each deduction keeps one call's state from reaching the next.
            THelper h = Load(board);
            EXPECT_EQ(THelperProbe::Call(h, d), cEMPTY_POINT) << DeductionName(d);
            EXPECT_EQ(h.Cells(), board) << DeductionName(d);
        }
    }
}

// A cell with no digit left (a contradictory board) is passed over.
TEST(EveryDeduction, PassesOverACellWithNoDigitLeft) {
    Cells b = Row(0, {0, 1, 2, 3, 4, 0, 0, 0, 0});
    // The leading 0 keeps (0, 0) empty: it now sees 1 to 4 in its row and 5 to 9 in its column.
    b = Column(0, {0, 5, 6, 7, 8, 9}, b);
    b[4 * 9 + 4] = 0;
    THelper h = Load(b);
    EXPECT_EQ(THelperProbe::Call(h, Deduction::FindSingleCandidate), cEMPTY_POINT);
}

TEST(SingleCandidate, TakesTheEarlierCellOfTheBlockWalk) {
    // Top-left (0, 0) can only take 1 and top (1, 0) only 2; the walk meets
    // the top-left first.
    Cells b = Row(0, {0, 0, 3, 4, 5, 6, 7, 8, 9});
    // These two digits bar 2 from column 0 and 1 from column 1, so both open cells of row 0 are
    // single candidates before the first call.
    b[5 * 9 + 0] = 2;
    b[5 * 9 + 1] = 1;
    THelper h = Load(b);
    EXPECT_EQ(THelperProbe::Call(h, Deduction::FindSingleCandidate), (TPoint{0, 0}));
    EXPECT_EQ(h.GetCellValue({0, 0}), 1);
    EXPECT_EQ(THelperProbe::Call(h, Deduction::FindSingleCandidate), (TPoint{1, 0}));
    EXPECT_EQ(h.GetCellValue({1, 0}), 2);
}

// Both moves are open from the start: row 2 lacks only 7 and column 0 only 3. They cross at (0,
// 2), where both lists write 1. Each Run makes one move and replaces what Step and StepDeduction
// report, so they are read in between.
TEST(Run, TakesTheRowBeforeTheColumnAndRecordsEachMove) {
    Cells b = Row(2, {1, 2, 3, 4, 5, 0, 6, 8, 9});
    b = Column(0, {4, 5, 1, 6, 7, 8, 0, 9, 2}, b);
    THelper h = Load(b);
    h.Run();
    EXPECT_EQ(h.Step(), (TCellInfo{{5, 2}, 7}));
    EXPECT_EQ(h.StepDeduction(), Deduction::FindLoneCellInRow);
    h.Run();
    EXPECT_EQ(h.Step(), (TCellInfo{{0, 6}, 3}));
    EXPECT_EQ(h.StepDeduction(), Deduction::FindLoneCellInColumn);
}

TEST(Run, NoMoveOnAnEmptyOrFullBoardAndAfterTheLastMove) {
    std::mt19937 rng(3);
    const Cells solved = testing::SolvedGrid(rng);
    for (const Cells& board : {Cells{}, solved}) {
        THelper h = Load(board);
        h.Run();
        EXPECT_EQ(h.Step(), cNO_MOVE);
        EXPECT_EQ(h.StepDeduction(), Deduction::None);
        EXPECT_EQ(h.Cells(), board);
    }
    Cells oneHole = solved;
    // Index 40 is 4 * 9 + 4, the centre cell (4, 4).
    oneHole[40] = 0;
    THelper h = Load(oneHole);
    h.Run();
    EXPECT_EQ(h.Step(), (TCellInfo{{4, 4}, solved[40]}));
    EXPECT_TRUE(h.Solved());
    // A further Run on the solved board must replace the recorded last move with cNO_MOVE, not
    // leave it standing.
    h.Run();
    EXPECT_EQ(h.Step(), cNO_MOVE);
}

}  // namespace
}  // namespace devyatik

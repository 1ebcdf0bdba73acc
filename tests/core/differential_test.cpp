// The fast search against the literal one, move after move to the end, over
// boards of every kind: puzzles, harder puzzles, contradictory boards and
// random noise. Any difference in cell, digit or deduction is a fault.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "boards.h"
#include "helper.h"
#include "literal_reference.h"

namespace devyatik {
namespace {

int BoardCount() {
    // Longer runs (CI's large differential run) set this; a few thousand by default.
    if (const char* n = std::getenv("DEVYATIK_DIFFERENTIAL_BOARDS")) return std::atoi(n);
    return 10000;
}

::testing::AssertionResult SameMoves(const testing::Cells& board) {
    THelper fast;
    fast.SetMoveSearch(THelper::MoveSearch::Singles);  // the literal search knows only the seven
    fast.SetDigitMap(std::string_view(testing::ToText(board)));
    reference::LiteralHelper literal(board);
    for (int move = 0; move <= 81; ++move) {
        const reference::LiteralMove want = literal.Run();
        fast.Run();
        const TCellInfo step = fast.Step();
        const reference::LiteralMove got{step.Point.x, step.Point.y, step.Value, fast.StepDeduction()};
        if (got != want || fast.Cells() != literal.Cells()) {
            return ::testing::AssertionFailure()
                   << "board " << testing::ToText(board) << ", move " << move << ": literal ("
                   << want.X << "," << want.Y << ")=" << want.Digit << " by "
                   << DeductionName(want.By) << ", fast (" << got.X << "," << got.Y
                   << ")=" << got.Digit << " by " << DeductionName(got.By);
        }
        if (want.By == Deduction::None) return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "more than 81 moves on " << testing::ToText(board);
}

TEST(Differential, FastSearchMatchesTheLiteralOneOnEveryKindOfBoard) {
    std::mt19937 rng(20261216);
    std::array<int, 8> deductionsSeen{};
    const int boards = BoardCount();
    for (int i = 0; i < boards; ++i) {
        const testing::Cells board = testing::AnyBoard(rng, i);
        ASSERT_TRUE(SameMoves(board));
        THelper h;
        h.SetMoveSearch(THelper::MoveSearch::Singles);
        h.SetDigitMap(std::string_view(testing::ToText(board)));
        for (h.Run(); h.StepDeduction() != Deduction::None; h.Run())
            ++deductionsSeen[static_cast<int>(h.StepDeduction())];
    }
    // The generated boards must exercise every deduction, or the run proves little.
    for (const Deduction d : kSearchOrder)
        EXPECT_GT(deductionsSeen[static_cast<int>(d)], 0) << DeductionName(d);
}

}  // namespace
}  // namespace devyatik

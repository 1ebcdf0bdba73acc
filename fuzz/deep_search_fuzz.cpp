// Any board into the default move search, moves until none is found. What
// must hold: a move past the seven comes only on a board with exactly one
// solution, puts that solution's digit in, and no step before it removed a
// pencil mark of the solution; a board without a move names a reason, and
// the reason is true of the board.
#include <array>
#include <cstddef>
#include <cstdint>

#include "conflicts.h"
#include "fuzz_check.h"
#include "helper.h"
#include "solution_count.h"

namespace {

using namespace devyatik;

void CheckDeepMove(const std::array<std::uint8_t, 81>& before, const THelper& helper) {
    std::array<std::uint8_t, 81> solution{};
    FUZZ_CHECK(CountSolutions(before, &solution) == SolutionCount::One);
    const TCellInfo step = helper.Step();
    FUZZ_CHECK(step.Value == solution[static_cast<std::size_t>(step.Point.y * 9 + step.Point.x)]);
    const DeepMove& deep = helper.DeepStep();
    FUZZ_CHECK(deep.unsoundSteps == 0);
    for (const TechniqueStep& s : deep.steps) {
        FUZZ_CHECK(!s.removed.empty());
        for (const Elimination e : s.removed) FUZZ_CHECK(e.cell < 81 && solution[e.cell] != e.digit);
    }
}

void CheckNoMove(const std::array<std::uint8_t, 81>& board, const NoMove& noMove) {
    bool full = true;
    for (const auto v : board) full = full && v != 0;
    switch (noMove.Reason) {
        case NoMoveReason::Conflicts: FUZZ_CHECK(!FindConflicts(board).empty()); break;
        case NoMoveReason::Solved: FUZZ_CHECK(full && FindConflicts(board).empty()); break;
        case NoMoveReason::NoSolution: FUZZ_CHECK(CountSolutions(board) == SolutionCount::None); break;
        case NoMoveReason::SeveralSolutions: FUZZ_CHECK(CountSolutions(board) == SolutionCount::Several); break;
        case NoMoveReason::None: FUZZ_CHECK(!"no move and no reason");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Digits as text ("0"-"9", "." empty) or any byte modulo 10, so that
    // puzzles in the seeds read as themselves.
    std::array<std::uint8_t, 81> cells{};
    for (std::size_t i = 0; i < 81 && i < size; ++i) {
        const std::uint8_t c = data[i];
        cells[i] = static_cast<std::uint8_t>(c >= '0' && c <= '9' ? c - '0' : c == '.' ? 0 : c % 10);
    }
    THelper helper;
    helper.SetCells(cells);
    for (int move = 0; move <= 81; ++move) {
        const std::array<std::uint8_t, 81> before = helper.Cells();
        helper.Run();
        if (helper.StepDeduction() == Deduction::None) {
            FUZZ_CHECK(helper.Cells() == before);
            CheckNoMove(before, helper.NoMoveFound());
            return 0;
        }
        if (IsTechnique(helper.StepDeduction())) CheckDeepMove(before, helper);
    }
    FUZZ_CHECK(!"more moves than cells");
    return 0;
}

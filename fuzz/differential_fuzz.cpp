// Any 81-digit board (each input byte taken modulo 10): the fast move search
// and the literal one must make the same moves, by the same deductions, to
// the same final board. The solution counter rides along: a solution it
// reports must be one, and a board the deductions fill without a clash
// cannot have none.
#include <array>
#include <cstddef>
#include <cstdint>

#include "conflicts.h"
#include "fuzz_check.h"
#include "helper.h"
#include "literal_reference.h"
#include "solution_count.h"

namespace {

using Cells = std::array<std::uint8_t, 81>;

bool Solves(const Cells& solution, const Cells& board) {
    for (int cell = 0; cell < 81; ++cell)
        if (solution[cell] == 0 || (board[cell] != 0 && board[cell] != solution[cell])) return false;
    return devyatik::FindConflicts(solution).empty();
}

void CheckCount(const Cells& board, const Cells& deduced) {
    using devyatik::SolutionCount;
    Cells solution{};
    const SolutionCount count = devyatik::CountSolutions(board, &solution);
    if (!devyatik::FindConflicts(board).empty()) FUZZ_CHECK(count == SolutionCount::None);
    if (count != SolutionCount::None) FUZZ_CHECK(Solves(solution, board));
    if (Solves(deduced, board)) {
        FUZZ_CHECK(count != SolutionCount::None);
        if (count == SolutionCount::One) FUZZ_CHECK(solution == deduced);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace devyatik;
    std::array<std::uint8_t, 81> cells{};
    for (std::size_t i = 0; i < 81 && i < size; ++i) cells[i] = static_cast<std::uint8_t>(data[i] % 10);
    THelper fast;
    fast.SetMoveSearch(THelper::MoveSearch::Singles);  // the literal search knows only the seven
    fast.SetCells(cells);
    reference::LiteralHelper literal(cells);
    for (int move = 0; move <= 81; ++move) {
        const reference::LiteralMove want = literal.Run();
        fast.Run();
        const TCellInfo step = fast.Step();
        FUZZ_CHECK(fast.StepDeduction() == want.By);
        FUZZ_CHECK(step.Point.x == want.X && step.Point.y == want.Y && step.Value == want.Digit);
        FUZZ_CHECK(fast.Cells() == literal.Cells());
        if (want.By == Deduction::None) {
            CheckCount(cells, fast.Cells());
            return 0;
        }
    }
    FUZZ_CHECK(!"more moves than cells");
    return 0;
}

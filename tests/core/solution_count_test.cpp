// The solution counter: a table of boards with a known answer, then the
// counter against the plain reference count over the benchmark corpora and
// generated boards of every kind.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "boards.h"
#include "conflicts.h"
#include "literal_solutions.h"
#include "solution_count.h"

namespace devyatik {
namespace {

using testing::Cells;
using testing::FromText;
using testing::ToText;

const std::string kPuzzle =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
const std::string kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

const char* Name(SolutionCount c) {
    switch (c) {
        case SolutionCount::None: return "none";
        case SolutionCount::One: return "one";
        case SolutionCount::Several: return "several";
    }
    return "?";
}

// A full grid with every digit once in each row, column and block, which
// keeps the digits of `board`.
::testing::AssertionResult SolvesBoard(const Cells& solution, const Cells& board) {
    for (int cell = 0; cell < 81; ++cell) {
        if (solution[cell] < 1 || solution[cell] > 9)
            return ::testing::AssertionFailure() << "cell " << cell << " is not filled: " << ToText(solution);
        if (board[cell] != 0 && board[cell] != solution[cell])
            return ::testing::AssertionFailure() << "cell " << cell << " lost its given: " << ToText(solution);
    }
    if (!FindConflicts(solution).empty())
        return ::testing::AssertionFailure() << "a digit stands twice: " << ToText(solution);
    return ::testing::AssertionSuccess();
}

struct CountCase {
    const char* name;
    std::string board;
    SolutionCount count;
    std::string solution;  // the only one, when it is known
    friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
};

class CountTable : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountTable, CountsAndKeepsTheFirstSolution) {
    const auto& c = GetParam();
    const Cells board = FromText(c.board);
    const Cells untouched = FromText(std::string(81, '7'));
    Cells solution = untouched;
    EXPECT_EQ(Name(CountSolutions(board, &solution)), std::string(Name(c.count)));
    EXPECT_EQ(Name(CountSolutions(board)), std::string(Name(c.count)));  // no solution asked for
    if (c.count == SolutionCount::None) {
        EXPECT_EQ(solution, untouched);
    } else {
        EXPECT_TRUE(SolvesBoard(solution, board));
    }
    if (!c.solution.empty()) {
        EXPECT_EQ(ToText(solution), c.solution);
    }
}

std::string With(std::string board, int x, int y, char digit) {
    board[y * 9 + x] = digit;
    return board;
}

// kSolution without the cells (3, 0), (4, 0), (3, 3) and (4, 3), a rectangle
// over two blocks: its 6 and 7 can trade places, so there are two solutions.
const std::string kDeadlyPattern =
    "534008912672195348198342567859001423426853791713924856961537284287419635345286179";

// Row 0 holds 1-8 and its empty first cell sees the 9 in its column.
const std::string kCellWithoutCandidate =
    "012345678" "000000000" "000000000" "900000000" + std::string(45, '0');

INSTANTIATE_TEST_SUITE_P(
    Boards, CountTable,
    ::testing::Values(
        CountCase{"classic_puzzle", kPuzzle, SolutionCount::One, kSolution},
        CountCase{"full_grid", kSolution, SolutionCount::One, kSolution},
        CountCase{"one_cell_empty", "0" + kSolution.substr(1), SolutionCount::One, kSolution},
        CountCase{"empty_board", std::string(81, '0'), SolutionCount::Several, ""},
        CountCase{"deadly_pattern", kDeadlyPattern, SolutionCount::Several, ""},
        CountCase{"full_grid_with_a_clash", With(kSolution, 0, 0, '3'), SolutionCount::None, ""},
        CountCase{"two_fives_in_a_row", With(kPuzzle, 1, 0, '5'), SolutionCount::None, ""},
        CountCase{"two_fives_in_a_block_only", ToText(testing::With({{0, 0, 5}, {1, 1, 5}})), SolutionCount::None,
                  ""},
        CountCase{"cell_without_candidate", kCellWithoutCandidate, SolutionCount::None, ""},
        // A 1 at 3x1 clashes with nothing, yet leaves the puzzle unsolvable.
        CountCase{"wrong_digit_without_clash", With(kPuzzle, 2, 0, '1'), SolutionCount::None, ""},
        // 17 givens, the fewest a board with one solution can have.
        CountCase{"seventeen_givens",
                  "000000010400000000020000000000050407008000300001090000300400200050100000000806000",
                  SolutionCount::One,
                  "693784512487512936125963874932651487568247391741398625319475268856129743274836159"},
        // 17 givens, laid out so that a search filling cells in reading
        // order with digits upward takes very long.
        CountCase{"seventeen_givens_against_plain_search",
                  "000000000000003085001020000000507000004000100090000000500000073002010000000040009",
                  SolutionCount::One,
                  "987654321246173985351928746128537694634892157795461832519286473472319568863745219"},
        // 7, 4 and 9 are barred from the block's top two rows and have two
        // free cells left in its third: no solution, found only by looking
        // at where the digits can go. A search on cells alone ran for hours.
        CountCase{"three_digits_two_cells",
                  "000800000000000090000000000000749100000000749100000000000000000000000000000000000",
                  SolutionCount::None, ""},
        CountCase{"sixteen_givens",
                  "000000010400000000020000000000050407008000300001090000300400200050100000000006000",
                  SolutionCount::Several, ""}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(CountSolutions, RejectsAValueAboveNine) {
    Cells board{};
    board[40] = 10;
    EXPECT_THROW(CountSolutions(board), std::out_of_range);
}

::testing::AssertionResult AgreesWithReference(const Cells& board) {
    Cells solution{};
    const SolutionCount fast = CountSolutions(board, &solution);
    const reference::LiteralSolutions literal = reference::CountSolutionsLiterally(board);
    const SolutionCount expected =
        literal.count == 0 ? SolutionCount::None : literal.count == 1 ? SolutionCount::One : SolutionCount::Several;
    if (fast != expected)
        return ::testing::AssertionFailure() << ToText(board) << ": counted " << Name(fast) << ", reference "
                                             << Name(expected);
    if (fast == SolutionCount::One && solution != literal.solution)
        return ::testing::AssertionFailure() << ToText(board) << ": solution " << ToText(solution)
                                             << ", reference " << ToText(literal.solution);
    if (fast == SolutionCount::Several) return SolvesBoard(solution, board);
    return ::testing::AssertionSuccess();
}

TEST(CountSolutions, AgreesWithTheReferenceOnTheBenchmarkCorpora) {
    int boards = 0;
    for (const char* name : {"simple", "easy", "intermediate", "expert"}) {
        std::ifstream in(std::string(DEVYATIK_SOURCE_DIR) + "/bench/data/" + name + ".txt");
        ASSERT_TRUE(in) << name;
        for (std::string line; std::getline(in, line);) {
            if (line.size() != 81) continue;
            for (char& c : line) c = c == '.' ? '0' : c;
            ASSERT_TRUE(AgreesWithReference(FromText(line))) << name;
            ++boards;
        }
    }
    EXPECT_GE(boards, 1000);
}

// A puzzle with a digit written into one of its empty cells where it clashes
// with nothing: sometimes still solvable, often not, and never at a glance.
Cells WithAnAllowedDigit(std::mt19937& rng, Cells board) {
    std::uniform_int_distribution<int> cell(0, 80), digit(1, 9);
    for (int tries = 0; tries < 200; ++tries) {
        const int c = cell(rng);
        if (board[c] != 0) continue;
        board[c] = static_cast<std::uint8_t>(digit(rng));
        if (FindConflicts(board).empty()) return board;
        board[c] = 0;
    }
    return board;
}

// Boards of each answer. The reference has no reasoning to prune its search,
// and past some 55 empty cells a board without a solution can keep it busy
// for seconds, so the holes stay below that.
Cells GeneratedBoard(std::mt19937& rng, int i) {
    switch (i % 4) {
        case 0: return testing::Puzzle(rng, 30 + i % 25);  // one solution or several
        case 1: return testing::Puzzle(rng, 50 + i % 8);   // mostly several
        case 2: return WithAnAllowedDigit(rng, testing::Puzzle(rng, 30 + i % 24));
        default: return testing::AnyBoard(rng, 2 + i / 4 % 2);  // clashing digits or noise
    }
}

TEST(CountSolutions, AgreesWithTheReferenceOnGeneratedBoards) {
    std::mt19937 rng(20270301);
    std::array<int, 3> seen{};
    for (int i = 0; i < 3000; ++i) {
        const Cells board = GeneratedBoard(rng, i);
        ASSERT_TRUE(AgreesWithReference(board));
        ++seen[static_cast<int>(CountSolutions(board))];
    }
    // Each answer must come up often, or the run proves little.
    for (const int n : seen) EXPECT_GT(n, 300);
}

}  // namespace
}  // namespace devyatik

// The deep search as a whole: every move and every removed pencil mark
// checked against the unique solution, on puzzles of every grade and on the
// hardest published ones, and a reason for every board without a move.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "boards.h"
#include "deep_search.h"
#include "helper.h"
#include "ladder.h"
#include "solution_count.h"
#include "technique_cases.h"

namespace devyatik {
namespace {

using testing::Cells;

std::vector<Cells> Corpus(const std::string& grade) {
    std::ifstream in(std::string(DEVYATIK_SOURCE_DIR) + "/bench/data/" + grade + ".txt");
    std::vector<Cells> boards;
    for (std::string line; std::getline(in, line);) {
        if (line.size() < 81) continue;
        for (char& c : line) c = c == '.' ? '0' : c;
        boards.push_back(testing::FromText(line.substr(0, 81)));
    }
    return boards;
}

struct Playthrough {
    int moves = 0;
    int deepMoves = 0;
    int bySolution = 0;
    std::string fault;  // the first wrong move or unsound step, if any
    bool solved = false;
};

// Plays a puzzle with one solution to its end, move by move, as "Сделать
// ход" does, checking each move and each step against that solution.
Playthrough PlayToTheEnd(const Cells& puzzle) {
    Playthrough p;
    Cells solution{};
    if (CountSolutions(puzzle, &solution) != SolutionCount::One) {
        p.fault = "not a puzzle with one solution";
        return p;
    }
    THelper h;
    h.SetCells(puzzle);
    for (h.Run(); h.StepDeduction() != Deduction::None && p.fault.empty(); h.Run()) {
        ++p.moves;
        const TCellInfo step = h.Step();
        const int cell = CellIndex(step.Point.x, step.Point.y);
        const std::string where = "move " + std::to_string(p.moves) + " (" +
                                  std::string(DeductionName(h.StepDeduction())) + ")";
        if (step.Value != solution[cell]) p.fault = where + " put " + std::to_string(step.Value) + " in " + testing::CellName(cell);
        // The deep move reported is this move's or none, never one left from a move before.
        const DeepMove& reported = h.DeepStep();
        if (reported.cell >= 0 ? reported.cell != cell : !reported.steps.empty() || reported.by != Deduction::None)
            p.fault = where + ": the deep move reported is not this move's";
        if (!IsTechnique(h.StepDeduction())) continue;
        ++p.deepMoves;
        const DeepMove& deep = h.DeepStep();
        if (deep.by == Deduction::BySolution) ++p.bySolution;
        if (deep.unsoundSteps != 0)
            p.fault = where + ": " + std::string(DeductionName(deep.firstUnsound)) + " offered an unsound step";
        for (const TechniqueStep& s : deep.steps)
            for (const Elimination e : s.removed)
                if (solution[e.cell] == e.digit)
                    p.fault = where + ": " + std::string(DeductionName(s.technique)) + " removed the solution's " +
                              std::to_string(e.digit) + " from " + testing::CellName(e.cell);
        if (deep.by != Deduction::BySolution && deep.cell != deep.placement.cell)
            p.fault = where + ": the move is not the single its steps left";
    }
    if (p.fault.empty() && h.DeepStep().cell >= 0) p.fault = "a deep move reported after the last move";
    p.solved = h.Solved() && h.Cells() == solution;
    return p;
}

TEST(DeepSearch, FinishesEveryHardAndVeryHardPuzzleByLogicAlone) {
    for (const std::string grade : {"intermediate", "expert"}) {
        const std::vector<Cells> puzzles = Corpus(grade);
        ASSERT_EQ(puzzles.size(), 300u) << grade;
        int deepMoves = 0;
        for (std::size_t i = 0; i < puzzles.size(); ++i) {
            const Playthrough p = PlayToTheEnd(puzzles[i]);
            ASSERT_EQ(p.fault, "") << grade << " puzzle " << i + 1 << ": " << testing::ToText(puzzles[i]);
            EXPECT_TRUE(p.solved) << grade << " puzzle " << i + 1;
            EXPECT_EQ(p.bySolution, 0) << grade << " puzzle " << i + 1 << ": " << testing::ToText(puzzles[i]);
            deepMoves += p.deepMoves;
        }
        // The seven alone stop on these; a run that never went deeper proves nothing.
        EXPECT_GT(deepMoves, 300) << grade;
    }
}

TEST(DeepSearch, EveryMoveIsTheSolutionsOnEasierAndGeneratedPuzzles) {
    for (const std::string grade : {"simple", "easy"}) {
        const std::vector<Cells> puzzles = Corpus(grade);
        for (std::size_t i = 0; i < puzzles.size(); i += 5) {
            const Playthrough p = PlayToTheEnd(puzzles[i]);
            ASSERT_EQ(p.fault, "") << grade << " puzzle " << i + 1;
            EXPECT_TRUE(p.solved) << grade << " puzzle " << i + 1;
        }
    }
    // Holes dug at random until one more would leave two solutions: minimal
    // puzzles, many of them harder than any grade above.
    std::mt19937 rng(20261218);
    for (int n = 0; n < 150; ++n) {
        Cells puzzle = testing::SolvedGrid(rng);
        std::array<int, 81> order{};
        for (int i = 0; i < 81; ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), rng);
        for (const int cell : order) {
            const std::uint8_t kept = puzzle[cell];
            puzzle[cell] = 0;
            if (CountSolutions(puzzle) != SolutionCount::One) puzzle[cell] = kept;
        }
        const Playthrough p = PlayToTheEnd(puzzle);
        ASSERT_EQ(p.fault, "") << testing::ToText(puzzle);
        EXPECT_TRUE(p.solved) << testing::ToText(puzzle);
    }
}

// Puzzles published as the hardest known: every one is finished by logic,
// the last of them by forcing chains, and every move is right.
TEST(DeepSearch, FinishesTheHardestPublishedPuzzles) {
    const std::vector<std::pair<std::string, std::string>> puzzles = {
        {"escargot", "100007090030020008009600500005300900010080002600004000300000010040000007007000300"},
        {"easter_monster", "100000002090400050006000700050903000000070000000850040700000600030009080002000001"},
        {"golden_nugget", "000000039000001005003050800008090006070002000100400000009080050020000600400700000"},
        {"inkala_2010", "800000000003600000070090200050007000000045700000100030001000068008500010090000400"},
    };
    for (const auto& [name, text] : puzzles) {
        const Playthrough p = PlayToTheEnd(testing::FromText(text));
        ASSERT_EQ(p.fault, "") << name;
        EXPECT_TRUE(p.solved) << name;
        EXPECT_EQ(p.bySolution, 0) << name;
        std::cout << name << ": " << p.moves << " moves, " << p.deepMoves << " past the seven, " << p.bySolution
                  << " from the solution\n";
    }
}

// A move's steps start where the last deep move left off: across a whole
// puzzle no pencil mark is removed twice, however many of the seven's moves
// came between.
TEST(DeepSearch, CarriesThePencilMarksFromMoveToMove) {
    const Cells puzzle = Corpus("expert")[123];
    THelper h;
    h.SetCells(puzzle);
    std::set<std::pair<int, int>> removed;
    int deepMoves = 0;
    for (h.Run(); h.StepDeduction() != Deduction::None; h.Run()) {
        if (!IsTechnique(h.StepDeduction())) continue;
        ++deepMoves;
        for (const TechniqueStep& s : h.DeepStep().steps)
            for (const Elimination e : s.removed)
                EXPECT_TRUE(removed.insert({e.cell, e.digit}).second)
                    << DeductionName(s.technique) << " removed " << int{e.digit} << " from " << testing::CellName(e.cell)
                    << " again";
    }
    EXPECT_TRUE(h.Solved());
    EXPECT_GE(deepMoves, 3);
}

TEST(CandidateGrid, CatchesUpOnlyWithABoardThatGainedCandidates) {
    const Cells puzzle = Corpus("expert").front();
    struct Change {
        const char* name;
        int cell;
        std::uint8_t digit;
        bool caughtUp;
    };
    Cells solution{};
    ASSERT_EQ(CountSolutions(puzzle, &solution), SolutionCount::One);
    int empty = 0, given = 0;
    while (puzzle[empty] != 0) ++empty;
    while (puzzle[given] == 0) ++given;
    const Change changes[] = {
        {"the_solutions_digit_added", empty, solution[empty], true},
        {"a_given_cleared", given, 0, false},
        {"a_given_changed", given, static_cast<std::uint8_t>(puzzle[given] % 9 + 1), false},
    };
    for (const Change& c : changes) {
        CandidateGrid marks(puzzle);
        Cells changed = puzzle;
        changed[c.cell] = c.digit;
        EXPECT_EQ(marks.CatchUp(changed), c.caughtUp) << c.name;
        if (c.caughtUp) {
            EXPECT_EQ(marks.Value(c.cell), c.digit) << c.name;
            EXPECT_EQ(marks.Candidates(c.cell), 0) << c.name;
            for (const std::uint8_t peer : kPeerTable[c.cell]) EXPECT_FALSE(marks.Has(peer, c.digit)) << c.name;
        }
    }
    // A digit its cell's peers already hold is no candidate there.
    CandidateGrid marks(puzzle);
    Cells clash = puzzle;
    for (const std::uint8_t peer : kPeerTable[empty])
        if (puzzle[peer] != 0) clash[empty] = puzzle[peer];
    EXPECT_FALSE(marks.CatchUp(clash));
}

struct NoMoveCase {
    const char* name;
    const char* board;
    NoMoveReason reason;
};

TEST(DeepSearch, SaysWhyThereIsNoMove) {
    const std::vector<NoMoveCase> cases = {
        {"solved", "534678912672195348198342567859761423426853791713924856961537284287419635345286179",
         NoMoveReason::Solved},
        {"five_twice_in_row_1", "550070000600195000098000060800060003400803001700020006060000280000419005000080079",
         NoMoveReason::Conflicts},
        {"full_with_a_clash", "534678912672195348198342567859761423426853791713924856961537284287419635345286197",
         NoMoveReason::Conflicts},
        {"empty", "000000000000000000000000000000000000000000000000000000000000000000000000000000000",
         NoMoveReason::SeveralSolutions},
        // Row 1 leaves 1x1 only 7, 8 or 9, and column 1 holds all three: no clash, no solution.
        {"a_cell_with_no_digit", "012345600700000000800000000900000000000000000000000000000000000000000000000000000",
         NoMoveReason::NoSolution},
    };
    for (const NoMoveCase& c : cases) {
        THelper h;
        h.SetDigitMap(std::string_view(c.board));
        const Cells before = h.Cells();
        // The seven may move first on some boards; the reason comes once nothing is left to them.
        for (int i = 0; i <= 81; ++i) {
            h.Run();
            if (h.StepDeduction() == Deduction::None) break;
        }
        EXPECT_EQ(h.Step(), cNO_MOVE) << c.name;
        EXPECT_EQ(h.NoMoveFound().Reason, c.reason) << c.name;
        EXPECT_EQ(h.NoMoveFound().Conflicts.empty(), c.reason != NoMoveReason::Conflicts) << c.name;
        // The seven write into the clashing and the open boards; these two get nothing.
        if (c.reason == NoMoveReason::Solved || c.reason == NoMoveReason::NoSolution) {
            EXPECT_EQ(h.Cells(), before) << c.name;
        }
    }
}

TEST(DeepSearch, SinglesStopWhereTheSevenStop) {
    const Cells puzzle = Corpus("expert").front();
    THelper singles;
    singles.SetMoveSearch(THelper::MoveSearch::Singles);
    singles.SetCells(puzzle);
    THelper deep;
    deep.SetCells(puzzle);
    for (singles.Run(); singles.StepDeduction() != Deduction::None; singles.Run()) {
        deep.Run();
        ASSERT_EQ(deep.Step(), singles.Step());
        ASSERT_EQ(deep.StepDeduction(), singles.StepDeduction());
    }
    EXPECT_FALSE(singles.Solved());
    EXPECT_EQ(singles.NoMoveFound().Reason, NoMoveReason::None);
    deep.Run();
    EXPECT_TRUE(IsTechnique(deep.StepDeduction()));
    EXPECT_FALSE(deep.DeepStep().steps.empty());
}

}  // namespace
}  // namespace devyatik

/*
 * Tests the XY-chain and alternating chain finders on candidate grids given as full boards or as a
 * few marked cells. Where a chain exists, the eliminations must match the expected list, and the
 * reported cells are walked separately to confirm that they form a chain. Where none exists, the
 * finder must return false and leave the caller's step as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pattern_case.h"
#include "technique_cases.h"
#include "techniques.h"

namespace devyatik {
namespace {

using testing::CellAt;
using testing::GridWith;
using testing::Marks;
using testing::Removed;
using testing::Sorted;
using testing::SparseGrid;


// What is wrong with `step` as an XY-chain, or "" when nothing. Taking the
// removed digit out of the first cell must push every cell in turn onto the
// digit it shares with the next, and leave the last cell on the removed
// digit; each removed cell must see both ends.
std::string XYChainFault(const CandidateGrid& grid, const TechniqueStep& step) {
    // Also guards the front() and back() calls below, which need non-empty vectors.
    if (step.removed.empty() || step.cells.size() < 3) return "too short";
    const int outer = step.removed.front().digit;
    int on = 0;
    for (std::size_t i = 0; i < step.cells.size(); ++i) {
        const int cell = step.cells[i];
        const DigitMask c = grid.Candidates(cell);
        if (DigitCount(c) != 2) return "cell " + std::to_string(i) + " is not bivalue";
        if (i > 0 && !SeesEachOther(step.cells[i - 1], cell)) return "cell " + std::to_string(i) + " does not see the one before";
        // The first cell loses the removed digit; each later cell loses the digit its predecessor
        // was just forced to. With cells 12, 23, 13 and 1 removed, the forced digits run 2, 3, 1,
        // ending on the removed digit as required.
        const int off = i == 0 ? outer : on;
        // Must come before the next step: taking an absent digit from a pair would leave two
        // candidates, and FirstDigit would pick one of them as if it were forced.
        if (!grid.Has(cell, off)) return "cell " + std::to_string(i) + " does not share a digit with the one before";
        on = FirstDigit(c & ~DigitBit(off));
    }
    if (on != outer) return "the chain does not end on the removed digit";
    // The outer digit came from the first elimination alone, so this loop also rejects a step that
    // mixes digits.
    for (const Elimination e : step.removed)
        if (e.digit != outer || !kPeerSets[step.cells.front()].Has(e.cell) || !kPeerSets[step.cells.back()].Has(e.cell))
            return "a removed candidate does not see both ends";
    return "";
}

// Consecutive cells of an alternating chain are linked, so they see each
// other (links inside one cell name it once).
std::string AlternatingChainFault(const TechniqueStep& step) {
    // Checks only that neighbouring cells see each other, not which candidates link them; the
    // eliminations are compared with the expected list in the test.
    if (step.cells.size() < 2) return "too short";
    for (std::size_t i = 1; i < step.cells.size(); ++i)
        if (!SeesEachOther(step.cells[i - 1], step.cells[i])) return "cell " + std::to_string(i) + " is not linked to the one before";
    return "";
}

// The expected eliminations must be listed in the order Sorted gives, since only the finder's
// result is sorted before comparing.
struct FoundCase {
    const char* name;
    CandidateGrid grid;
    TechniqueFinder find;
    Deduction technique;
    std::vector<Elimination> removed;
    bool aloneOnLadder;  // no easier technique applies
};

TEST(Chains, FindsEachChainWithItsEliminations) {
    // In the last case the chain starts and ends in 1x2, on 6 and on 8. One of the two must be
    // true, so the cell's other candidates, 3 and 7, go.
    const std::vector<FoundCase> cases = {
        {"xy-chain of four cells with 1 at both ends",
         GridWith("7485126395..93874.9..467.8529568.37.1...75.9..7..9..56..9156427451723968627849513"), &FindXYChain,
         Deduction::XYChain, Removed({"1@7x6"}), true},
        {"xy-chain of six cells with 5 at both ends",
         GridWith("13.649...68.251.4.54.873...86.1372..71.962..8923485...49172.5..25639..1737851...."), &FindXYChain,
         Deduction::XYChain, Removed({"5@8x1", "5@9x4"}), true},
        {"xy-chain of three bivalue cells",
         SparseGrid({{"1x1", "12"}, {"5x1", "23"}, {"5x5", "13"}, {"1x5", "14"}}), &FindXYChain, Deduction::XYChain,
         Removed({"1@1x5"}), false},
        {"alternating chain with 4 at both ends",
         GridWith(".2..15.....1.6.245.5624...1.75......1..78635..8...1..796...87..2.867.5..5.7.92..6"),
         &FindAlternatingChain, Deduction::AlternatingChain, Removed({"4@1x4", "4@1x6"}), true},
        {"alternating chain whose ends, 4 and 1, lie in one column",
         GridWith("..73.86....3..9..4.9..5..3...5....267.25.6..3.694..875.71835........1..75..2....."),
         &FindAlternatingChain, Deduction::AlternatingChain, Removed({"1@5x1"}), true},
        {"alternating chain from 6 in 1x2 back to 8 in 1x2",
         GridWith("..184.....2...1.4..49........4.386...8.6.4.....6...438498162375...475...567983124",
                  {{"7x3", "578"}, {"9x3", "137"}}),
         &FindAlternatingChain, Deduction::AlternatingChain, Removed({"3@1x2", "7@1x2"}), true},
    };
    for (const FoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        TechniqueStep step;
        // A miss ends the whole test, later cases included, because the checks below read the
        // step.
        ASSERT_TRUE(c.find(c.grid, step));
        EXPECT_EQ(Sorted(step.removed), c.removed) << testing::Describe(step.removed);
        // The finder reports cells and eliminations but must leave the technique unset.
        EXPECT_EQ(step.technique, Deduction::None);
        // Shows that the board really needs this technique. The sparse grid makes no such claim
        // and skips the check.
        if (c.aloneOnLadder) {
            EXPECT_EQ(testing::EasierTechniqueThatApplies(c.grid, c.technique), Deduction::None);
        }
        if (c.technique == Deduction::XYChain) {
            EXPECT_EQ(XYChainFault(c.grid, step), "");
        }
        if (c.technique == Deduction::AlternatingChain) {
            EXPECT_EQ(AlternatingChainFault(step), "");
        }
    }
}

TEST(Chains, FindsNothingWithoutAChain) {
    struct Case {
        const char* name;
        CandidateGrid grid;
        TechniqueFinder find;
    };
    // The first grid is the three-cell chain from the test above with 4 added to 5x1: losing 2 no
    // longer forces 3 there, so the chain breaks. The second board is one where the alternating
    // finder succeeds above.
    const std::vector<Case> cases = {
        {"xy-chain: a cell with three candidates in the middle",
         SparseGrid({{"1x1", "12"}, {"5x1", "234"}, {"5x5", "13"}, {"1x5", "14"}}), &FindXYChain},
        {"xy-chain: a board where only an alternating chain applies",
         GridWith(".2..15.....1.6.245.5624...1.75......1..78635..8...1..796...87..2.867.5..5.7.92..6"), &FindXYChain},
        {"alternating chain: a board where only a forcing chain applies",
         GridWith("..2463..9...92..3.3.9.1.2.6..7541398981376452534289617..3.9....49615.8.3....349.."),
         &FindAlternatingChain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TechniqueStep step;
        // A marker value, so that a finder which clears or partly fills the step before giving up
        // is caught by the comparison below.
        step.cells = {42};
        const TechniqueStep before = step;
        EXPECT_FALSE(c.find(c.grid, step));
        EXPECT_EQ(step, before);
    }
}

}  // namespace
}  // namespace devyatik

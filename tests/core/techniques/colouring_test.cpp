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


bool IsConjugatePair(const CandidateGrid& grid, int a, int b, int digit) {
    for (int k = 0; k < 3; ++k) {
        const int unit = kCellUnits[a].unit[k];
        if (unit == kCellUnits[b].unit[k] && DigitCount(grid.PlacesIn(unit, digit)) == 2) return true;
    }
    return false;
}

// What is wrong with `step` as an X-chain, or "" when nothing: its cells
// must alternate conjugate pairs and weak links, starting and ending with a
// pair, and each removed cell must see both ends.
std::string XChainFault(const CandidateGrid& grid, const TechniqueStep& step) {
    if (DigitCount(step.digits) != 1) return "not one digit";
    const int digit = FirstDigit(step.digits);
    const auto& cells = step.cells;
    if (cells.size() < 4 || cells.size() % 2 != 0) return "not an even chain of two pairs or more";
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
        const bool linked = i % 2 == 0 ? IsConjugatePair(grid, cells[i], cells[i + 1], digit)
                                       : SeesEachOther(cells[i], cells[i + 1]) && grid.Has(cells[i], digit) &&
                                             grid.Has(cells[i + 1], digit);
        if (!linked) return "link " + std::to_string(i) + " does not hold";
    }
    for (const Elimination e : step.removed)
        if (e.digit != digit || !kPeerSets[cells.front()].Has(e.cell) || !kPeerSets[cells.back()].Has(e.cell))
            return "a removed candidate does not see both ends";
    return "";
}

struct FoundCase {
    const char* name;
    CandidateGrid grid;
    TechniqueFinder find;
    Deduction technique;
    std::vector<Elimination> removed;
    bool aloneOnLadder;  // no easier technique applies
};

TEST(Colouring, FindsEachPatternWithItsEliminations) {
    const std::vector<FoundCase> cases = {
        {"trap: three 7s each see both colours of one cluster",
         GridWith("1564..923..9123546432659817391.624.5..45.136956.9342.1.4.39.15291524..38..3.15.94"),
         &FindSimpleColouring, Deduction::SimpleColouring, Removed({"7@6x7", "7@1x9", "7@2x9"}), true},
        {"wrap: two 1s of one colour share block 5, so that colour goes",
         GridWith("....83147.48.6.9321....468521.....6.8...4...3.....8.5.6.943..2....8.93.6.8....594",
                  {{"4x1", "25"}, {"2x3", "237"}, {"6x5", "26"}, {"6x9", "26"}}),
         &FindSimpleColouring, Deduction::SimpleColouring,
         Removed({"1@4x2", "1@6x7", "1@9x6", "1@8x8", "1@4x5"}), true},
        {"x-chain of three pairs on the 1s",
         GridWith("964235...7231..456185...293649..2.153.8.5.92425....6..5....4..24.25.3.6.836.2.54."),
         &FindXChain, Deduction::XChain, Removed({"1@7x7"}), true},
        {"x-chain through a block pair on the 8s",
         GridWith("9..475.12.173..459.54...76.1437285966825.91.75791.....4..6.79.1...2..6747.......5"),
         &FindXChain, Deduction::XChain, Removed({"8@7x9"}), true},
        // Two clusters of one pair each, whose nearer ends see each other in
        // column 5: colouring has nothing (see below), the chain has 2x2.
        {"x-chain joining two clusters by a weak link",
         SparseGrid({{"1x1", "1"}, {"5x1", "1"}, {"5x4", "1"}, {"2x4", "1"}, {"5x7", "1"}, {"2x2", "1"}, {"2x8", "1"},
                     {"3x3", "1"}}),
         &FindXChain, Deduction::XChain, Removed({"1@2x2"}), false},
    };
    for (const FoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        TechniqueStep step;
        ASSERT_TRUE(c.find(c.grid, step));
        EXPECT_EQ(Sorted(step.removed), c.removed) << testing::Describe(step.removed);
        EXPECT_EQ(step.technique, Deduction::None);
        if (c.aloneOnLadder) {
            EXPECT_EQ(testing::EasierTechniqueThatApplies(c.grid, c.technique), Deduction::None);
        }
        if (c.technique == Deduction::XChain) {
            EXPECT_EQ(XChainFault(c.grid, step), "");
        }
    }
}

TEST(Colouring, WrapNamesTheFalseColourFirst) {
    // The cells of the colour that goes come first, then the other colour's;
    // the units are those of the conjugate pairs that join them.
    const CandidateGrid grid =
        GridWith("....83147.48.6.9321....468521.....6.8...4...3.....8.5.6.943..2....8.93.6.8....594",
                 {{"4x1", "25"}, {"2x3", "237"}, {"6x5", "26"}, {"6x9", "26"}});
    TechniqueStep step;
    ASSERT_TRUE(FindSimpleColouring(grid, step));
    ASSERT_EQ(step.cells.size(), 8u);
    std::vector<Elimination> firstColour;
    for (std::size_t i = 0; i < step.removed.size(); ++i) firstColour.push_back({step.cells[i], 1});
    EXPECT_EQ(Sorted(firstColour), Sorted(step.removed));
    EXPECT_EQ(step.digits, DigitBit(1));
    for (const std::uint8_t unit : step.units) EXPECT_EQ(DigitCount(grid.PlacesIn(unit, 1)), 2) << int{unit};
}

TEST(Colouring, FindsNothingWithoutThePattern) {
    struct Case {
        const char* name;
        CandidateGrid grid;
        TechniqueFinder find;
    };
    // 2x2 sees 1x1 (block 1) and 2x4 (column 2): ends of two separate
    // clusters, whose colours say nothing about each other.
    const CandidateGrid twoClusters = SparseGrid({{"1x1", "1"}, {"5x1", "1"}, {"5x4", "1"}, {"2x4", "1"}, {"5x7", "1"},
                                                  {"2x2", "1"}, {"2x8", "1"}, {"3x3", "1"}});
    // The same with a third 1 in row 4: 5x4 and 2x4 are no longer a pair.
    const CandidateGrid threePlaces =
        SparseGrid({{"1x1", "1"}, {"5x1", "1"}, {"5x4", "1"}, {"2x4", "1"}, {"8x4", "1"}, {"5x7", "1"}, {"2x2", "1"},
                    {"2x8", "1"}, {"3x3", "1"}});
    const std::vector<Case> cases = {
        {"colouring: a cell seeing one colour of each of two clusters", twoClusters, &FindSimpleColouring},
        {"colouring: three places in a row are no pair", threePlaces, &FindSimpleColouring},
        {"x-chain: three places in a row are no strong link", threePlaces, &FindXChain},
        {"x-chain: a board where only an XY-chain applies",
         GridWith("7485126395..93874.9..467.8529568.37.1...75.9..7..9..56..9156427451723968627849513"), &FindXChain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TechniqueStep step;
        step.cells = {42};
        const TechniqueStep before = step;
        EXPECT_FALSE(c.find(c.grid, step));
        EXPECT_EQ(step, before);
    }
}

}  // namespace
}  // namespace devyatik

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "technique_cases.h"
#include "techniques.h"

namespace devyatik {
namespace {

using testing::CellAt;
using testing::GridWith;
using testing::Removed;
using testing::Sorted;

struct FoundCase {
    const char* name;
    CandidateGrid grid;
    std::vector<Elimination> removed;
    // The cells the explanation names: the assumption's first, then the
    // placements the contradiction rests on, then an emptied cell.
    std::vector<std::string> cells;
    std::vector<int> units;
    bool aloneOnLadder;  // no easier technique applies
};

std::vector<std::uint8_t> CellsNamed(const std::vector<std::string>& names) {
    std::vector<std::uint8_t> cells;
    for (const std::string& name : names) cells.push_back(static_cast<std::uint8_t>(CellAt(name)));
    return cells;
}

std::vector<std::uint8_t> Units(const std::vector<int>& ids) { return {ids.begin(), ids.end()}; }

TEST(ForcingChains, RemovesTheCandidateWhoseAssumptionBreaks) {
    const std::string_view board = "..2463..9...92..3.3.9.1.2.6..7541398981376452534289617..3.9....49615.8.3....349..";
    const std::vector<FoundCase> cases = {
        {"two digits forced into 9x7", GridWith(board), Removed({"5@2x3"}), {"2x3", "8x3", "7x1", "9x7", "9x7"}, {}, true},
        {"one digit forced into two cells of row 3",
         GridWith("..73.86....3..9..4.9..5..3...5....267.25.6..3.694..875.71835........1..75..2.....",
                  {{"5x1", "24"}, {"8x8", "4589"}}),
         Removed({"4@2x9"}), {"2x9", "3x3", "6x3"}, {}, true},
        {"4 forced into two cells of row 7 by way of a naked single in 4x6",
         GridWith(".6...48....4.31...9....7.4....219.8..897.3..2..2.86...795..832.3...72598...395..7", {{"7x5", "16"}}),
         Removed({"5@1x6"}), {"1x6", "9x4", "4x6", "5x7", "9x7"}, {}, true},
        // 3x2 keeps only its 5; a 5 in 2x1, the first cell to see it with
        // one, empties it at once.
        {"a cell left with one digit loses it", GridWith(board, {{"3x2", "5"}}), Removed({"5@2x1"}), {"2x1", "3x2"}, {},
         false},
        // Without the 4 in 8x3, block 3 keeps its 4 in 9x2 only; a 4 in 2x2,
        // the first cell to see 9x2 with one, takes its last place.
        {"a digit left with one place in a block loses it", GridWith(board, {{"8x3", "78"}}), Removed({"4@2x2"}), {"2x2"},
         {UnitId(UnitKind::Block, 2)}, false},
    };
    for (const FoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        TechniqueStep step;
        ASSERT_TRUE(FindForcingChain(c.grid, step));
        EXPECT_EQ(Sorted(step.removed), c.removed) << testing::Describe(step.removed);
        EXPECT_EQ(step.cells, CellsNamed(c.cells));
        EXPECT_EQ(step.units, Units(c.units));
        EXPECT_EQ(step.digits, DigitBit(c.removed.front().digit));
        EXPECT_EQ(step.technique, Deduction::None);
        if (c.aloneOnLadder) {
            EXPECT_EQ(testing::EasierTechniqueThatApplies(c.grid, Deduction::ForcingChain), Deduction::None);
        }
    }
}

TEST(ForcingChains, FindsNothingWhereNoAssumptionBreaks) {
    struct Case {
        const char* name;
        CandidateGrid grid;
    };
    const std::vector<Case> cases = {
        {"an empty board, with every filling still open", GridWith(std::string(81, '.'))},
        {"a solved board",
         GridWith("534678912672195348198342567859761423426853791713924856961537284287419635345286179")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TechniqueStep step;
        step.cells = {42};
        const TechniqueStep before = step;
        EXPECT_FALSE(FindForcingChain(c.grid, step));
        EXPECT_EQ(step, before);
    }
}

}  // namespace
}  // namespace devyatik

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "pattern_case.h"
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

// Easter Monster part way through: no assumption breaks by its singles,
// and no cell's or unit's branches agree; 3 in 7x1 breaks once locked
// candidates and pairs are followed too, and with either alone it does not.
constexpr testing::Fixture kEasterMonsterLater{R"(
=1     =7     458    356    3689   568    3489   369    =2
238    =9     38     =4     1268   =7     18     =5     368
3458   248    =6     1235   12389  1258   =7     139    3489
468    =5     1478   =9     1246   =3     128    1267   678
234689 12468  13489  126    =7     1246   3589   12369  3589
2369   126    1379   =8     =5     126    239    =4     379
=7     148    14589  1235   12348  12458  =6     239    3459
456    =3     145    12567  1246   =9     245    =8     457
45689  468    =2     3567   3468   4568   3459   379    =1
)", "174385962293467158586192734451923876928674315367851249719548623635219487842736591"};

// Inkala after its first two steps (3 out of 4x1, 9 out of 7x1) and with 1
// out of 5x2 and 8 out of 4x3, neither the solution's: no assumption
// breaks and no cell of two or three digits gives anything; wherever 8
// goes in row 9 (4x9, 5x9, 6x9), 4x9 loses 7. The five digits of 6x9 prove
// the same, but three branches come before five.
constexpr testing::Fixture kInkalaNarrowed{R"(
=8      1246    24569   247     12357   1234    1356    4579    1345679
12459   124     =3      =6      2578    1248    1589    45789   14579
1456    =7      456     34      =9      1348    =2      458     13456
123469  =5      2469    2389    2368    =7      1689    2489    12469
12369   12368   269     2389    =4      =5      =7      289     1269
24679   2468    24679   =1      268     2689    5689    =3      24569
23457   234     =1      23479   237     2349    359     =6      =8
23467   2346    =8      =5      2367    23469   39      =1      2379
23567   =9      2567    2378    123678  12368   =4      257     2357
)", "812753649943682175675491283154237896369845721287169534521974368438526917796318452"};

// Golden Nugget part way through: no assumption breaks, but whichever of
// 1, 2, 4 and 7 goes in 7x1, its singles take 3 out of 9x7.
constexpr testing::Fixture kGoldenNugget{R"(
57     156    17     268    2467   4678   1247   =3     =9
2789   489    24     369    367    =1     247    67     =5
2679   1469   =3     269    =5     4679   =8     12467  1247
235    345    =8     135    =9     357    123457 1247   =6
3569   =7     456    13568  136    =2     13459  1489   1348
=1     3569   256    =4     367    35678  23579  2789   2378
367    136    =9     1236   =8     346    12347  =5     12347
3578   =2     157    1359   134    3459   =6     14789  13478
=4     13568  156    =7     1236   3569   1239   1289   1238
)", "751846239892371465643259871238197546974562318165438927319684752527913684486725193"};

// Easter Monster's own marks: neither singles nor locked candidates and
// pairs break an assumption or agree across a cell or a unit; 8 in 2x1
// breaks once, inside it, every candidate whose own singles break is taken
// out too.
constexpr testing::Fixture kEasterMonster{R"(
=1     478    34578  3567   3689   5678   3489   369    =2
238    =9     378    =4     12368  12678  138    =5     368
23458  248    =6     1235   12389  1258   =7     139    3489
2468   =5     1478   =9     1246   =3     128    1267   678
234689 12468  13489  126    =7     1246   123589 12369  35689
2369   1267   1379   =8     =5     126    1239   =4     3679
=7     148    14589  1235   12348  12458  =6     239    3459
456    =3     145    12567  1246   =9     245    =8     457
45689  468    =2     3567   3468   45678  3459   379    =1
)", "174385962293467158586192734451923876928674315367851249719548623635219487842736591"};

// Where no assumption breaks by its singles, every candidate is followed to
// the end and the branches compared: those of one cell's digits, then those
// of one digit's places in a unit; then the same with locked candidates and
// pairs followed as well, then with nested assumptions. A cell or unit names
// its branches; a contradiction found deeper names just the assumption.
TEST(ForcingChains, ComparesBranchesWhereNoSingleAssumptionBreaks) {
    testing::ExpectPatterns({
        {"cell: each digit of 7x1 takes 3 out of 9x7", &FindForcingChain, Deduction::ForcingChain, kGoldenNugget,
         "7x1 | 1 2 4 7 |", Removed({"3@9x7"})},
        {"unit: each place of 8 in row 9 takes 7 out of 4x9", &FindForcingChain, Deduction::ForcingChain,
         kInkalaNarrowed, "4x9 5x9 6x9 | 8 | row 9", Removed({"7@4x9"})},
        {"contradiction through locked candidates and pairs", &FindForcingChain, Deduction::ForcingChain,
         kEasterMonsterLater, "7x1 | 3 |", Removed({"3@7x1"})},
        {"contradiction through nested assumptions", &FindForcingChain, Deduction::ForcingChain, kEasterMonster,
         "2x1 | 8 |", Removed({"8@2x1"})},
    });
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

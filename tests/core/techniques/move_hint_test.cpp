// A move's explanation in the player's words: each kind of step worded from
// its own cells, digits, units and removals, the steps one a line, then the
// single they leave; and the status line when there is no move.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deduction_hint.h"
#include "technique_cases.h"

namespace devyatik {
namespace {

using testing::CellAt;

// CellAt gives an int, which brace initialisation will not narrow to the 8-bit cells of a step, so
// the cast is made here.
std::uint8_t C(const char* name) { return static_cast<std::uint8_t>(CellAt(name)); }
// The unit helpers take the number a player sees, from 1, and pass UnitId an index from 0.
// PatternOf divides such an id by 9 to get the kind, in the order row, column, block, so Row(1) is
// 0, Column(2) is 10 and Block(8) is 25.
std::uint8_t Row(int n) { return static_cast<std::uint8_t>(UnitId(UnitKind::Row, n - 1)); }
std::uint8_t Column(int n) { return static_cast<std::uint8_t>(UnitId(UnitKind::Column, n - 1)); }
std::uint8_t Block(int n) { return static_cast<std::uint8_t>(UnitId(UnitKind::Block, n - 1)); }

// Steps are written by hand, so the wording is tested without a finder or a grid. Their braces go
// in the order technique, cells, digits, units, removals.
struct SentenceCase {
    const char* name;
    TechniqueStep step;
    std::string sentence;
};

TEST(MoveHint, EachStepInWords) {
    // Removals are grouped by digit: 3@2x1, 7@2x8 and 7@2x9 become one cell for 3 and two for 7.
    // The XY-Wing lists its pivot first, and the digit it calls certain, 3, is the one removed.
    // Two of the forcing chains have the same shape, one digit, several cells and one unit; the
    // contradiction removes its own 5 from its first cell, while the other removes 7, not its 8.
    const std::vector<SentenceCase> cases = {
        {"pointing",
         {Deduction::Pointing, {C("1x1"), C("2x1")}, DigitBit(5), {Block(1), Row(1)}, {{C("6x1"), 5}}},
         "Указывающая группа: в квадрате 1 цифра 5 может стоять только в клетках 1x1 и 2x1, а они все в строке 1; "
         "значит, в остальных клетках строки 1 её нет: убрана 5 из клетки 6x1"},
        {"naked_pair",
         {Deduction::NakedPair, {C("2x4"), C("2x6")}, DigitBit(3) | DigitBit(7), {Column(2)},
          {{C("2x1"), 3}, {C("2x8"), 7}, {C("2x9"), 7}}},
         "Открытая пара 3 и 7 в клетках 2x4 и 2x6 (в столбце 2): эти цифры займут эти клетки, в остальных клетках "
         "столбца 2 их нет: убраны: 3 из клетки 2x1; 7 из клеток 2x8 и 2x9"},
        {"hidden_triple",
         {Deduction::HiddenTriple, {C("1x1"), C("4x1"), C("7x1")}, DigitBit(1) | DigitBit(2) | DigitBit(3), {Row(1)},
          {{C("1x1"), 8}, {C("7x1"), 9}}},
         "Скрытая тройка 1, 2 и 3 в строке 1: эти цифры могут стоять только в клетках 1x1, 4x1 и 7x1, других цифр "
         "там нет: убраны: 8 из клетки 1x1; 9 из клетки 7x1"},
        {"x_wing",
         {Deduction::XWing, {C("2x1"), C("8x1"), C("2x5"), C("8x5")}, DigitBit(5), {Row(1), Row(5), Column(2), Column(8)},
          {{C("2x9"), 5}}},
         "X-Wing по цифре 5: в строках 1 и 5 она может стоять только в столбцах 2 и 8 (клетки 2x1, 8x1, 2x5 и 8x5), "
         "поэтому в других клетках этих линий её нет: убрана 5 из клетки 2x9"},
        {"xy_wing",
         {Deduction::XYWing, {C("5x5"), C("5x1"), C("1x5")}, DigitBit(1) | DigitBit(2) | DigitBit(3), {},
          {{C("1x1"), 3}}},
         "XY-Wing: клетка 5x5 и клетки 5x1 и 1x5 (цифры 1, 2 и 3): в одной из клеток 5x1 и 1x5 обязательно стоит 3, "
         "поэтому убрана 3 из клетки 1x1"},
        {"forcing_chain",
         {Deduction::ForcingChain, {C("3x4"), C("3x7"), C("6x7")}, DigitBit(5), {Block(8)}, {{C("3x4"), 5}}},
         "Цепочка следствий: если бы в клетке 3x4 стояла 5, то пришлось бы заполнить клетки 3x7 и 6x7 и возникло бы "
         "противоречие (в квадрате 8 одной цифре не осталось места); значит, убрана 5 из клетки 3x4"},
        {"forcing_chain_over_a_cells_digits",
         {Deduction::ForcingChain, {C("7x1")}, DigitBit(1) | DigitBit(2) | DigitBit(4), {}, {{C("9x7"), 3}}},
         "Цепочка следствий: какую цифру (1, 2 и 4) ни поставить в клетку 7x1, следствия сходятся: убрана 3 из "
         "клетки 9x7"},
        {"forcing_chain_over_a_digits_places",
         {Deduction::ForcingChain, {C("4x9"), C("5x9")}, DigitBit(8), {Row(9)}, {{C("4x9"), 7}}},
         "Цепочка следствий: где бы ни стояла цифра 8 в строке 9 (клетки 4x9 и 5x9), следствия сходятся: убрана 7 "
         "из клетки 4x9"},
        {"a_pattern_without_words_of_its_own",
         {Deduction::Skyscraper, {C("1x1"), C("1x5"), C("7x5"), C("8x1")}, DigitBit(4), {}, {{C("8x2"), 4}}},
         "Небоскрёб по цифре 4 через клетки 1x1, 1x5, 7x5 и 8x1: убрана 4 из клетки 8x2"},
    };
    for (const SentenceCase& c : cases) EXPECT_EQ(StepSentence(c.step), c.sentence) << c.name;
}

// One DeepMove passes through three endings: a single in a cell, a single in a block, and a move
// taken from the solution. Each check builds on the fields set before it.
TEST(MoveHint, StepsOneALineThenTheSingle) {
    DeepMove deep;
    deep.by = Deduction::NakedPair;
    deep.cell = CellAt("5x4");
    deep.digit = 9;
    deep.steps = {{Deduction::Skyscraper, {C("1x1"), C("1x5")}, DigitBit(4), {}, {{C("8x2"), 4}}},
                  {Deduction::NakedPair, {C("1x4"), C("2x4")}, DigitBit(3) | DigitBit(7), {Row(4)}, {{C("5x4"), 3}}}};
    // A single of kind Cell belongs to no unit, so its unit is -1.
    deep.placement = {CellAt("5x4"), 9, SingleKind::Cell, -1};
    EXPECT_EQ(MoveHint(deep.by, deep),
              "Небоскрёб по цифре 4 через клетки 1x1 и 1x5: убрана 4 из клетки 8x2.\n"
              "Открытая пара 3 и 7 в клетках 1x4 и 2x4 (в строке 4): эти цифры займут эти клетки, в остальных клетках "
              "строки 4 их нет: убрана 3 из клетки 5x4.\n"
              "Тогда в клетке 5x4 остаётся только 9");

    // 5x4 lies in columns 4 to 6 and rows 4 to 6, which is block 5. Only the ending is compared,
    // and the newline in the expected text requires it to be a line of its own.
    deep.placement = {CellAt("5x4"), 9, SingleKind::Block, Block(5)};
    EXPECT_TRUE(MoveHint(deep.by, deep).ends_with("\nТогда в квадрате 5 цифра 9 может стоять только в клетке 5x4"));

    // With no steps the text is a single line about the cell and digit, and the Block placement
    // set above leaves no trace in it.
    deep.by = Deduction::BySolution;
    deep.steps.clear();
    EXPECT_EQ(MoveHint(deep.by, deep),
              "По решению: логического хода не найдено; в клетке 5x4 по единственному решению доски стоит 9");

    // The seven keep the hints they always had.
    EXPECT_EQ(MoveHint(Deduction::FindRowPlacement, DeepMove{}), DeductionHint(Deduction::FindRowPlacement));
}

TEST(MoveHint, NoMoveSaysWhy) {
    // Conflicts count from 0 and the text from 1: unit 2 is row 3, and the x, y pairs {0, 2} and
    // {3, 2} are 1x3 and 4x3.
    const Conflict row{5, UnitKind::Row, 2, {{0, 2}, {3, 2}}};
    const Conflict block{5, UnitKind::Block, 0, {{0, 2}, {1, 0}}};
    // Three cells instead of two, so the text must say "several times" and not "twice".
    const Conflict column{7, UnitKind::Column, 8, {{8, 0}, {8, 4}, {8, 7}}};
    struct Case {
        NoMove noMove;
        std::string text;
    };
    // When three conflicts are given, two are written out and an ellipsis stands for the column.
    const std::vector<Case> cases = {
        {{NoMoveReason::None, {}}, ""},
        {{NoMoveReason::Solved, {}}, "Доска решена"},
        {{NoMoveReason::NoSolution, {}}, "Ход не найден: у доски нет решения"},
        {{NoMoveReason::SeveralSolutions, {}},
         "Ход не найден: у доски больше одного решения, ни одна цифра не следует однозначно"},
        {{NoMoveReason::Conflicts, {row}}, "Ход не найден: у доски нет решения; 5 дважды в строке 3 (1x3 и 4x3)"},
        {{NoMoveReason::Conflicts, {row, block, column}},
         "Ход не найден: у доски нет решения; 5 дважды в строке 3 (1x3 и 4x3); 5 дважды в квадрате 1 (1x3 и 2x1); …"},
        {{NoMoveReason::Conflicts, {column}},
         "Ход не найден: у доски нет решения; 7 несколько раз в столбце 9 (9x1, 9x5 и 9x8)"},
    };
    for (const Case& c : cases) EXPECT_EQ(NoMoveText(c.noMove), c.text);
}

}  // namespace
}  // namespace devyatik

#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "technique_cases.h"
#include "techniques.h"

namespace devyatik::testing {

// Pencil marks of a puzzle with one solution part way through, with no
// single left, and that solution, whose digits no step may remove.
struct Fixture {
    std::string_view marks;
    std::string_view solution;
};

// A step's pattern in one line: "cells | digits | units".
inline std::string PatternOf(const TechniqueStep& step) {
    static constexpr std::array<std::string_view, 3> kUnitKinds{"row", "column", "block"};
    std::string text;
    for (const std::uint8_t cell : step.cells) text += (text.empty() ? "" : " ") + CellName(cell);
    text += " |";
    for (int digit = 1; digit <= 9; ++digit)
        if ((step.digits & DigitBit(digit)) != 0) text += " " + std::to_string(digit);
    text += " |";
    for (std::size_t i = 0; i < step.units.size(); ++i)
        text += (i == 0 ? " " : ", ") + std::string(kUnitKinds[step.units[i] / 9]) + " " +
                std::to_string(step.units[i] % 9 + 1);
    return text;
}

struct PatternCase {
    std::string name;
    TechniqueFinder find;
    Deduction technique;
    Fixture board;
    std::string pattern;  // empty: the finder must find nothing
    std::vector<Elimination> removed;
};

// Each case's finder finds exactly its pattern and all it removes, leaves
// the step's name to the ladder, removes no digit of the solution, and is
// the easiest rung that finds anything; or, with no pattern, finds nothing.
inline void ExpectPatterns(const std::vector<PatternCase>& cases) {
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CandidateGrid grid = GridFromMarks(c.board.marks);
        TechniqueStep step;
        const bool found = c.find(grid, step);
        if (c.pattern.empty()) {
            EXPECT_FALSE(found) << PatternOf(step) << " removes " << Describe(step.removed);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(PatternOf(step), c.pattern);
        EXPECT_EQ(Sorted(step.removed), c.removed) << Describe(Sorted(step.removed));
        EXPECT_EQ(step.technique, Deduction::None) << "the ladder names the step, not the finder";
        for (const Elimination e : step.removed)
            EXPECT_NE(c.board.solution[e.cell] - '0', e.digit) << "removes the solution's " << CellName(e.cell);
        EXPECT_EQ(EasierTechniqueThatApplies(grid, c.technique), Deduction::None);
    }
}

// A grid whose only pencil marks are the given ones: every other cell is
// empty without candidates, and no pattern can pass through it.
inline CandidateGrid SparseGrid(std::initializer_list<Marks> marks) {
    std::array<std::uint8_t, 81> cells{};
    std::array<DigitMask, 81> candidates{};
    for (const Marks& m : marks)
        for (const char c : m.digits) candidates[CellAt(m.cell)] |= DigitBit(c - '0');
    return CandidateGrid(cells, candidates);
}

}  // namespace devyatik::testing

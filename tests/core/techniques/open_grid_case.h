#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ladder.h"
#include "technique_cases.h"

namespace devyatik::testing {

// A pattern drawn on an open grid, the technique that must find it, and
// exactly what it must remove. `cells` lists the pattern's cells as the
// step names them ("" to leave them unchecked).
struct OpenGridCase {
    std::string name;
    Deduction technique;
    std::function<void(CandidateGrid&)> draw;
    std::vector<Elimination> removed;
    std::string cells = "";
};

inline TechniqueFinder FinderOf(Deduction technique) {
    for (const LadderRung& rung : kLadder)
        if (rung.technique == technique) return rung.find;
    return nullptr;
}

inline std::string CellsNamed(const std::vector<std::uint8_t>& cells) {
    std::string text;
    for (const std::uint8_t cell : cells) text += (text.empty() ? "" : " ") + CellName(cell);
    return text;
}

// Each case: its technique finds exactly its eliminations, and no easier
// technique finds anything first.
inline void ExpectEachFound(const std::vector<OpenGridCase>& cases) {
    for (const OpenGridCase& c : cases) {
        CandidateGrid grid = OpenGrid();
        c.draw(grid);
        TechniqueStep step;
        ASSERT_TRUE(FinderOf(c.technique)(grid, step)) << c.name;
        EXPECT_EQ(Describe(Sorted(step.removed)), Describe(Sorted(c.removed))) << c.name;
        if (!c.cells.empty()) {
            EXPECT_EQ(CellsNamed(step.cells), c.cells) << c.name;
        }
        EXPECT_EQ(EasierTechniqueThatApplies(grid, c.technique), Deduction::None) << c.name;
    }
}

}  // namespace devyatik::testing

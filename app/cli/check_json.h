#pragma once

#include <array>
#include <string_view>
#include <vector>

#include <rapidjson/stringbuffer.h>

#include "conflicts.h"
#include "deduction.h"
#include "solution_count.h"

namespace devyatik::cli {

// What `check` finds on one board.
struct BoardCheck {
    std::vector<Conflict> conflicts;
    SolutionCount solutions = SolutionCount::None;
    // Run to the end as `solve` runs them: the moves each deduction made,
    // by Deduction's value, and the empty cells left.
    std::array<int, kDeductionCount> movesBy{};
    // Past the seven: the hardest technique any move needed (None when the
    // seven sufficed, or when only they were asked).
    bool deep = true;
    Deduction hardest = Deduction::None;
    int moves = 0;
    int left = 0;
    bool solved = false;  // every cell filled and no digit twice in a unit
};

// The words used for a unit and a solution count, in JSON and text alike.
std::string_view UnitName(UnitKind unit);
std::string_view SolutionsName(SolutionCount solutions);

// One line of `check --json` output, without its newline, appended to `out`:
// {"input", "conflicts": [{"digit", "unit", "index", "cells": [{"x", "y"}]}],
//  "solutions", "deductions": {"solved", "moves", "left", "by": {name: moves}}}
// Every deduction is named in "by", in kSearchOrder, with 0 for none; past
// the seven every technique follows in the ladder's order, and "hardest"
// names the hardest one a move needed (or the hardest of the seven).
void WriteCheckJson(rapidjson::StringBuffer& out, std::string_view input, const BoardCheck& check);

}  // namespace devyatik::cli

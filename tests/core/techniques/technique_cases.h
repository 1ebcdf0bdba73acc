#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "candidate_grid.h"
#include "deduction.h"
#include "technique_step.h"

namespace devyatik::testing {

// Cells are named as the window names them: column x row, from 1 ("5x4").
int CellAt(std::string_view name);
std::string CellName(int cell);

// A board's grid with some pencil marks narrowed: {"5x4", "379"} keeps only
// 3, 7 and 9 in that cell.
struct Marks {
    std::string_view cell;
    std::string_view digits;
};
CandidateGrid GridWith(std::string_view board81, std::initializer_list<Marks> narrowed = {});

// Pencil marks drawn on an open grid (every candidate everywhere), where no
// technique sees anything until a test draws its pattern: Exclude takes a
// digit out of the cells named ("1x2 2x2 3x2"), Only keeps just the digits
// given ("37") in them. Rows and columns of cells can be named whole with
// "row 1" or "column 4", minus cells after "except".
CandidateGrid OpenGrid();
void Exclude(CandidateGrid& grid, int digit, std::string_view cells);
void Only(CandidateGrid& grid, std::string_view digits, std::string_view cells);

// A grid written out as 81 whitespace-separated tokens, row after row, as
// solvers print pencil marks: "=5" is a placed 5, "379" an empty cell with
// those candidates.
CandidateGrid GridFromMarks(std::string_view tokens);

// Eliminations written "3@5x4" (the digit 3 out of cell 5x4), sorted by cell
// then digit; Sorted() brings a step's list to the same order.
std::vector<Elimination> Removed(std::initializer_list<std::string_view> items);
std::vector<Elimination> Sorted(std::vector<Elimination> removed);
std::string Describe(const std::vector<Elimination>& removed);

// The first rung of the ladder before `technique` that finds a step on the
// grid, or None: a case meant for one technique should need no easier one.
Deduction EasierTechniqueThatApplies(const CandidateGrid& grid, Deduction technique);

}  // namespace devyatik::testing

namespace devyatik {
inline void PrintTo(const Elimination& e, std::ostream* os) {
    *os << int{e.digit} << "@" << testing::CellName(e.cell);
}
}  // namespace devyatik

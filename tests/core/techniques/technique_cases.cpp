/*
 * Turns short text into grids, cells and eliminations for the technique tests, and turns results
 * back into text for failure messages. Names count columns and rows from 1 and are converted to
 * cell indexes in CellAt, which the drawing helpers reach through NamedCells. Malformed cell names
 * and wrong cell counts throw, so a mistyped case stops instead of testing a different pattern.
 */
#include "technique_cases.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "ladder.h"

namespace devyatik::testing {

// The length is tested first, so a shorter name is rejected before its characters are read. "5x4"
// becomes CellIndex(4, 3).
int CellAt(std::string_view name) {
    if (name.size() != 3 || name[1] != 'x' || name[0] < '1' || name[0] > '9' || name[2] < '1' || name[2] > '9')
        throw std::invalid_argument("not a cell name: " + std::string(name));
    return CellIndex(name[0] - '1', name[2] - '1');
}

std::string CellName(int cell) {
    return std::to_string(CellX(cell) + 1) + "x" + std::to_string(CellY(cell) + 1);
}

namespace {

// Only the length is checked, so the text must hold digits or '.', and '0' also means an empty
// cell.
std::array<std::uint8_t, 81> BoardOf(std::string_view board81) {
    if (board81.size() != 81) throw std::invalid_argument("a board is 81 characters");
    std::array<std::uint8_t, 81> cells{};
    for (int i = 0; i < 81; ++i) cells[i] = board81[i] == '.' ? 0 : static_cast<std::uint8_t>(board81[i] - '0');
    return cells;
}

DigitMask MaskOf(std::string_view digits) {
    DigitMask mask = 0;
    for (const char c : digits) mask |= DigitBit(c - '0');
    return mask;
}

}  // namespace

CandidateGrid GridWith(std::string_view board81, std::initializer_list<Marks> narrowed) {
    CandidateGrid grid(BoardOf(board81));
    for (const Marks& m : narrowed) grid.Restrict(CellAt(m.cell), MaskOf(m.digits));
    return grid;
}

CandidateGrid OpenGrid() { return CandidateGrid(std::array<std::uint8_t, 81>{}); }

namespace {

// "1x2 3x4", "row 1", "column 4 except 4x1 4x5"
std::vector<int> NamedCells(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<int> cells;
    std::string word;
    // Stays set to the end of the text, so the cells after "except" are taken from those already
    // collected: "row 1 except 1x1 4x1" leaves 7 cells.
    bool except = false;
    while (in >> word) {
        if (word == "except") {
            except = true;
            continue;
        }
        if (word == "row" || word == "column") {
            int n = 0;
            in >> n;
            for (int i = 0; i < 9; ++i) cells.push_back(word == "row" ? CellIndex(i, n - 1) : CellIndex(n - 1, i));
            continue;
        }
        const int cell = CellAt(word);
        if (except)
            cells.erase(std::remove(cells.begin(), cells.end(), cell), cells.end());
        else
            cells.push_back(cell);
    }
    return cells;
}

}  // namespace

// NamedCells reads the whole text before the loop starts, so a bad name throws while the grid is
// still untouched.
void Exclude(CandidateGrid& grid, int digit, std::string_view cells) {
    for (const int cell : NamedCells(cells)) grid.Remove(cell, digit);
}

void Only(CandidateGrid& grid, std::string_view digits, std::string_view cells) {
    for (const int cell : NamedCells(cells)) grid.Restrict(cell, MaskOf(digits));
}

CandidateGrid GridFromMarks(std::string_view tokens) {
    std::istringstream in{std::string(tokens)};
    std::array<std::uint8_t, 81> cells{};
    std::array<DigitMask, 81> candidates{};
    std::string token;
    int cell = 0;
    while (in >> token) {
        // Tested before the token is stored, since index 81 would be past the end of both arrays.
        if (cell == 81) throw std::invalid_argument("more than 81 cells of pencil marks");
        // A placed cell keeps an empty candidate mask, and an unplaced one keeps 0 as its digit.
        if (token[0] == '=')
            cells[cell] = static_cast<std::uint8_t>(token[1] - '0');
        else
            candidates[cell] = MaskOf(token);
        ++cell;
    }
    if (cell != 81) throw std::invalid_argument("fewer than 81 cells of pencil marks");
    return CandidateGrid(cells, candidates);
}

std::vector<Elimination> Removed(std::initializer_list<std::string_view> items) {
    std::vector<Elimination> removed;
    for (const std::string_view item : items) {
        if (item.size() != 5 || item[1] != '@') throw std::invalid_argument("not an elimination: " + std::string(item));
        removed.push_back({static_cast<std::uint8_t>(CellAt(item.substr(2))), static_cast<std::uint8_t>(item[0] - '0')});
    }
    return Sorted(std::move(removed));
}

// Takes its own copy, so a step's list keeps the finder's order while tests compare by cell, then
// digit.
std::vector<Elimination> Sorted(std::vector<Elimination> removed) {
    std::sort(removed.begin(), removed.end(), [](Elimination a, Elimination b) {
        return a.cell != b.cell ? a.cell < b.cell : a.digit < b.digit;
    });
    return removed;
}

std::string Describe(const std::vector<Elimination>& removed) {
    std::string text;
    for (const Elimination e : removed) text += (text.empty() ? "" : " ") + std::to_string(e.digit) + "@" + CellName(e.cell);
    return text;
}

Deduction EasierTechniqueThatApplies(const CandidateGrid& grid, Deduction technique) {
    for (const LadderRung& rung : kLadder) {
        // Compares enumerator values, so this relies on kLadder running in the same ascending
        // order as Deduction; the technique itself is not tried.
        if (rung.technique >= technique) break;
        TechniqueStep step;
        if (rung.find(grid, step)) return rung.technique;
    }
    return Deduction::None;
}

}  // namespace devyatik::testing

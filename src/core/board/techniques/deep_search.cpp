/*
 * Finds the next digit to enter, together with the eliminations that lead up to it. Each round
 * looks for a single first; failing that, it goes through the ladder in order, applies the first
 * step that agrees with the known solution, and starts over on the narrowed grid. When no
 * technique gets further, the digit is read from the solution.
 */
#include "deep_search.h"

#include <bitset>

#include "ladder.h"

namespace devyatik {
namespace {

SingleKind KindOfUnit(int unit) {
    // Unit ids run nine to a kind, so unit 13 gives 13 / 9 = 1, the second kind.
    switch (static_cast<UnitKind>(unit / 9)) {
        case UnitKind::Row: return SingleKind::Row;
        case UnitKind::Column: return SingleKind::Column;
        case UnitKind::Block: break;
    }
    return SingleKind::Block;
}

bool RemovesTheSolution(const TechniqueStep& step, const std::array<std::uint8_t, 81>& solution) {
    for (const Elimination e : step.removed)
        if (solution[e.cell] == e.digit) return true;
    return false;
}

Deduction SevenDeductionOf(SingleKind kind) {
    switch (kind) {
        case SingleKind::Block: return Deduction::FindBlockPlacement;
        case SingleKind::Row: return Deduction::FindRowPlacement;
        case SingleKind::Column: return Deduction::FindColumnPlacement;
        case SingleKind::Cell: break;
    }
    return Deduction::FindSingleCandidate;
}

// The cell with the fewest candidates, the first in reading order among equals.
int NarrowestCell(const CandidateGrid& grid) {
    int best = -1;
    for (int cell = 0; cell < 81; ++cell) {
        // A filled cell has an empty mask; its count of 0 would beat every empty cell.
        if (grid.Value(cell) != 0) continue;
        if (best < 0 || DigitCount(grid.Candidates(cell)) < DigitCount(grid.Candidates(best))) best = cell;
    }
    return best;
}

}  // namespace

// Searches all units before any cell, so a cell with one candidate that is also its unit's last
// place for that digit is reported under the unit. A cell single belongs to no unit and carries
// -1.
SinglePlacement FindSingle(const CandidateGrid& grid) {
    // Blocks first, as the seven try them, then rows and columns.
    constexpr std::array<UnitKind, 3> kUnitOrder{UnitKind::Block, UnitKind::Row, UnitKind::Column};
    const UnitPlaces placesOf = grid.PlacesOfAll();
    for (const UnitKind kind : kUnitOrder) {
        for (int n = 0; n < 9; ++n) {
            const int unit = UnitId(kind, n);
            for (int digit = 1; digit <= 9; ++digit) {
                const unsigned places = placesOf[unit][digit - 1];
                if (!OneBit(places)) continue;
                return {kUnitCells[unit][std::countr_zero(places)], digit, KindOfUnit(unit), unit};
            }
        }
    }
    for (int cell = 0; cell < 81; ++cell) {
        const DigitMask c = grid.Candidates(cell);
        if (grid.Value(cell) == 0 && DigitCount(c) == 1) return {cell, FirstDigit(c), SingleKind::Cell, -1};
    }
    return {};
}

DeepMove FindDeepMove(const std::array<std::uint8_t, 81>& cells, const std::array<std::uint8_t, 81>& solution) {
    CandidateGrid marks(cells);
    return FindDeepMove(marks, solution);
}

// Works on the caller's grid: the eliminations stay in it, but the digit found is not placed. The
// marks must still hold the solution's digit in every empty cell. As no accepted step removes one,
// a single found later is the solution's digit too.
DeepMove FindDeepMove(CandidateGrid& grid, const std::array<std::uint8_t, 81>& solution) {
    DeepMove move;
    std::bitset<kLadder.size()> dropped;  // techniques caught removing the solution's digit
    // Every step removes at least one of at most 729 candidates.
    for (int round = 0; round < 729; ++round) {
        const SinglePlacement single = FindSingle(grid);
        if (single.cell >= 0) {
            // Without a step before it the single is one the seven would
            // have found; it is named as theirs.
            if (move.steps.empty()) move.by = SevenDeductionOf(single.kind);
            move.cell = single.cell;
            move.digit = single.digit;
            move.placement = single;
            return move;
        }
        TechniqueStep step;
        bool found = false;
        for (std::size_t i = 0; i < kLadder.size() && !found; ++i) {
            if (dropped[i]) continue;
            step = {};
            if (!kLadder[i].find(grid, step)) continue;
            if (step.removed.empty() || RemovesTheSolution(step, solution)) {
                if (move.unsoundSteps++ == 0) move.firstUnsound = kLadder[i].technique;
                // A refused step leaves the grid unchanged, so the technique is put aside for the
                // rest of this call and the search goes on down the ladder.
                dropped[i] = true;
                continue;
            }
            step.technique = kLadder[i].technique;
            found = true;
        }
        if (!found) break;
        for (const Elimination e : step.removed) grid.Remove(e.cell, e.digit);
        // Ends as the highest Deduction among the steps, which need not be the last one's.
        if (step.technique > move.by) move.by = step.technique;
        move.steps.push_back(std::move(step));
    }
    const int cell = NarrowestCell(grid);
    // Without an empty cell there is no move, and the default result is returned.
    if (cell < 0) return {};
    move.cell = cell;
    move.digit = solution[cell];
    move.by = Deduction::BySolution;
    move.placement = {};
    return move;
}

}  // namespace devyatik

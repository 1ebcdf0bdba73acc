// Techniques that lean on the board having exactly one solution: a pattern
// that could be filled in two ways, whatever the rest of the board holds,
// cannot be what the solution looks like.
#include <array>
#include <utility>
#include <vector>

#include "techniques.h"

namespace devyatik {
namespace {

// Four empty cells on two rows, two columns and two blocks. If all of them
// ended up with only the digits a and b, swapping a and b among them would
// give a second solution: the "deadly pattern".
struct Rectangle {
    std::array<int, 4> corners;  // reading order: top left, top right, bottom left, bottom right
};

// The rectangles in a fixed order: rows, then columns, top left first.
template <typename F> bool ForEachRectangle(F&& f) {
    for (int r1 = 0; r1 < 9; ++r1)
        for (int r2 = r1 + 1; r2 < 9; ++r2)
            for (int c1 = 0; c1 < 9; ++c1)
                for (int c2 = c1 + 1; c2 < 9; ++c2) {
                    // Over four blocks the swap could repeat a digit in a
                    // block; one block cannot hold four cells of two digits.
                    if ((r1 / 3 == r2 / 3) == (c1 / 3 == c2 / 3)) continue;
                    const Rectangle rect{{CellIndex(c1, r1), CellIndex(c2, r1), CellIndex(c1, r2), CellIndex(c2, r2)}};
                    if (f(rect)) return true;
                }
    return false;
}

// The pair {a,b} of a rectangle: the candidates of its bivalue corners,
// when at least two of them agree and every corner holds both digits.
DigitMask PairOf(const CandidateGrid& grid, const Rectangle& rect) {
    for (const int corner : rect.corners) {
        if (grid.Value(corner) != 0) return 0;
    }
    for (const int corner : rect.corners) {
        const DigitMask pair = grid.Candidates(corner);
        if (DigitCount(pair) != 2) continue;
        int exact = 0;
        bool inAll = true;
        for (const int other : rect.corners) {
            exact += grid.Candidates(other) == pair ? 1 : 0;
            inAll = inAll && (grid.Candidates(other) & pair) == pair;
        }
        if (exact >= 2 && inAll) return pair;
    }
    return 0;
}

// The corners holding just the pair (the floor) first, then the others
// (the roof), each in reading order.
struct Split {
    std::vector<int> floor;
    std::vector<int> roof;
};

Split SplitOf(const CandidateGrid& grid, const Rectangle& rect, DigitMask pair) {
    Split split;
    for (const int corner : rect.corners)
        (grid.Candidates(corner) == pair ? split.floor : split.roof).push_back(corner);
    return split;
}

bool Take(TechniqueStep& found, const Split& split, DigitMask pair, TechniqueStep& step) {
    if (found.removed.empty()) return false;
    for (const int cell : split.floor) found.cells.push_back(static_cast<std::uint8_t>(cell));
    for (const int cell : split.roof) found.cells.push_back(static_cast<std::uint8_t>(cell));
    found.digits = pair;
    found.technique = step.technique;
    step = std::move(found);
    return true;
}

// Type 1: three corners hold just {a,b}, so the fourth must take another
// of its digits.
bool TypeOne(const CandidateGrid& grid, const Rectangle& rect, TechniqueStep& step) {
    const DigitMask pair = PairOf(grid, rect);
    if (pair == 0) return false;
    const Split split = SplitOf(grid, rect, pair);
    if (split.floor.size() != 3) return false;
    TechniqueStep found;
    CellSet roof;
    roof.Add(split.roof[0]);
    for (DigitMask m = pair; m != 0; m &= m - 1) RemoveFrom(grid, roof, FirstDigit(m), found);
    return Take(found, split, pair, step);
}

// Type 2: the two other corners hold {a,b,c} with the same extra c; one of
// them must take c, so a cell seeing both cannot.
bool TypeTwo(const CandidateGrid& grid, const Rectangle& rect, TechniqueStep& step) {
    const DigitMask pair = PairOf(grid, rect);
    if (pair == 0) return false;
    const Split split = SplitOf(grid, rect, pair);
    if (split.floor.size() != 2) return false;
    const DigitMask roofMask = grid.Candidates(split.roof[0]);
    if (grid.Candidates(split.roof[1]) != roofMask || DigitCount(roofMask) != 3) return false;
    CellSet roof;
    roof.Add(split.roof[0]);
    roof.Add(split.roof[1]);
    const int extra = FirstDigit(roofMask & ~pair);
    TechniqueStep found;
    RemoveFrom(grid, grid.SeeingAll(roof, extra), extra, found);
    return Take(found, split, pair, step);
}

// Type 4: the two other corners share a unit where a has no other place, so
// one of them is a; the other one taking b would close the deadly pattern,
// so neither takes b.
bool TypeFour(const CandidateGrid& grid, const Rectangle& rect, TechniqueStep& step) {
    const DigitMask pair = PairOf(grid, rect);
    if (pair == 0) return false;
    const Split split = SplitOf(grid, rect, pair);
    if (split.floor.size() != 2) return false;
    const int r1 = split.roof[0], r2 = split.roof[1];
    for (int kind = 0; kind < 3; ++kind) {
        const int unit = kCellUnits[r1].unit[kind];
        if (unit != kCellUnits[r2].unit[kind]) continue;
        for (DigitMask m = pair; m != 0; m &= m - 1) {
            const int a = FirstDigit(m);
            if (DigitCount(grid.PlacesIn(unit, a)) != 2) continue;
            const int b = FirstDigit(pair & ~DigitBit(a));
            CellSet roof;
            roof.Add(r1);
            roof.Add(r2);
            TechniqueStep found;
            RemoveFrom(grid, roof, b, found);
            found.units = {static_cast<std::uint8_t>(unit)};
            if (Take(found, split, pair, step)) return true;
        }
    }
    return false;
}

bool PlacedDigitsContradictCandidates(const CandidateGrid& grid) {
    for (int unit = 0; unit < 27; ++unit) {
        DigitMask placed = 0, open = 0;
        for (const std::uint8_t cell : kUnitCells[unit]) {
            if (grid.Value(cell) != 0) placed |= DigitBit(grid.Value(cell));
            else open |= grid.Candidates(cell);
        }
        if ((placed & open) != 0) return true;
    }
    return false;
}

// Whether every digit has zero or two places in every unit, counting the
// cell `cell` as if it lacked `digit`.
bool EveryUnitPairedWithout(const CandidateGrid& grid, int cell, int digit) {
    for (int unit = 0; unit < 27; ++unit) {
        for (int d = 1; d <= 9; ++d) {
            int count = 0;
            for (const std::uint8_t c : kUnitCells[unit])
                if (grid.Has(c, d) && !(c == cell && d == digit)) ++count;
            if (count != 0 && count != 2) return false;
        }
    }
    return true;
}

}  // namespace

bool FindUniqueRectangle(const CandidateGrid& grid, TechniqueStep& step) {
    // The simpler types first across the whole board.
    return ForEachRectangle([&](const Rectangle& r) { return TypeOne(grid, r, step); }) ||
           ForEachRectangle([&](const Rectangle& r) { return TypeTwo(grid, r, step); }) ||
           ForEachRectangle([&](const Rectangle& r) { return TypeFour(grid, r, step); });
}

// Every empty cell but one has two candidates, and that one has three. Were
// the extra digit (the one with three places in the cell's units) not its
// value, the board would be a "bivalue universal grave": each cell
// two-valued, each digit twice per unit, whose solutions come in pairs (swap
// every cell to its other candidate). One solution means the cell takes it.
bool FindBugPlusOne(const CandidateGrid& grid, TechniqueStep& step) {
    int odd = -1;
    for (int cell = 0; cell < 81; ++cell) {
        if (grid.Value(cell) != 0) continue;
        const int count = DigitCount(grid.Candidates(cell));
        if (count == 2) continue;
        if (count != 3 || odd >= 0) return false;
        odd = cell;
    }
    // The pairing argument needs candidates that agree with the placed digits.
    if (odd < 0 || PlacedDigitsContradictCandidates(grid)) return false;
    const DigitMask candidates = grid.Candidates(odd);
    for (DigitMask m = candidates; m != 0; m &= m - 1) {
        const int digit = FirstDigit(m);
        if (!EveryUnitPairedWithout(grid, odd, digit)) continue;
        TechniqueStep found;
        CellSet cell;
        cell.Add(odd);
        for (DigitMask others = candidates & ~DigitBit(digit); others != 0; others &= others - 1)
            RemoveFrom(grid, cell, FirstDigit(others), found);
        found.cells = {static_cast<std::uint8_t>(odd)};
        found.digits = DigitBit(digit);
        for (const std::uint8_t unit : kCellUnits[odd].unit) found.units.push_back(unit);
        found.technique = step.technique;
        step = std::move(found);
        return true;
    }
    return false;
}

}  // namespace devyatik

// Wings: a few cells of two or three candidates that between them force a
// digit into one of two "pincer" cells, so that a cell seeing both pincers
// (and, for the XYZ-Wing, the pivot too) cannot take it.
#include <initializer_list>
#include <utility>
#include <vector>

#include "techniques.h"

namespace devyatik {
namespace {

bool IsEmptyWith(const CandidateGrid& grid, int cell, int count) {
    return grid.Value(cell) == 0 && DigitCount(grid.Candidates(cell)) == count;
}

CellSet CellsOf(std::initializer_list<int> cells) {
    CellSet set;
    for (const int cell : cells) set.Add(cell);
    return set;
}

// Removes `digit` from the cells that see every one of `seen`; `pattern`
// lists the wing's cells as its explanation names them.
bool TakeWing(const CandidateGrid& grid, std::initializer_list<int> pattern, CellSet seen, DigitMask digits,
              int digit, std::vector<std::uint8_t> units, TechniqueStep& step) {
    TechniqueStep found;
    RemoveFrom(grid, grid.SeeingAll(seen, digit), digit, found);
    if (found.removed.empty()) return false;
    for (const int cell : pattern) found.cells.push_back(static_cast<std::uint8_t>(cell));
    found.digits = digits;
    found.units = std::move(units);
    found.technique = step.technique;
    step = std::move(found);
    return true;
}

}  // namespace

// Pivot {x,y}, pincers {x,z} and {y,z} that see it: whichever digit the
// pivot takes, one pincer is left with z.
bool FindXYWing(const CandidateGrid& grid, TechniqueStep& step) {
    for (int pivot = 0; pivot < 81; ++pivot) {
        if (!IsEmptyWith(grid, pivot, 2)) continue;
        const DigitMask xy = grid.Candidates(pivot);
        for (int i = 0; i < 20; ++i) {
            const int one = kPeerTable[pivot][i];
            const DigitMask xz = grid.Candidates(one);
            if (!IsEmptyWith(grid, one, 2) || DigitCount(xz & xy) != 1) continue;
            const DigitMask z = xz & ~xy;
            const DigitMask yz = static_cast<DigitMask>((xy & ~xz) | z);
            for (int j = i + 1; j < 20; ++j) {
                const int two = kPeerTable[pivot][j];
                if (grid.Value(two) != 0 || grid.Candidates(two) != yz) continue;
                if (TakeWing(grid, {pivot, one, two}, CellsOf({one, two}), xy | z, FirstDigit(z), {}, step)) return true;
            }
        }
    }
    return false;
}

// Pivot {x,y,z}, pincers {x,z} and {y,z} that see it: z is in the pivot or
// in a pincer, so only cells seeing all three lose it.
bool FindXYZWing(const CandidateGrid& grid, TechniqueStep& step) {
    for (int pivot = 0; pivot < 81; ++pivot) {
        if (!IsEmptyWith(grid, pivot, 3)) continue;
        const DigitMask xyz = grid.Candidates(pivot);
        for (int i = 0; i < 20; ++i) {
            const int one = kPeerTable[pivot][i];
            const DigitMask xz = grid.Candidates(one);
            if (!IsEmptyWith(grid, one, 2) || (xz & ~xyz) != 0) continue;
            for (int j = i + 1; j < 20; ++j) {
                const int two = kPeerTable[pivot][j];
                const DigitMask yz = grid.Candidates(two);
                if (!IsEmptyWith(grid, two, 2) || (yz & ~xyz) != 0 || yz == xz) continue;
                if (TakeWing(grid, {pivot, one, two}, CellsOf({pivot, one, two}), xyz, FirstDigit(xz & yz), {}, step)) return true;
            }
        }
    }
    return false;
}

// Two cells {x,y} that do not see each other, and a unit where x has just
// two places, one seen by each: if either cell lacks y it holds x, which
// pushes x along the link and leaves the other cell with y.
bool FindWWing(const CandidateGrid& grid, TechniqueStep& step) {
    for (int a = 0; a < 81; ++a) {
        if (!IsEmptyWith(grid, a, 2)) continue;
        const DigitMask xy = grid.Candidates(a);
        for (int b = a + 1; b < 81; ++b) {
            // Cells that see each other would be a naked pair.
            if (grid.Value(b) != 0 || grid.Candidates(b) != xy || SeesEachOther(a, b)) continue;
            for (const int x : {FirstDigit(xy), FirstDigit(xy & (xy - 1))}) {
                const int y = FirstDigit(xy & ~DigitBit(x));
                for (int unit = 0; unit < 27; ++unit) {
                    const unsigned places = grid.PlacesIn(unit, x);
                    if (!TwoBits(places)) continue;
                    auto [c, d] = EndsOf(unit, places);
                    if (!(SeesEachOther(c, a) && SeesEachOther(d, b))) std::swap(c, d);
                    if (!(SeesEachOther(c, a) && SeesEachOther(d, b))) continue;
                    if (TakeWing(grid, {a, c, d, b}, CellsOf({a, b}), xy, y, {static_cast<std::uint8_t>(unit)}, step)) return true;
                }
            }
        }
    }
    return false;
}

}  // namespace devyatik

// A digit locked into the meeting of a block and a line: when every place
// for it in one lies inside the other, the other's remaining cells lose it.
#include "techniques.h"

namespace devyatik {
namespace {

// The cells of `unit` that can take `digit`.
CellSet PlacesOf(const CandidateGrid& grid, int unit, int digit) {
    CellSet cells;
    for (const std::uint8_t cell : kUnitCells[unit])
        if (grid.Has(cell, digit)) cells.Add(cell);
    return cells;
}

// The unit of `kind` that holds all of `cells`, or -1.
int SharedUnit(CellSet cells, int kind) {
    int shared = -1;
    bool agree = true;
    cells.ForEach([&](int cell) {
        const int unit = kCellUnits[cell].unit[kind];
        if (shared >= 0 && unit != shared) agree = false;
        shared = unit;
    });
    return agree ? shared : -1;
}

// All places of `digit` in `from` lie in a unit of kind `into`: that unit
// loses it outside `from`.
bool FindLocked(const CandidateGrid& grid, UnitKind fromKind, std::initializer_list<UnitKind> intoKinds,
                TechniqueStep& step) {
    for (int n = 0; n < 9; ++n) {
        const int from = UnitId(fromKind, n);
        for (int digit = 1; digit <= 9; ++digit) {
            const CellSet places = PlacesOf(grid, from, digit);
            if (places.Count() < 2) continue;
            for (const UnitKind intoKind : intoKinds) {
                const int into = SharedUnit(places, static_cast<int>(intoKind));
                if (into < 0) continue;
                TechniqueStep found;
                RemoveFrom(grid, kUnitSets[into].Without(kUnitSets[from]), digit, found);
                if (found.removed.empty()) continue;
                places.ForEach([&](int cell) { found.cells.push_back(static_cast<std::uint8_t>(cell)); });
                found.digits = DigitBit(digit);
                found.units = {static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(into)};
                step = std::move(found);
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool FindPointing(const CandidateGrid& grid, TechniqueStep& step) {
    return FindLocked(grid, UnitKind::Block, {UnitKind::Row, UnitKind::Column}, step);
}

bool FindClaiming(const CandidateGrid& grid, TechniqueStep& step) {
    return FindLocked(grid, UnitKind::Row, {UnitKind::Block}, step) ||
           FindLocked(grid, UnitKind::Column, {UnitKind::Block}, step);
}

}  // namespace devyatik

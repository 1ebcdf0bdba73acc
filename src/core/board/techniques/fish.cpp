// Basic fish. When the places of a digit in N rows all lie in the same N
// columns, each of those columns takes the digit in one of those rows, so
// the columns' other cells lose it; the same with rows and columns swapped.
// N = 2, 3, 4: X-Wing, Swordfish, Jellyfish.
#include <array>

#include "techniques.h"

namespace devyatik {
namespace {

bool FindFishOn(const CandidateGrid& grid, int size, int digit, UnitKind baseKind, TechniqueStep& step) {
    const UnitKind coverKind = baseKind == UnitKind::Row ? UnitKind::Column : UnitKind::Row;
    // Along a row the i-th place is column i, and along a column row i.
    std::array<unsigned, 9> places{};
    std::array<int, 9> pool{};
    int poolSize = 0;
    for (int n = 0; n < 9; ++n) {
        places[n] = grid.PlacesIn(UnitId(baseKind, n), digit);
        const int count = DigitCount(places[n]);
        if (count >= 2 && count <= size) pool[poolSize++] = n;
    }
    if (poolSize < size) return false;

    std::array<int, 4> chosen{};
    const auto recurse = [&](auto&& self, int from, int depth, unsigned cover) -> bool {
        if (DigitCount(cover) > size) return false;
        if (depth == size) {
            if (DigitCount(cover) != size) return false;
            unsigned baseMask = 0;
            for (int k = 0; k < size; ++k) baseMask |= 1u << chosen[k];
            TechniqueStep found;
            for (unsigned c = cover; c != 0; c &= c - 1) {
                const int coverUnit = UnitId(coverKind, std::countr_zero(c));
                for (int i = 0; i < 9; ++i) {
                    if ((baseMask >> i) & 1) continue;  // the i-th cell of a cover line lies on base line i
                    const int cell = kUnitCells[coverUnit][i];
                    if (grid.Has(cell, digit))
                        found.removed.push_back({static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(digit)});
                }
            }
            if (found.removed.empty()) return false;
            for (int k = 0; k < size; ++k) {
                const int baseUnit = UnitId(baseKind, chosen[k]);
                found.units.push_back(static_cast<std::uint8_t>(baseUnit));
                for (unsigned p = places[chosen[k]]; p != 0; p &= p - 1)
                    found.cells.push_back(kUnitCells[baseUnit][std::countr_zero(p)]);
            }
            for (unsigned c = cover; c != 0; c &= c - 1)
                found.units.push_back(static_cast<std::uint8_t>(UnitId(coverKind, std::countr_zero(c))));
            found.digits = DigitBit(digit);
            step = std::move(found);
            return true;
        }
        for (int i = from; i <= poolSize - (size - depth); ++i) {
            chosen[depth] = pool[i];
            if (self(self, i + 1, depth + 1, cover | places[pool[i]])) return true;
        }
        return false;
    };
    return recurse(recurse, 0, 0, 0u);
}

bool FindFish(const CandidateGrid& grid, int size, TechniqueStep& step) {
    for (int digit = 1; digit <= 9; ++digit)
        for (const UnitKind base : {UnitKind::Row, UnitKind::Column})
            if (FindFishOn(grid, size, digit, base, step)) return true;
    return false;
}

}  // namespace

bool FindXWing(const CandidateGrid& grid, TechniqueStep& step) { return FindFish(grid, 2, step); }
bool FindSwordfish(const CandidateGrid& grid, TechniqueStep& step) { return FindFish(grid, 3, step); }
bool FindJellyfish(const CandidateGrid& grid, TechniqueStep& step) { return FindFish(grid, 4, step); }

}  // namespace devyatik

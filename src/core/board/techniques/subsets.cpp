// Naked and hidden subsets. N cells of a unit that together hold only N
// digits take those digits: the unit's other cells lose them (naked). N
// digits that together have only N places in a unit fill those places: the
// places lose every other digit (hidden).
#include <array>
#include <span>

#include "techniques.h"

namespace devyatik {
namespace {

// Calls `visit` with each choice of `size` indices out of `pool` (ascending,
// in lexicographic order) until it returns true.
template <typename Visit>
bool ForEachChoice(const std::array<int, 9>& pool, int poolSize, int size, Visit&& visit) {
    // Four slots cap `size` at 4. The span handed to `visit` points into this array and later
    // choices overwrite it, so a visitor must copy whatever it wants to keep.
    std::array<int, 4> chosen{};
    // The lambda takes itself as `self` because a lambda declared with auto cannot name itself in
    // its own body.
    const auto recurse = [&](auto&& self, int from, int depth) -> bool {
        if (depth == size) return visit(std::span<const int>(chosen.data(), static_cast<std::size_t>(size)));
        // The bound leaves enough entries for the slots still to fill: with 5 in the pool and a
        // size of 3, the first pick stops at index 2, leaving 3 and 4 for the rest.
        for (int i = from; i <= poolSize - (size - depth); ++i) {
            chosen[depth] = pool[i];
            if (self(self, i + 1, depth + 1)) return true;
        }
        return false;
    };
    return recurse(recurse, 0, 0);
}

bool FindNakedSubset(const CandidateGrid& grid, int size, TechniqueStep& step) {
    for (int unit = 0; unit < 27; ++unit) {
        // The unit's empty cells with at most `size` candidates, by position.
        std::array<int, 9> pool{};
        int poolSize = 0;
        for (int i = 0; i < 9; ++i) {
            // A cell need not hold all the digits of the subset: {1,2}, {2,3} and {1,3} form a
            // triple though none has three candidates. Cells with fewer than two are left out.
            const int n = DigitCount(grid.Candidates(kUnitCells[unit][i]));
            if (n >= 2 && n <= size) pool[poolSize++] = i;
        }
        if (poolSize < size) continue;
        const bool found = ForEachChoice(pool, poolSize, size, [&](std::span<const int> positions) {
            DigitMask digits = 0;
            unsigned inside = 0;
            for (const int i : positions) {
                digits |= grid.Candidates(kUnitCells[unit][i]);
                // Bits here are positions within the unit, 0 to 8, not board cell numbers.
                inside |= 1u << i;
            }
            // Merging {1,2}, {2,3} and {1,3} gives three digits for three cells, which passes;
            // {1,2}, {2,3} and {3,4} give four and fail.
            if (DigitCount(digits) != size) return false;
            TechniqueStep candidate;
            for (int i = 0; i < 9; ++i) {
                if ((inside >> i) & 1) continue;
                const int cell = kUnitCells[unit][i];
                for (unsigned m = grid.Candidates(cell) & digits; m != 0; m &= m - 1)
                    candidate.removed.push_back({static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(FirstDigit(m))});
            }
            // A subset that removes nothing is passed over and the search goes on to the next
            // choice; `step` is written only once a removal exists.
            if (candidate.removed.empty()) return false;
            for (const int i : positions) candidate.cells.push_back(kUnitCells[unit][i]);
            candidate.digits = digits;
            candidate.units = {static_cast<std::uint8_t>(unit)};
            step = std::move(candidate);
            return true;
        });
        if (found) return true;
    }
    return false;
}

bool FindHiddenSubset(const CandidateGrid& grid, int size, TechniqueStep& step) {
    for (int unit = 0; unit < 27; ++unit) {
        // The digits with two to `size` places in the unit.
        std::array<int, 9> pool{};
        // Indexed by the digit itself, so slot 0 stays unused.
        std::array<unsigned, 10> places{};
        int poolSize = 0;
        for (int digit = 1; digit <= 9; ++digit) {
            places[digit] = grid.PlacesIn(unit, digit);
            const int n = DigitCount(places[digit]);
            if (n >= 2 && n <= size) pool[poolSize++] = digit;
        }
        if (poolSize < size) continue;
        // The mirror of the naked search: digits are chosen here and their positions merged, so
        // digits 4 and 7 both confined to positions 0 and 5 make a pair.
        const bool found = ForEachChoice(pool, poolSize, size, [&](std::span<const int> digitsChosen) {
            unsigned where = 0;
            DigitMask digits = 0;
            for (const int d : digitsChosen) {
                where |= places[d];
                digits |= DigitBit(d);
            }
            if (DigitCount(where) != size) return false;
            TechniqueStep candidate;
            for (unsigned m = where; m != 0; m &= m - 1) {
                const int cell = kUnitCells[unit][std::countr_zero(m)];
                candidate.cells.push_back(static_cast<std::uint8_t>(cell));
                // With 4 and 7 chosen, a cell holding {1,4,7,9} loses 1 and 9.
                for (unsigned other = grid.Candidates(cell) & ~digits & kAllDigitsMask; other != 0; other &= other - 1)
                    candidate.removed.push_back({static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(FirstDigit(other))});
            }
            if (candidate.removed.empty()) return false;
            candidate.digits = digits;
            candidate.units = {static_cast<std::uint8_t>(unit)};
            step = std::move(candidate);
            return true;
        });
        if (found) return true;
    }
    return false;
}

}  // namespace

// Sizes stop at four because a unit has nine cells: a larger naked subset leaves at most four open
// cells, whose digits form a smaller hidden one, and the reverse holds too.
bool FindNakedPair(const CandidateGrid& grid, TechniqueStep& step) { return FindNakedSubset(grid, 2, step); }
bool FindHiddenPair(const CandidateGrid& grid, TechniqueStep& step) { return FindHiddenSubset(grid, 2, step); }
bool FindNakedTriple(const CandidateGrid& grid, TechniqueStep& step) { return FindNakedSubset(grid, 3, step); }
bool FindHiddenTriple(const CandidateGrid& grid, TechniqueStep& step) { return FindHiddenSubset(grid, 3, step); }
bool FindNakedQuad(const CandidateGrid& grid, TechniqueStep& step) { return FindNakedSubset(grid, 4, step); }
bool FindHiddenQuad(const CandidateGrid& grid, TechniqueStep& step) { return FindHiddenSubset(grid, 4, step); }

}  // namespace devyatik

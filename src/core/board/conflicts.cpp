#include "conflicts.h"

#include <utility>

namespace devyatik {
namespace {

// The i-th cell of a unit as a reader goes through it: a row left to right,
// a column top to bottom, a block row by row (not the deductions' walk from
// its centre, which would read oddly in a list).
TPoint ReadingOrderCell(UnitKind kind, int n, int i) {
    switch (kind) {
        case UnitKind::Row: return {i, n};
        case UnitKind::Column: return {n, i};
        case UnitKind::Block: break;
    }
    return {3 * (n % 3) + i % 3, 3 * (n / 3) + i / 3};
}

}  // namespace

std::vector<Conflict> FindConflicts(const std::array<std::uint8_t, 81>& cells) {
    std::vector<Conflict> found;
    for (const UnitKind kind : {UnitKind::Row, UnitKind::Column, UnitKind::Block}) {
        for (int n = 0; n < 9; ++n) {
            std::array<int, 10> seen{};
            for (int i = 0; i < 9; ++i) {
                const TPoint p = ReadingOrderCell(kind, n, i);
                const int digit = cells[CellIndex(p.X, p.Y)];
                if (digit >= 1 && digit <= 9) ++seen[digit];
            }
            for (int digit = 1; digit <= 9; ++digit) {
                if (seen[digit] < 2) continue;
                Conflict c{digit, kind, n, {}};
                for (int i = 0; i < 9; ++i) {
                    const TPoint p = ReadingOrderCell(kind, n, i);
                    if (cells[CellIndex(p.X, p.Y)] == digit) c.cells.push_back(p);
                }
                found.push_back(std::move(c));
            }
        }
    }
    return found;
}

}  // namespace devyatik

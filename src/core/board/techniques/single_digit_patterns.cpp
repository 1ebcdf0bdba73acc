// Two strong links on one digit joined by a weak one: of the two links' far
// ends at least one holds the digit, so a cell that sees both ends cannot.
// The skyscraper joins two parallel lines through a shared crossing line,
// the two-string kite a row and a column through a shared block.
#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "techniques.h"

namespace devyatik {
namespace {

using Link = std::array<int, 2>;

// The two places of `digit` in `unit` when there are exactly two: one of
// them must hold it.
std::optional<Link> StrongLinkIn(const CandidateGrid& grid, int unit, int digit) {
    const unsigned places = grid.PlacesIn(unit, digit);
    if (!TwoBits(places)) return std::nullopt;
    return EndsOf(unit, places);
}

// The pattern `end1 = joint1 - joint2 = end2` (strong, weak, strong): the
// digit goes out of every cell that sees both ends.
bool TakeChain(const CandidateGrid& grid, int digit, std::array<int, 4> chain, std::vector<std::uint8_t> units,
               TechniqueStep& step) {
    CellSet ends;
    ends.Add(chain[0]);
    ends.Add(chain[3]);
    TechniqueStep found;
    RemoveFrom(grid, grid.SeeingAll(ends, digit), digit, found);
    if (found.removed.empty()) return false;
    for (const int cell : chain) found.cells.push_back(static_cast<std::uint8_t>(cell));
    found.digits = DigitBit(digit);
    found.units = std::move(units);
    found.technique = step.technique;
    step = std::move(found);
    return true;
}

int BlockUnitOf(int cell) { return kCellUnits[cell].unit[static_cast<int>(UnitKind::Block)]; }

// Rows (or columns) `first` and `second` each hold the digit in two places,
// and one place of each lies on the same crossing line.
bool SkyscraperOn(const CandidateGrid& grid, int digit, int first, int second, int crossingKind,
                  TechniqueStep& step) {
    const std::optional<Link> one = StrongLinkIn(grid, first, digit);
    const std::optional<Link> two = StrongLinkIn(grid, second, digit);
    if (!one || !two) return false;
    const auto crossing = [&](int cell) { return int{kCellUnits[cell].unit[crossingKind]}; };
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            const int base1 = (*one)[i], top1 = (*one)[1 - i];
            const int base2 = (*two)[j], top2 = (*two)[1 - j];
            // Both ends on one crossing line as well would be an X-Wing.
            if (crossing(base1) != crossing(base2) || crossing(top1) == crossing(top2)) continue;
            const std::vector<std::uint8_t> units{static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second),
                                                  static_cast<std::uint8_t>(crossing(base1))};
            if (TakeChain(grid, digit, {top1, base1, base2, top2}, units, step)) return true;
        }
    }
    return false;
}

}  // namespace

bool FindSkyscraper(const CandidateGrid& grid, TechniqueStep& step) {
    constexpr std::array<UnitKind, 2> kLineKinds{UnitKind::Row, UnitKind::Column};
    for (const UnitKind kind : kLineKinds) {
        const int crossingKind = kind == UnitKind::Row ? static_cast<int>(UnitKind::Column) : static_cast<int>(UnitKind::Row);
        for (int digit = 1; digit <= 9; ++digit)
            for (int n1 = 0; n1 < 9; ++n1)
                for (int n2 = n1 + 1; n2 < 9; ++n2)
                    if (SkyscraperOn(grid, digit, UnitId(kind, n1), UnitId(kind, n2), crossingKind, step)) return true;
    }
    return false;
}

bool FindTwoStringKite(const CandidateGrid& grid, TechniqueStep& step) {
    for (int digit = 1; digit <= 9; ++digit) {
        for (int r = 0; r < 9; ++r) {
            const int row = UnitId(UnitKind::Row, r);
            const std::optional<Link> rowLink = StrongLinkIn(grid, row, digit);
            if (!rowLink) continue;
            for (int c = 0; c < 9; ++c) {
                const int column = UnitId(UnitKind::Column, c);
                const std::optional<Link> columnLink = StrongLinkIn(grid, column, digit);
                if (!columnLink) continue;
                for (int i = 0; i < 2; ++i) {
                    for (int j = 0; j < 2; ++j) {
                        const int rowJoint = (*rowLink)[i], rowEnd = (*rowLink)[1 - i];
                        const int columnJoint = (*columnLink)[j], columnEnd = (*columnLink)[1 - j];
                        const int block = BlockUnitOf(rowJoint);
                        // With an end inside the shared block the digit is
                        // locked there, which Claiming already covers.
                        if (rowJoint == columnJoint || BlockUnitOf(columnJoint) != block ||
                            BlockUnitOf(rowEnd) == block || BlockUnitOf(columnEnd) == block)
                            continue;
                        const std::vector<std::uint8_t> units{static_cast<std::uint8_t>(row),
                                                              static_cast<std::uint8_t>(column),
                                                              static_cast<std::uint8_t>(block)};
                        if (TakeChain(grid, digit, {rowEnd, rowJoint, columnJoint, columnEnd}, units, step))
                            return true;
                    }
                }
            }
        }
    }
    return false;
}

}  // namespace devyatik

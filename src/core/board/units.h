#pragma once

#include <array>
#include <cstdint>

#include "geometry.h"

namespace devyatik {

// A cell index is Y*9 + X, the board's own layout.
constexpr int CellIndex(int x, int y) { return y * 9 + x; }
constexpr int CellX(int index) { return index % 9; }
constexpr int CellY(int index) { return index / 9; }

// The order in which every block walk visits a block's cells, as offsets from
// its centre: centre, top-left, top, top-right, right, bottom-right, bottom,
// bottom-left, left. Which cell a deduction finds first depends on it.
inline constexpr std::array<TPoint, 9> aOffsetRange{{
    {0, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0},
}};

constexpr int BlockCellIndex(int block, int k) {
    return CellIndex(3 * (block % 3) + 1 + aOffsetRange[k].X,
                     3 * (block / 3) + 1 + aOffsetRange[k].Y);
}

constexpr int BlockOf(int x, int y) { return (y / 3) * 3 + x / 3; }

// The 27 units in one table: rows 0-8, columns 9-17, blocks 18-26, each with
// its cells in visiting order (rows left to right, columns top to bottom,
// blocks along aOffsetRange). Deductions walk units only through this table.
enum class UnitKind : int { Row = 0, Column = 1, Block = 2 };

constexpr int UnitId(UnitKind kind, int n) { return static_cast<int>(kind) * 9 + n; }

using UnitTable = std::array<std::array<std::uint8_t, 9>, 27>;

constexpr UnitTable MakeUnitCells() {
    UnitTable t{};
    for (int n = 0; n < 9; ++n) {
        for (int i = 0; i < 9; ++i) {
            t[UnitId(UnitKind::Row, n)][i] = static_cast<std::uint8_t>(CellIndex(i, n));
            t[UnitId(UnitKind::Column, n)][i] = static_cast<std::uint8_t>(CellIndex(n, i));
            t[UnitId(UnitKind::Block, n)][i] = static_cast<std::uint8_t>(BlockCellIndex(n, i));
        }
    }
    return t;
}

inline constexpr UnitTable kUnitCells = MakeUnitCells();

// For each cell, its three units and its position within each of them.
struct CellUnits {
    std::array<std::uint8_t, 3> unit;      // row, column, block unit ids
    std::array<std::uint8_t, 3> position;  // index in that unit's visiting order
};

constexpr std::array<CellUnits, 81> MakeCellUnits() {
    std::array<CellUnits, 81> t{};
    for (int u = 0; u < 27; ++u) {
        for (int i = 0; i < 9; ++i) {
            const int cell = kUnitCells[u][i];
            const int kind = u / 9;
            t[cell].unit[kind] = static_cast<std::uint8_t>(u);
            t[cell].position[kind] = static_cast<std::uint8_t>(i);
        }
    }
    return t;
}

inline constexpr std::array<CellUnits, 81> kCellUnits = MakeCellUnits();

}  // namespace devyatik

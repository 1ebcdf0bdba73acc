#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "bitmap.h"
#include "geometry.h"

namespace devyatik {

// What was read from a capture of the game's board.
struct BoardReading {
    // Row after row, 0 for an empty cell: the text "Карта чисел" takes.
    std::array<std::uint8_t, 81> Cells{};
    // Cells whose read may be wrong and that the player should look at.
    std::array<bool, 81> Doubtful{};
    // Where the grid lines were found in the capture, in its pixels: the ten
    // vertical lines left to right and the ten horizontal ones top to bottom.
    // A line cut off by the capture's edge is given where it would lie.
    std::array<int, 10> ColumnLines{};
    std::array<int, 10> RowLines{};

    // The board's top-left corner in the capture; (0, 0) when the pointer
    // rested exactly on the reference point.
    TPoint Offset() const { return {ColumnLines[0], RowLines[0]}; }
    std::string Text() const;
    int DoubtfulCount() const;
};

// Reads the 81 cells from a capture laid out as "Координаты" takes it: the
// board's top-left corner at or near the capture's top-left corner, cells of
// 53 pixels. Empty when no board is found in it; it never invents one.
std::optional<BoardReading> ReadBoard(const Bitmap& capture);

// The doubtful cells named as moves name them, "3x5, 7x1"; empty when none.
std::string DoubtfulCellsText(const BoardReading& reading);

}  // namespace devyatik

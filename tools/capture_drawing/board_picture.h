#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace devyatik::drawing {

// The cell pitch of the game "Координаты" was first made for, and its board;
// a style may draw at another pitch (Grid::Pitch).
inline constexpr int kCellPixels = 53;
inline constexpr int kBoardPixels = 9 * kCellPixels;

// What the game shows on its board, cells row after row.
struct BoardPicture {
    std::array<std::uint8_t, 81> Cells{};          // 0 for an empty cell
    std::array<bool, 81> Given{};                  // filled cells not given were entered by the player
    std::array<std::uint16_t, 81> PencilMarks{};   // in empty cells: bit d-1 for a small candidate d
    std::optional<int> Selected;                   // the cell the player last clicked
    std::array<bool, 81> Wrong{};                  // entered digits a game shows as mistakes (Palette::WrongInk)
};

}  // namespace devyatik::drawing

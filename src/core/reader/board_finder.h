#pragma once

#include <array>
#include <optional>
#include <vector>

#include "bitmap.h"
#include "board_reader.h"
#include "board_place.h"
#include "geometry.h"

namespace devyatik {

// The smallest and largest cells looked for, in pixels.
inline constexpr int kSmallestPitch = 16;
inline constexpr int kLargestPitch = 128;

// Every Sudoku board in the picture, largest first: drawn with lines or as
// tiles with gaps, cells 16-128 pixels apart, anywhere in it. Only the grid
// is found; nothing is read.
std::vector<BoardPlace> FindBoards(const Bitmap& picture);

// The 81 cells of the board at `place`, with the lines given in the
// picture's pixels. Empty when no board can be read there.
std::optional<BoardReading> ReadBoardAt(const Bitmap& picture, const BoardPlace& place);

struct FoundBoard {
    BoardPlace Place;
    BoardReading Reading;
    int Boards = 0;  // how many boards the picture holds
};

// The board that holds `at` (without it, the largest board), read. Empty
// when there is no such board, or it cannot be read.
std::optional<FoundBoard> FindBoard(const Bitmap& picture, std::optional<TPoint> at = std::nullopt);

}  // namespace devyatik

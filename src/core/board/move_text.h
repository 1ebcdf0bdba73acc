#pragma once

#include <string>

#include "geometry.h"

namespace devyatik {

// The line a move gets in the list of moves: column and row counted from 1,
// column first, e.g. "Ячейка: 3x5, Цифра: 7". UTF-8.
std::string MoveText(TCellInfo step);

// A cell as the move text names it, column then row from 1: "3x5".
std::string CellName(int x, int y);

}  // namespace devyatik

#pragma once

#include "board_reader.h"
#include "grid_finder.h"
#include "picture.h"

namespace devyatik::reader {

// The 81 cells between the grid's lines, in a picture drawn at 53-px cells.
BoardReading ReadCells(const Picture& picture, const Grid& grid);

}  // namespace devyatik::reader

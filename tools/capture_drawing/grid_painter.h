#pragma once

#include <QRect>

#include "board_picture.h"
#include "capture_style.h"

class QPainter;

namespace devyatik::drawing {

// Grid line k (0..9, left to right or top to bottom) lies centred on board
// pixel 53k: [Start, Start + Width). The outer lines reach half outside the
// board's 477 pixels, as a pen centred on the board's edge does.
struct LineSpan {
    int Start = 0;
    int Width = 0;
    int End() const { return Start + Width; }
};

LineSpan GridLine(const Grid& grid, int k);

// A cell's area between its lines (or the tile itself), in board pixels.
QRect CellInterior(const Grid& grid, int column, int row);

// The cells' backgrounds and the lines or tiles, in board pixels: the
// painter's origin is the board's top-left corner.
void PaintGrid(QPainter& painter, const CaptureStyle& style, const BoardPicture& picture);

}  // namespace devyatik::drawing

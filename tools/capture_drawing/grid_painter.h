#pragma once

#include <QRect>

#include "board_picture.h"
#include "capture_style.h"

class QPainter;

namespace devyatik::drawing {

// Where grid line k (0..9, left to right or top to bottom) is centred, in
// board pixels: k * Pitch rounded half up (53k at the usual pitch), or the
// sum of the first k irregular steps.
int LinePlace(const Grid& grid, int k);

// The board from its first line's place to its last one's: 477 at 53 px.
int BoardPixels(const Grid& grid);

// Grid line k lies centred on its place: [Start, Start + Width). The outer
// lines reach half outside the board, as a pen centred on its edge does.
struct LineSpan {
    int Start = 0;
    int Width = 0;
    int End() const { return Start + Width; }
    // The line's middle, between two pixels for an even width.
    double Middle() const { return Start + (Width - 1) / 2.0; }
};

LineSpan GridLine(const Grid& grid, int k);

// A cell's area between its lines (or the tile itself), in board pixels.
QRect CellInterior(const Grid& grid, int column, int row);

// The board with its outer lines (or outer gaps), in board pixels.
QRect BoardExtent(const Grid& grid);

// The cells' backgrounds and the lines or tiles, in board pixels: the
// painter's origin is the board's top-left corner.
void PaintGrid(QPainter& painter, const CaptureStyle& style, const BoardPicture& picture);

}  // namespace devyatik::drawing

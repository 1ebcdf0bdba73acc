#pragma once

#include <array>

#include "geometry.h"

namespace devyatik {

// Where one board lies in a picture: the middles of its ten vertical lines
// (left to right) and ten horizontal lines (top to bottom), in the picture's
// pixels. A game may space its lines unevenly by a pixel (cells 52.5-53.5
// apart), so each line keeps its own place; a 2-px line's middle lies
// between two pixels.
// The pixel a line's middle falls on; a middle between two pixels (a 2-px
// line at pixels 9 and 10) is taken as the later one, 10.
int LinePixel(double middle);

struct BoardPlace {
    std::array<double, 10> Columns{};
    std::array<double, 10> Rows{};

    // A board of `pitch`-pixel cells whose top-left line crossing is `corner`.
    static BoardPlace Lattice(TPoint corner, double pitch);

    // From the first lines' middles to the last ones', rounded half up (a
    // 2-px line at pixels 9 and 10 is at 10): the 53-px board whose corner
    // is at 547,300 is (547, 300, 1024, 777).
    TRect Rect() const;
    // The mean distance between neighbouring lines, both ways.
    double Pitch() const;
    // Halfway between the cell's lines, rounded down: cell (2, 0) of the
    // board above is at 679,326.
    TPoint CellCentre(int column, int row) const;
    // The cell from its left and top lines to its right and bottom ones,
    // each at its LinePixel.
    TRect Cell(int column, int row) const;
    // Whether the point lies on the board, its outer lines included.
    bool Holds(TPoint point) const;
    // The same board seen `by` further on (from a capture into the screen).
    BoardPlace Shifted(TPoint by) const;
};

}  // namespace devyatik

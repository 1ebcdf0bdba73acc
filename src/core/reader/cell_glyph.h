#pragma once

#include <numeric>
#include <vector>

#include "grid_finder.h"
#include "picture.h"

namespace devyatik::reader {

// The inside of one cell, between its four lines, in picture pixels
// (right and bottom exclusive), and the cell's middle.
struct CellBox {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int CentreX = 0, CentreY = 0;
    bool Cut = false;  // part of the cell lies outside the picture
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

CellBox CellInside(const Grid& grid, const Picture& picture, int x, int y);

// What stands in the middle of a cell: the ink whose extent spans the
// cell's centre, as coverage from 0 (background) to 1 (full ink), whatever
// the colours. Pencil marks away from the middle are left out, and counted.
struct Glyph {
    bool Present = false;
    int Left = 0, Top = 0, Width = 0, Height = 0;  // in picture pixels
    std::vector<float> Ink;                        // Width x Height, row after row
    int InkHeight = 0;                             // the ink alone, without the fringe
    int OffCentre = 0;                             // how far the ink's middle is from the cell's, in px
    int Contrast = 0;                              // ink against background, 0-255
    int Stray = 0;                                 // ink blots in the cell beside the glyph
    // Ink stands in the cell's middle but none of it can be a digit (it runs
    // to the cell's edge: a cross drawn corner to corner, a digit too large
    // for its cell). The cell reads as empty, and doubtful.
    bool Unread = false;


    float InkMass() const { return std::accumulate(Ink.begin(), Ink.end(), 0.0F); }

    float InkAt(int x, int y) const {
        return Ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x)];
    }
};

Glyph TakeGlyph(const Picture& picture, const CellBox& cell);

}  // namespace devyatik::reader

/*
 * Keeps a board as fractional line middles and rounds to whole pixels only when a rectangle, cell,
 * centre or hit test needs them, so half-pixel and uneven spacing survives shifting and averaging.
 */
#include "board_place.h"

#include <algorithm>
#include <cmath>

namespace devyatik {

// Floor, unlike a bare cast, also rounds properly below zero: -1.2 gives -1, not 0.
int LinePixel(double middle) { return static_cast<int>(std::floor(middle + 0.5)); }

BoardPlace BoardPlace::Lattice(TPoint corner, double pitch) {
    BoardPlace place;
    for (int k = 0; k < 10; ++k) {
        place.Columns[static_cast<std::size_t>(k)] = corner.X + k * pitch;
        place.Rows[static_cast<std::size_t>(k)] = corner.Y + k * pitch;
    }
    return place;
}

TRect BoardPlace::Rect() const {
    return {LinePixel(Columns[0]), LinePixel(Rows[0]), LinePixel(Columns[9]), LinePixel(Rows[9])};
}

// Neighbouring cells share their line's pixel. An index outside 0-8 throws from at(), a negative
// one because it turns into a huge size_t.
TRect BoardPlace::Cell(int column, int row) const {
    const auto x = static_cast<std::size_t>(column), y = static_cast<std::size_t>(row);
    return {LinePixel(Columns.at(x)), LinePixel(Rows.at(y)), LinePixel(Columns.at(x + 1)), LinePixel(Rows.at(y + 1))};
}

// Nine cells across plus nine down make the 18.
double BoardPlace::Pitch() const { return (Columns[9] - Columns[0] + Rows[9] - Rows[0]) / 18.0; }

TPoint BoardPlace::CellCentre(int column, int row) const {
    // Unlike Cell, an index off the board is taken as the nearest cell's.
    const auto c = static_cast<std::size_t>(std::clamp(column, 0, 8));
    const auto r = static_cast<std::size_t>(std::clamp(row, 0, 8));
    // The small allowance keeps a centre that is exactly whole from falling
    // a pixel short through rounding of the lines' sum.
    return {static_cast<int>(std::floor((Columns[c] + Columns[c + 1]) / 2 + 1e-6)),
            static_cast<int>(std::floor((Rows[r] + Rows[r + 1]) / 2 + 1e-6))};
}

bool BoardPlace::Holds(TPoint point) const {
    const TRect r = Rect();
    return point.X >= r.Left && point.X <= r.Right && point.Y >= r.Top && point.Y <= r.Bottom;
}

BoardPlace BoardPlace::Shifted(TPoint by) const {
    BoardPlace moved = *this;
    for (double& x : moved.Columns) x += by.X;
    for (double& y : moved.Rows) y += by.Y;
    return moved;
}

}  // namespace devyatik

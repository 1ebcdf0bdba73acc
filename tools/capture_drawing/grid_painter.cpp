/*
 * Turns a board's state and a style into pixels: flat cells with ruled lines over them, or rounded
 * tiles on a plain ground. LinePlace gives a grid line's position, GridLine lays its width round
 * that, and the cell and board rectangles come from GridLine. PaintGrid picks one of the two
 * painters, and both ask CellFill for a cell's colour.
 */
#include "grid_painter.h"

#include <QPainter>

#include <cmath>
#include <numeric>

namespace devyatik::drawing {
namespace {

// True for the selected cell itself too, which CellFill has dealt with before it asks. With cell
// 40 selected (column 4, row 4), cell 30 (column 3, row 3) counts through the shared block alone.
bool InSelectedUnit(const BoardPicture& picture, int cell) {
    if (!picture.Selected) return false;
    const int s = *picture.Selected;
    const int x = cell % 9, y = cell / 9, sx = s % 9, sy = s / 9;
    return x == sx || y == sy || (x / 3 == sx / 3 && y / 3 == sy / 3);
}

// What the cell holds decides its fill only in games that say so.
std::optional<QRgb> FillByContent(const Palette& colours, const BoardPicture& picture, int cell) {
    if (picture.Cells[cell] == 0) return std::nullopt;
    return picture.Given[cell] ? colours.GivenCell : colours.EnteredCell;
}

// The order of the tests is the priority: selection, its row, column and block, content, then
// block shading. Odd blocks are shaded, which gives a checkerboard: cell 3 is in block 1, cell 30
// in block 30 / 27 * 3 + 3 / 3 = 4, which stays plain.
QColor CellFill(const Palette& colours, const BoardPicture& picture, int cell) {
    if (picture.Selected == cell) return colours.Selected;
    if (InSelectedUnit(picture, cell)) return colours.Tint;
    if (const auto byContent = FillByContent(colours, picture, cell)) return *byContent;
    const int block = cell / 27 * 3 + cell % 9 / 3;
    return block % 2 == 1 ? colours.ShadedCell : colours.Cell;
}

void PaintLines(QPainter& painter, const CaptureStyle& style, const BoardPicture& picture) {
    const Grid& grid = style.Lines;
    for (int cell = 0; cell < 81; ++cell) {
        const int column = cell % 9, row = cell / 9;
        const int x = LinePlace(grid, column), y = LinePlace(grid, row);
        // Sizes are differences of rounded places, so neighbours meet with no gap or overlap: at a
        // pitch of 52.5 the places 0, 53, 105 give widths 53 and 52.
        const QRect area(x, y, LinePlace(grid, column + 1) - x, LinePlace(grid, row + 1) - y);
        painter.fillRect(area, CellFill(style.Colours, picture, cell));
    }
    const QRect extent = BoardExtent(grid);
    // Cell lines first, so that block lines cross over them.
    for (const bool blocks : {false, true}) {
        for (int k = 0; k <= 9; ++k) {
            if ((k % 3 == 0) != blocks) continue;
            const LineSpan line = GridLine(grid, k);
            const QColor colour = blocks ? style.Colours.BlockLine : style.Colours.CellLine;
            painter.fillRect(QRect(line.Start, extent.top(), line.Width, extent.height()), colour);
            painter.fillRect(QRect(extent.left(), line.Start, extent.width(), line.Width), colour);
        }
    }
}

void PaintTiles(QPainter& painter, const CaptureStyle& style, const BoardPicture& picture) {
    // The gaps show the game's background.
    painter.fillRect(BoardExtent(style.Lines), QColor(style.Colours.Surround));
    painter.setPen(Qt::NoPen);
    for (int cell = 0; cell < 81; ++cell) {
        painter.setBrush(CellFill(style.Colours, picture, cell));
        const double r = style.Lines.TileRadius;
        painter.drawRoundedRect(CellInterior(style.Lines, cell % 9, cell / 9), r, r);
    }
}

// A nonzero first step switches LinePlace from Pitch to Steps.
bool Irregular(const Grid& grid) { return grid.Steps[0] != 0; }

}  // namespace

int LinePlace(const Grid& grid, int k) {
    if (Irregular(grid)) return std::accumulate(grid.Steps.begin(), grid.Steps.begin() + k, 0);
    return static_cast<int>(std::floor(k * grid.Pitch + 0.5));
}

int BoardPixels(const Grid& grid) { return LinePlace(grid, 9); }

LineSpan GridLine(const Grid& grid, int k) {
    const int width = k % 3 == 0 ? grid.BlockLine : grid.CellLine;
    return {LinePlace(grid, k) - width / 2, width};
}

QRect CellInterior(const Grid& grid, int column, int row) {
    const int left = GridLine(grid, column).End(), right = GridLine(grid, column + 1).Start;
    const int top = GridLine(grid, row).End(), bottom = GridLine(grid, row + 1).Start;
    return QRect(left, top, right - left, bottom - top);
}

QRect BoardExtent(const Grid& grid) {
    const int start = GridLine(grid, 0).Start;
    const int end = GridLine(grid, 9).End();
    return QRect(start, start, end - start, end - start);
}

void PaintGrid(QPainter& painter, const CaptureStyle& style, const BoardPicture& picture) {
    // PaintTiles changes pen and brush; the caller gets its own back.
    painter.save();
    if (style.Lines.Kind == GridKind::Tiles)
        PaintTiles(painter, style, picture);
    else
        PaintLines(painter, style, picture);
    painter.restore();
}

}  // namespace devyatik::drawing

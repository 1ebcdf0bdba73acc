#pragma once

#include <QColor>

#include <array>
#include <optional>
#include <string>

#include "board_picture.h"
#include "digit_painter.h"
#include "font_face.h"

namespace devyatik::drawing {

struct Palette {
    std::string Name;
    QRgb Surround;      // the game's window round the board, and between tiles
    QRgb Cell;
    QRgb ShadedCell;    // every other block where a game shades them; Cell where it does not
    QRgb CellLine;      // lines between cells
    QRgb BlockLine;     // lines between blocks and round the board
    QRgb Given;
    QRgb Entered;
    QRgb Pencil;
    QRgb Tint;          // the selected cell's row, column and block
    QRgb Selected;      // the selected cell itself
    QRgb SelectedInk;   // its digit or pencil marks, inverted against Selected
    // Games that fill a cell by what it holds: given digits on grey, say, or
    // filled tiles gold and empty ones grey-green. Without them every cell is
    // Cell (or ShadedCell), whatever it holds.
    std::optional<QRgb> GivenCell = std::nullopt;
    std::optional<QRgb> EnteredCell = std::nullopt;
    std::optional<QRgb> WrongInk = std::nullopt;     // entered digits the game marks as mistakes
    std::optional<QRgb> TextureBase = std::nullopt;  // a noisy, patterned backdrop round the board's panel
};

enum class GridKind {
    Lines,  // cells share lines drawn between them
    Tiles,  // cells are tiles on a background that shows in the gaps
};

struct Grid {
    GridKind Kind = GridKind::Lines;
    int CellLine = 1;     // width of a line (or gap) between cells
    int BlockLine = 3;    // between blocks and round the board; equal to CellLine: all alike
    int TileRadius = 0;   // the tiles' rounded corners
    // Pixels from one line's middle to the next. A fraction spaces the lines
    // unevenly, as a game that rounds each line's place does: at 52.5 they
    // lie 52 and 53 pixels apart in turn.
    double Pitch = kCellPixels;
    // Irregular steps between the ten lines, as a game that rounds each cell
    // on its own draws them; all zero for lines Pitch apart.
    std::array<int, 9> Steps{};
};

// One row of the style table: how one game draws its board, and where the
// capture caught it.
struct CaptureStyle {
    std::string Name;
    FontFace Face;                        // the given digits' face and weight
    std::optional<Weight> EnteredWeight;  // the entered digits' weight where it differs
    int DigitHeight = 28;                 // pixels from the top to the bottom of a drawn "8"
    Figures DigitFigures = Figures::Lining;
    Centring DigitCentring = Centring::FontBox;
    int PencilHeight = 10;
    Palette Colours;
    Grid Lines;
    int Dx = 0;  // the board's top-left corner in the capture, -6..+6:
    int Dy = 0;  // negative cuts its first column or row off
    int CaptureSize = kBoardPixels;  // a square; larger shows the surround past the board
};

}  // namespace devyatik::drawing

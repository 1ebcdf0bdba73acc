#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <string>
#include <vector>

#include "board_finder.h"
#include "board_picture.h"
#include "capture_style.h"

namespace devyatik::drawing {

// A game's board somewhere on a screen, in its own window.
struct BoardOnScreen {
    CaptureStyle Style;  // its Dx, Dy and CaptureSize are not used here
    BoardPicture Picture;
    QPoint Corner;        // where the board's first lines cross, in screen pixels
    bool Keypad = false;  // a 3 x 3 pad of digits beside the board, as many games have
};

// A whole screen: a desktop's clutter (desk_clutter.h) and game windows on top.
struct ScreenScene {
    std::string Name;
    QSize Size;
    std::vector<BoardOnScreen> Boards;  // largest first
    std::uint32_t DeskSeed = 1;
};

// The game window round a board: title bar, a margin of the game's own
// background, the board and its keypad.
QRect GameWindow(const BoardOnScreen& board);

QImage DrawScreen(const ScreenScene& scene);

// The board's lines as drawn, in screen pixels: each line's middle, half a
// pixel before its place for a 2-px line.
BoardPlace DrawnPlace(const Grid& grid, QPoint corner);

// A cell's area between its lines, in screen pixels.
QRect DrawnCell(const BoardOnScreen& board, int column, int row);

}  // namespace devyatik::drawing

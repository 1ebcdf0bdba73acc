#pragma once

#include <QImage>

class QPainter;

#include "bitmap.h"
#include "board_picture.h"
#include "capture_style.h"

namespace devyatik::drawing {

// The screen area "Координаты" would copy from a game that draws its board in
// `style`: CaptureSize pixels square, the board's corner at (Dx, Dy). Throws
// MissingFace when the style's face is not installed.
QImage DrawCapture(const CaptureStyle& style, const BoardPicture& picture);

// The board alone, lines or tiles and what the cells hold, with the
// painter's origin at the board's top-left corner: for a board placed
// anywhere in a larger picture.
void PaintBoard(QPainter& painter, const CaptureStyle& style, const BoardPicture& picture);

// The game's window round its board: Surround, or the textured backdrop of
// a palette that has one.
void PaintGameArea(QPainter& painter, const QRect& area, const CaptureStyle& style);

// The capture as the desktop layer hands it to the reader.
Bitmap ToBitmap(const QImage& image);

}  // namespace devyatik::drawing

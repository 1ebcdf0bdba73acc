#pragma once

#include <QImage>

#include "bitmap.h"
#include "board_picture.h"
#include "capture_style.h"

namespace devyatik::drawing {

// The screen area "Координаты" would copy from a game that draws its board in
// `style`: CaptureSize pixels square, the board's corner at (Dx, Dy). Throws
// MissingFace when the style's face is not installed.
QImage DrawCapture(const CaptureStyle& style, const BoardPicture& picture);

// The capture as the desktop layer hands it to the reader.
Bitmap ToBitmap(const QImage& image);

}  // namespace devyatik::drawing

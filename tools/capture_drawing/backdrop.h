#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace devyatik::drawing {

// A game's textured backdrop: grain and faint diagonal streaks round `base`,
// repeating every few dozen pixels on no grid's pitch, so that a reader that
// looks for lines meets a busy, uneven surface round the board.
void PaintBackdrop(QPainter& painter, const QRect& area, QRgb base);

}  // namespace devyatik::drawing

#pragma once

#include <QSize>

#include <cstdint>

class QPainter;

namespace devyatik::drawing {

// A desktop with no board on it, the same for the same seed: a wallpaper,
// icons, a taskbar with a clock, and windows with title bars, buttons and
// lines of text with digits, a spreadsheet's grid of numbers, a chess board
// and a photograph with a camera's grain. Everything a board finder must
// look past on a whole screen.
void PaintDesk(QPainter& painter, QSize size, std::uint32_t seed);

// The taskbar's height along the bottom edge, which game windows stay above.
inline constexpr int kTaskbarHeight = 40;

}  // namespace devyatik::drawing

#pragma once

namespace devyatik {

// The game Devyatik was first made for draws its cells this many screen
// pixels apart: a board found nowhere else is taken to be of these, the
// board reader redraws every board at this pitch, and the picker's fixed
// offsets (move_plan.h) are measured on it.
inline constexpr int kGameCellPitch = 53;

}  // namespace devyatik

#pragma once

#include <array>
#include <vector>

#include "capture_style.h"

namespace devyatik::drawing {

// Looks of real games, each at the usual 53-px pitch:
//   light-grey-givens  1-px grey cell lines and 2-px dark block lines, given
//                      digits black on grey cells, entered black on white,
//                      mistakes red;
//   gold-tiles         rounded gold tiles with dark gaps on a textured
//                      backdrop, white bold digits, empty tiles grey-green,
//                      the row, column and block under the pointer tinted;
//   green-entries      black lines, 3 px round the board and the blocks and
//                      1 px inside, on #E6E6E6, entered digits green, one
//                      cell selected;
// and three of the corpus's own palettes and faces for company.
std::vector<CaptureStyle> GameLooks();

// A look by its palette's name; throws std::logic_error for an unknown one.
CaptureStyle GameLook(const std::string& palette);

// The style drawn with cells `pitch` pixels apart: digits about 0.55 of the
// pitch tall, pencil marks and tile corners in proportion, line widths kept
// (games keep their hairlines whatever the board's size).
CaptureStyle AtPitch(CaptureStyle style, double pitch);

// The style with its lines `steps` pixels apart, irregularly.
CaptureStyle WithSteps(CaptureStyle style, const std::array<int, 9>& steps);

}  // namespace devyatik::drawing

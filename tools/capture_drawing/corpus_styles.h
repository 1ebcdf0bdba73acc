#pragma once

#include <vector>

#include "capture_style.h"

namespace devyatik::drawing {

// The style table the reader is tested against: every face of both lists,
// light and dark palettes, thin and thick lines, lines all alike, tiles,
// digit heights 14 to 32 px, real and made-up old-style figures, weights
// telling given from entered, board corners from -6 to +6 px in both
// directions and captures larger than the board. Each row is named by
// DescribeStyle; no two rows share a name.
std::vector<CaptureStyle> CorpusStyles();

}  // namespace devyatik::drawing

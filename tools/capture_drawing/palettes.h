#pragma once

#include <vector>

#include "capture_style.h"

namespace devyatik::drawing {

// Colour schemes of games: light ones draw dark digits on light cells with
// lines darker than the cells, dark ones the other way round. Each has the
// entered digits in another ink than the given ones, except MonoInkPalette,
// whose games tell them apart by weight alone.
std::vector<Palette> LightPalettes();
std::vector<Palette> DarkPalettes();
Palette MonoInkPalette();

}  // namespace devyatik::drawing

#pragma once

#include <array>
#include <vector>

#include "screen_drawing.h"

namespace devyatik::drawing {

// The cell pitches the board finder is tested at, from the smallest it looks
// for to the largest; 52.5 spaces the lines 52 and 53 pixels apart in turn.
inline constexpr std::array kSearchPitches{16.0, 20.0, 24.0, 32.0, 40.0, 48.0, 52.5,
                                           53.0, 64.0, 68.0, 80.0, 105.0, 128.0};

// Every pitch in every look of game_looks.h, each board at its own place on
// a 1366 x 768, 1920 x 1080 or 3840 x 2160 screen (the smallest it fits on
// when a row's own is too small); some with a second, smaller board, some
// with a keypad beside the board. Named like "pitch 32 gold-tiles, 1920x1080,
// with a second board at 19 px".
std::vector<ScreenScene> PitchScenes();

// Two boards of different sizes on one screen, the larger one first.
std::vector<ScreenScene> TwoBoardScenes();

// Four boards of one size in game windows tiled two by two, as close as
// windows stand: neighbours a cell or two apart that no board may straddle.
std::vector<ScreenScene> TiledWindowScenes();

// Boards whose lines lie 52, 53 or 54 pixels apart irregularly.
std::vector<ScreenScene> UnevenScenes();

// Screens of clutter and no board.
std::vector<ScreenScene> EmptyDesks();

// The 1920 x 1080 screen the benchmarks search, and double in size as a 4K
// display at scale 2 shows it.
ScreenScene BenchScreen();

}  // namespace devyatik::drawing

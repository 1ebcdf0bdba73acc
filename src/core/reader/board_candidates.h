#pragma once

#include <vector>

#include "edge_chains.h"

namespace devyatik::reader {

// Where a board seems to lie, from its edges alone: the first and last of
// its ten edge rows each way, give or take a line's or a gap's width.
struct RoughBoard {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Rungs = 0;  // how many of the twenty edge rows were seen
    double Pitch() const { return (Right - Left + Bottom - Top) / 18.0; }
};

// Every place where ten edges evenly spaced `minPitch`..`maxPitch` apart
// one way meet ten such edges the other way over the same square, best
// seen first; places that overlap a better one are left out.
std::vector<RoughBoard> FindRoughBoards(const EdgeChains& chains, int minPitch, int maxPitch);

}  // namespace devyatik::reader

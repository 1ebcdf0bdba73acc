#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bitmap.h"

namespace devyatik::reader {

// The part of a capture the reader looks at, split into 8-bit colour planes
// so that every step can compare colours channel by channel.
struct Picture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> R, G, B;

    std::size_t At(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x);
    }

    // How far apart two pixels' colours are: the largest channel difference.
    // It grows linearly with an anti-aliased pixel's coverage whatever the ink
    // and background colours are, which keeps glyphs of one digit alike across
    // inks and themes.
    int Distance(std::size_t a, std::size_t b) const {
        return std::max({std::abs(R[a] - R[b]), std::abs(G[a] - G[b]), std::abs(B[a] - B[b])});
    }
};

// Copies at most `maxWidth` x `maxHeight` pixels from the capture's top-left
// corner: the board lies there, and a larger image costs no more to read.
Picture TakePicture(const Bitmap& capture, int maxWidth, int maxHeight);

// Copies the pixels from `left`,`top` on, at most `width` x `height`, as far
// as the capture reaches.
Picture TakePicture(const Bitmap& capture, int left, int top, int width, int height);

}  // namespace devyatik::reader

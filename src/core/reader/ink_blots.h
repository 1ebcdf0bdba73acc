#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace devyatik::reader {

struct Box {
    int left, top, right, bottom;  // inclusive
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    bool Meets(const Box& o, int gap) const {
        return left - gap <= o.right && o.left <= right + gap && top - gap <= o.bottom && o.top <= bottom + gap;
    }
    void Take(const Box& o) {
        left = std::min(left, o.left);
        top = std::min(top, o.top);
        right = std::max(right, o.right);
        bottom = std::max(bottom, o.bottom);
    }
};

struct Blot {
    Box box;
    int pixels = 0;
};

// Connected blots of a `w` x `h` mask, a pixel joined to those up to `reach`
// pixels away (1: 8-connected); `label` gets each pixel's blot number + 1.
std::vector<Blot> FindBlots(const std::vector<std::uint8_t>& mask, int w, int h, std::vector<int>& label,
                            int reach = 1);

}  // namespace devyatik::reader

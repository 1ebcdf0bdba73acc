/*
 * Flood-fills the mask with an explicit stack, scanning in row order, so blots come out ordered by
 * their first pixel in that scan.
 */
#include "ink_blots.h"

namespace devyatik::reader {

std::vector<Blot> FindBlots(const std::vector<std::uint8_t>& mask, int w, int h, std::vector<int>& label, int reach) {
    std::vector<Blot> blots;
    std::vector<int> stack;
    label.assign(mask.size(), 0);
    for (int start = 0; start < w * h; ++start) {
        if (!mask[static_cast<std::size_t>(start)] || label[static_cast<std::size_t>(start)]) continue;
        // Starts inside out, so the first Take sets all four sides.
        Blot blot{{w, h, -1, -1}};
        const int id = static_cast<int>(blots.size()) + 1;
        stack.assign(1, start);
        // Labelled when pushed, not when popped: no pixel enters the stack twice, and `pixels`
        // counts each once.
        label[static_cast<std::size_t>(start)] = id;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % w, y = i / w;
            blot.box.Take({x, y, x, y});
            ++blot.pixels;
            // A reach of 2 covers a 5 x 5 square, so strokes parted by one empty pixel join.
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const auto j = static_cast<std::size_t>(ny * w + nx);
                    if (!mask[j] || label[j]) continue;
                    label[j] = id;
                    stack.push_back(ny * w + nx);
                }
        }
        blots.push_back(blot);
    }
    return blots;
}

}  // namespace devyatik::reader

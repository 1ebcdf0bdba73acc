#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace devyatik {

// A captured screen area: 32-bit 0xAARRGGBB pixels, row after row.
// It starts empty and gets its size from the first capture.
struct Bitmap {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;

    bool Empty() const { return Width == 0 || Height == 0; }

    void Resize(int width, int height, std::uint32_t fill = 0xFF000000u) {
        Width = width;
        Height = height;
        Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
    }

    std::uint32_t Pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= Width || y >= Height)
            throw std::out_of_range("pixel outside the bitmap");
        return Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) +
                      static_cast<std::size_t>(x)];
    }
};

}  // namespace devyatik

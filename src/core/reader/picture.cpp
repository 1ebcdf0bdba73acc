/*
 * Copies a window of a packed capture into three byte planes, first clamping it to the pixels that
 * exist, so the result may be smaller than asked, or empty.
 */
#include "picture.h"

namespace devyatik::reader {

Picture TakePicture(const Bitmap& capture, int maxWidth, int maxHeight) {
    return TakePicture(capture, 0, 0, maxWidth, maxHeight);
}

Picture TakePicture(const Bitmap& capture, int left, int top, int width, int height) {
    Picture p;
    if (capture.Width <= 0 || capture.Height <= 0) return p;
    // Whole rows actually held, at most Height: 1000 pixels at width 300 give 3.
    const auto available = static_cast<int>(std::min<std::size_t>(
        capture.Pixels.size() / static_cast<std::size_t>(capture.Width), static_cast<std::size_t>(capture.Height)));
    // Clamped before the sizes, so neither upper bound below goes negative. A `left` of -5 becomes
    // 0 without narrowing the width.
    left = std::clamp(left, 0, capture.Width);
    top = std::clamp(top, 0, available);
    p.Width = std::clamp(width, 0, capture.Width - left);
    p.Height = std::clamp(height, 0, available - top);
    const std::size_t n = static_cast<std::size_t>(p.Width) * static_cast<std::size_t>(p.Height);
    p.R.resize(n);
    p.G.resize(n);
    p.B.resize(n);
    for (int y = 0; y < p.Height; ++y) {
        const std::uint32_t* row = capture.Pixels.data() +
                                   static_cast<std::size_t>(top + y) * static_cast<std::size_t>(capture.Width) +
                                   static_cast<std::size_t>(left);
        for (int x = 0; x < p.Width; ++x) {
            const std::size_t i = p.At(x, y);
            // Red sits in bits 16-23, green in 8-15, blue in 0-7.
            p.R[i] = static_cast<std::uint8_t>(row[x] >> 16);
            p.G[i] = static_cast<std::uint8_t>(row[x] >> 8);
            p.B[i] = static_cast<std::uint8_t>(row[x]);
        }
    }
    return p;
}

}  // namespace devyatik::reader

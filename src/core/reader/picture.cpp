#include "picture.h"

namespace devyatik::reader {

Picture TakePicture(const Bitmap& capture, int maxWidth, int maxHeight) {
    Picture p;
    if (capture.Width <= 0 || capture.Height <= 0) return p;
    const auto available = capture.Pixels.size() / static_cast<std::size_t>(capture.Width);
    p.Width = std::min(capture.Width, maxWidth);
    p.Height = static_cast<int>(std::min<std::size_t>({static_cast<std::size_t>(capture.Height),
                                                      static_cast<std::size_t>(maxHeight), available}));
    const std::size_t n = static_cast<std::size_t>(p.Width) * static_cast<std::size_t>(p.Height);
    p.R.resize(n);
    p.G.resize(n);
    p.B.resize(n);
    for (int y = 0; y < p.Height; ++y) {
        const std::uint32_t* row = capture.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(capture.Width);
        for (int x = 0; x < p.Width; ++x) {
            const std::size_t i = p.At(x, y);
            p.R[i] = static_cast<std::uint8_t>(row[x] >> 16);
            p.G[i] = static_cast<std::uint8_t>(row[x] >> 8);
            p.B[i] = static_cast<std::uint8_t>(row[x]);
        }
    }
    return p;
}

}  // namespace devyatik::reader

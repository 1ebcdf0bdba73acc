#include <cstring>

#include "draw_capture.h"

namespace devyatik::drawing {

Bitmap ToBitmap(const QImage& image) {
    // ARGB32 keeps each pixel as one native 0xAARRGGBB word, the Bitmap's layout.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Bitmap bitmap;
    bitmap.Resize(argb.width(), argb.height());
    const std::size_t rowBytes = static_cast<std::size_t>(argb.width()) * sizeof(std::uint32_t);
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(bitmap.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(argb.width()),
                    argb.constScanLine(y), rowBytes);
    return bitmap;
}

}  // namespace devyatik::drawing

#include "draw_capture.h"

namespace devyatik::drawing {

Bitmap ToBitmap(const QImage& image) {
    // ARGB32 keeps each pixel as one native 0xAARRGGBB word, the Bitmap's layout.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Bitmap bitmap;
    bitmap.Width = argb.width();
    bitmap.Height = argb.height();
    // Rows appended to reserved room, so that a 4K screen's 33 MB are
    // written once rather than filled and then copied over.
    bitmap.Pixels.reserve(static_cast<std::size_t>(argb.width()) * static_cast<std::size_t>(argb.height()));
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y));
        bitmap.Pixels.insert(bitmap.Pixels.end(), row, row + argb.width());
    }
    return bitmap;
}

}  // namespace devyatik::drawing

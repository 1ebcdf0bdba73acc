/*
 * Refuses a picture by its declared size and flattens decoded pixels over white, in place.
 */
#include "decoded_image.h"

#include <string>

#include "image_error.h"

namespace devyatik {
namespace {

std::string PixelCount(std::int64_t pixels) {
    // Only whole millions are shortened, so the limit is never rounded: 64000000 gives "64
    // megapixels", 1500000 stays "1500000 pixels".
    if (pixels % 1'000'000 == 0) return std::to_string(pixels / 1'000'000) + " megapixels";
    return std::to_string(pixels) + " pixels";
}

std::uint32_t OverWhite(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    std::uint32_t opaque = 0xFF000000u;
    for (const int shift : {0, 8, 16}) {
        const std::uint32_t channel = (pixel >> shift) & 0xFF;
        // Adding 127 rounds to nearest: channel 1 at alpha 128 gives 32640 / 255 = 128, not 127.
        opaque |= ((channel * alpha + 0xFF * (0xFF - alpha) + 127) / 0xFF) << shift;
    }
    return opaque;
}

}  // namespace

void CheckImageSize(std::uint32_t width, std::uint32_t height, const ImageLimits& limits) {
    const auto side = static_cast<std::uint32_t>(limits.maxSide);
    // Both tests matter: by default 16384 x 16384 passes the sides but has 268435456 pixels.
    if (width <= side && height <= side &&
        static_cast<std::int64_t>(width) * static_cast<std::int64_t>(height) <= limits.maxPixels)
        return;
    throw ImageError("image too large: " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels, above the limit of " + std::to_string(limits.maxSide) + " pixels a side and " +
                     PixelCount(limits.maxPixels));
}

void MakeOpaque(Bitmap& bitmap) {
    // Alpha is the top byte, so a smaller value means alpha below 255.
    for (std::uint32_t& pixel : bitmap.Pixels)
        if (pixel < 0xFF000000u) pixel = OverWhite(pixel);
}

}  // namespace devyatik

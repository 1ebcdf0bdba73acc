#include "png_codec.h"

#include <bit>
#include <png.h>

#include "image_kind.h"

namespace devyatik {
namespace {

// A Bitmap pixel is the 32-bit value 0xAARRGGBB, whose bytes in memory run
// B, G, R, A on a little-endian machine.
constexpr std::uint32_t kPixelFormat = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

// libpng's simplified API keeps its state behind `opaque`; png_image_free
// may be called any number of times and at any stage, so it runs on every
// way out.
struct PngImage {
    png_image image{};

    PngImage() { image.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
};

std::string PixelCount(std::int64_t pixels) {
    if (pixels % 1'000'000 == 0) return std::to_string(pixels / 1'000'000) + " megapixels";
    return std::to_string(pixels) + " pixels";
}

void CheckSize(std::uint32_t width, std::uint32_t height, const ImageLimits& limits) {
    const auto side = static_cast<std::uint32_t>(limits.maxSide);
    if (width <= side && height <= side &&
        static_cast<std::int64_t>(width) * static_cast<std::int64_t>(height) <= limits.maxPixels)
        return;
    throw ImageError("image too large: " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels, above the limit of " + std::to_string(limits.maxSide) + " pixels a side and " +
                     PixelCount(limits.maxPixels));
}

ImageError Damaged(const PngImage& png) { return ImageError(std::string("damaged PNG image: ") + png.image.message); }

// 8-bit output from libpng keeps the colour channels unmultiplied by alpha.
std::uint32_t OverWhite(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    std::uint32_t opaque = 0xFF000000u;
    for (const int shift : {0, 8, 16}) {
        const std::uint32_t channel = (pixel >> shift) & 0xFF;
        opaque |= ((channel * alpha + 0xFF * (0xFF - alpha) + 127) / 0xFF) << shift;
    }
    return opaque;
}

void MakeOpaque(Bitmap& bitmap) {
    for (std::uint32_t& pixel : bitmap.Pixels)
        if (pixel < 0xFF000000u) pixel = OverWhite(pixel);
}

}  // namespace

Bitmap DecodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    if (!HasPngSignature(bytes)) throw ImageError(NotPngMessage(bytes));
    PngImage png;
    if (png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size()) == 0) throw Damaged(png);
    CheckSize(png.image.width, png.image.height, limits);
    png.image.format = kPixelFormat;
    Bitmap bitmap;
    bitmap.Resize(static_cast<int>(png.image.width), static_cast<int>(png.image.height));
    if (png_image_finish_read(&png.image, nullptr, bitmap.Pixels.data(), 0, nullptr) == 0) throw Damaged(png);
    MakeOpaque(bitmap);
    return bitmap;
}

void SavePng(const Bitmap& bitmap, const std::string& path) {
    if (bitmap.Empty() || bitmap.Width < 0 || bitmap.Height < 0 ||
        bitmap.Pixels.size() != static_cast<std::size_t>(bitmap.Width) * static_cast<std::size_t>(bitmap.Height))
        throw ImageError("cannot save " + path + ": the bitmap has no pixels or the wrong number of them");
    PngImage png;
    png.image.width = static_cast<png_uint_32>(bitmap.Width);
    png.image.height = static_cast<png_uint_32>(bitmap.Height);
    png.image.format = kPixelFormat;
    if (png_image_write_to_file(&png.image, path.c_str(), 0, bitmap.Pixels.data(), 0, nullptr) == 0)
        throw ImageError("cannot save " + path + ": " + png.image.message);
}

}  // namespace devyatik

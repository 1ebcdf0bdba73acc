#include "png_codec.h"

#include <bit>
#include <png.h>

#include "decoded_image.h"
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

ImageError Damaged(const PngImage& png) { return ImageError(std::string("damaged PNG image: ") + png.image.message); }

}  // namespace

Bitmap DecodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits) {
    if (!HasPngSignature(bytes)) throw ImageError(NotPngMessage(bytes));
    PngImage png;
    if (png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size()) == 0) throw Damaged(png);
    CheckImageSize(png.image.width, png.image.height, limits);
    png.image.format = kPixelFormat;
    Bitmap bitmap;
    bitmap.Resize(static_cast<int>(png.image.width), static_cast<int>(png.image.height));
    if (png_image_finish_read(&png.image, nullptr, bitmap.Pixels.data(), 0, nullptr) == 0) throw Damaged(png);
    MakeOpaque(bitmap);  // 8-bit output from libpng keeps the colours unmultiplied by alpha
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

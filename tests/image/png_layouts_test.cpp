// PNG files as other programs write them: grey, with alpha, a palette,
// 16 bits a channel. Each comes out as the same opaque 0xAARRGGBB pixels a
// screen capture has.
#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <vector>

#include "png_codec.h"

namespace devyatik {
namespace {

struct Layout {
    const char* name;
    png_uint_32 format;
    std::vector<std::uint8_t> row;  // one row of pixels in `format` (16-bit formats: native-endian words)
    // Palette entries of three bytes each, red, green, blue; empty for formats without a palette.
    std::vector<std::uint8_t> colormap;
    // What the decoder must give, one value a pixel. Encode takes the image's width from this
    // count, so the row has to hold just as many pixels.
    std::vector<std::uint32_t> pixels;
    friend void PrintTo(const Layout& c, std::ostream* os) { *os << c.name; }
};

std::vector<std::uint8_t> Words(std::initializer_list<std::uint16_t> words) {
    std::vector<std::uint8_t> bytes(words.size() * 2);
    // Copying the words whole keeps the machine's own byte order, which is how libpng's simplified
    // interface takes 16-bit samples.
    std::memcpy(bytes.data(), std::data(words), bytes.size());
    return bytes;
}

std::vector<std::uint8_t> Encode(const Layout& c) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.format = c.format;
    image.width = static_cast<png_uint_32>(c.pixels.size());
    image.height = 1;
    image.colormap_entries = static_cast<png_uint_32>(c.colormap.size() / 3);
    std::vector<std::uint8_t> png(4096);
    png_alloc_size_t size = png.size();
    // The zero before the row data asks for 8-bit conversion to be off, and the zero after it lets
    // libpng work out the row stride from the width.
    const bool written = png_image_write_to_memory(&image, png.data(), &size, 0, c.row.data(), 0,
                                                   c.colormap.empty() ? nullptr : c.colormap.data()) != 0;
    EXPECT_TRUE(written) << image.message;
    png.resize(size);
    return png;
}

class PngLayouts : public ::testing::TestWithParam<Layout> {};

TEST_P(PngLayouts, DecodeToOpaqueArgb) {
    const Layout& c = GetParam();
    const Bitmap b = DecodePng(Encode(c));
    EXPECT_EQ(b.Width, static_cast<int>(c.pixels.size()));
    EXPECT_EQ(b.Height, 1);
    EXPECT_EQ(b.Pixels, c.pixels);
}

// Transparent pixels are expected on white: grey 0x00 with alpha 0x80 leaves 255 - 128 = 127, or
// 0x7F, and alpha 0 leaves plain white. The linear row uses just 0 and 65535, the two ends that
// the change to sRGB leaves at 0 and 255.
INSTANTIATE_TEST_SUITE_P(
    Png, PngLayouts,
    ::testing::Values(
        Layout{"grey", PNG_FORMAT_GRAY, {0x00, 0x80, 0xFF}, {}, {0xFF000000u, 0xFF808080u, 0xFFFFFFFFu}},
        Layout{"grey_alpha", PNG_FORMAT_GA, {0x00, 0x00, 0x00, 0xFF, 0x00, 0x80}, {},
               {0xFFFFFFFFu, 0xFF000000u, 0xFF7F7F7Fu}},
        Layout{"rgb", PNG_FORMAT_RGB, {0x10, 0x20, 0x30, 0xF0, 0xE0, 0xD0}, {}, {0xFF102030u, 0xFFF0E0D0u}},
        Layout{"rgba", PNG_FORMAT_RGBA, {0x10, 0x20, 0x30, 0xFF, 0x00, 0x00, 0xFF, 0x00}, {},
               {0xFF102030u, 0xFFFFFFFFu}},
        Layout{"palette", PNG_FORMAT_RGB_COLORMAP, {1, 0, 1}, {0x11, 0x22, 0x33, 0xAA, 0xBB, 0xCC},
               {0xFFAABBCCu, 0xFF112233u, 0xFFAABBCCu}},
        Layout{"sixteen_bit_linear", PNG_FORMAT_LINEAR_RGB, Words({0, 0, 0, 65535, 65535, 65535, 0, 65535, 0}), {},
               {0xFF000000u, 0xFFFFFFFFu, 0xFF00FF00u}}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace devyatik

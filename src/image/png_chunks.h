#pragma once

#include <cstdint>
#include <span>

#include "image_limits.h"

namespace devyatik {

struct PngHeader {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The chunks of a PNG file, from its header to the end of its image data,
// checked before a decoder that is not libpng sees them: each chunk whole,
// named with letters, with the right CRC where it is critical (IHDR, PLTE,
// IDAT), a header first and only once, and a size within `limits`. Chunks
// after the image data are not looked at, as libpng does not.
//
// What this refuses libpng refuses too, with the same message, so that the
// Windows program says what the Linux one says: throws ImageError
// ("damaged PNG image: IDAT: CRC error", "image too large: ..."). Only where
// image data is damaged under a wrong CRC may libpng name the damage it
// meets while decompressing, before it gets to the CRC. `bytes` must start
// with the PNG signature. Returns the declared size.
PngHeader CheckPngChunks(std::span<const std::uint8_t> bytes, const ImageLimits& limits);

}  // namespace devyatik

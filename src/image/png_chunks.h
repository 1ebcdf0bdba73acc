#pragma once

#include <cstddef>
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
// IDAT), a header first and only once, a palette where one is needed, and
// a size within `limits`. Chunks after the image data are not looked at,
// as libpng does not look at them.
//
// Throws ImageError in libpng's words ("damaged PNG image: IDAT: CRC
// error", "image too large: ..."), so that the Windows program says what
// the Linux one says. `bytes` must start with the PNG signature. Returns the
// declared size.
PngHeader CheckPngChunks(std::span<const std::uint8_t> bytes, const ImageLimits& limits);

// The part of that check up to the first image data chunk, the part libpng
// reads before it allocates anything: what this refuses, libpng refuses
// with the same message, and nothing else. Past it, libpng decompresses as
// it reads: it may meet a fault in the compressed data before the fault in
// a later chunk that CheckPngChunks names, and it ignores image data chunks
// after the end of the compressed stream, which CheckPngChunks checks too.
struct PngStart {
    PngHeader header;
    std::size_t imageData = 0;  // offset of the first IDAT chunk
};
PngStart CheckPngStart(std::span<const std::uint8_t> bytes, const ImageLimits& limits);

}  // namespace devyatik

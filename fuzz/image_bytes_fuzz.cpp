// Any bytes as an image file: DecodePng either refuses them with an
// ImageError or gives an opaque bitmap within the limits, which then goes
// through the board reader. A PNG whose chunks carry wrong CRCs (most
// mutations) is decoded a second time with its CRCs made right, so that
// the changed bytes reach the decoder rather than only its CRC check.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "board_reader.h"
#include "fuzz_check.h"
#include "image_kind.h"
#include "png_bytes.h"
#include "png_codec.h"
#include "reading_check.h"

namespace {

using namespace devyatik;

// Small enough that a decoded picture costs the reader a few milliseconds:
// the size check is the same code whatever the limits.
constexpr ImageLimits kLimits{.maxSide = 600, .maxPixels = 600 * 600, .maxFileBytes = 1 << 20};

void DecodeAndRead(std::span<const std::uint8_t> bytes) {
    Bitmap bitmap;
    try {
        bitmap = DecodePng(bytes, kLimits);
    } catch (const ImageError& e) {
        FUZZ_CHECK(e.what()[0] != '\0');
        return;
    }
    FUZZ_CHECK(bitmap.Width >= 1 && bitmap.Width <= kLimits.maxSide);
    FUZZ_CHECK(bitmap.Height >= 1 && bitmap.Height <= kLimits.maxSide);
    FUZZ_CHECK(bitmap.Pixels.size() == static_cast<std::size_t>(bitmap.Width) * static_cast<std::size_t>(bitmap.Height));
    for (const std::uint32_t pixel : bitmap.Pixels) FUZZ_CHECK(pixel >> 24 == 0xFF);
    if (const std::optional<BoardReading> reading = ReadBoard(bitmap)) fuzz::CheckReading(*reading, bitmap);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    DecodeAndRead(bytes);
    test::Bytes resigned(bytes.begin(), bytes.end());
    if (HasPngSignature(bytes) && test::SignAllChunks(resigned)) DecodeAndRead(resigned);
    return 0;
}

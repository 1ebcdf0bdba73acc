// Any bytes as an image file: DecodePng either refuses them with an
// ImageError or gives an opaque bitmap within the limits, which then goes
// through the board reader. A PNG whose chunks carry wrong CRCs (most
// mutations) is decoded a second time with its CRCs made right, so that
// the changed bytes reach the decoder rather than only its CRC check. The
// chunk check that guards the Windows decoder reads the same bytes; where
// every CRC is right and both refuse a file, they must say the same.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "board_reader.h"
#include "fuzz_check.h"
#include "image_kind.h"
#include "png_bytes.h"
#include "png_chunks.h"
#include "png_codec.h"
#include "reading_check.h"

namespace {

using namespace devyatik;

// Small enough that a decoded picture costs the reader a few milliseconds:
// the size check is the same code whatever the limits.
constexpr ImageLimits kLimits{.maxSide = 600, .maxPixels = 600 * 600, .maxFileBytes = 1 << 20};

std::string ChunkCheck(std::span<const std::uint8_t> bytes) {
    if (!HasPngSignature(bytes)) return {};
    try {
        CheckPngChunks(bytes, kLimits);
    } catch (const ImageError& e) {
        return e.what();
    }
    return {};
}

void DecodeAndRead(std::span<const std::uint8_t> bytes, bool crcsRight) {
    const std::string refusal = ChunkCheck(bytes);
    Bitmap bitmap;
    try {
        bitmap = DecodePng(bytes, kLimits);
    } catch (const ImageError& e) {
        FUZZ_CHECK(e.what()[0] != '\0');
        // With a CRC wrong, libpng may first meet a fault in the compressed
        // data that the CRC covers; the check names the CRC.
        FUZZ_CHECK(!crcsRight || refusal.empty() || refusal == e.what());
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
    test::Bytes resigned(bytes.begin(), bytes.end());
    const bool crcsWrong = HasPngSignature(bytes) && test::SignAllChunks(resigned);
    DecodeAndRead(bytes, !crcsWrong);
    if (crcsWrong) DecodeAndRead(resigned, true);
    return 0;
}

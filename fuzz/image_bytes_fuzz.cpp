// Any bytes as an image file: DecodePng either refuses them with an
// ImageError or gives an opaque bitmap within the limits, which then goes
// through the board reader. A PNG whose chunks carry wrong CRCs (most
// mutations) is decoded a second time with its CRCs made right, so that
// the changed bytes reach the decoder rather than only its CRC check. The
// chunk check that guards the Windows decoder reads the same bytes: up to
// the image data it refuses what libpng refuses, in the same words, and
// nothing else.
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

template <typename Check>
std::string Refusal(Check check) {
    try {
        check();
    } catch (const ImageError& e) {
        return e.what();
    }
    return {};
}

// The check's refusal up to the image data, empty where it lets the file
// through. The whole check runs too, under the sanitizers' eyes; past the
// start, libpng may meet a fault in the compressed data first, and it
// ignores image data chunks after the end of the compressed stream.
std::string CheckChunks(std::span<const std::uint8_t> bytes) {
    if (!HasPngSignature(bytes)) return {};
    Refusal([&] { CheckPngChunks(bytes, kLimits); });
    return Refusal([&] { CheckPngStart(bytes, kLimits); });
}

void DecodeAndRead(std::span<const std::uint8_t> bytes) {
    const std::string refusal = CheckChunks(bytes);
    Bitmap bitmap;
    try {
        bitmap = DecodePng(bytes, kLimits);
    } catch (const ImageError& e) {
        FUZZ_CHECK(e.what()[0] != '\0');
        FUZZ_CHECK(refusal.empty() || refusal == e.what());
        return;
    }
    FUZZ_CHECK(refusal.empty());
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

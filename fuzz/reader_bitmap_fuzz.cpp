// Any bytes as a capture: the first four give its width and height (1 to
// 600 each), the rest are its 0xAARRGGBB pixels, repeated until the bitmap
// is full. The reader never crashes, and any board it returns keeps the
// invariants in reading_check.h.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "board_reader.h"
#include "reading_check.h"

namespace {

using namespace devyatik;

// A capture is 477 x 477; a little more lets the reader meet grids that run
// past its edges the other way.
constexpr int kMaxSide = 600;
constexpr std::size_t kHeader = 4;

int Side(const std::uint8_t* two) { return 1 + (two[0] | two[1] << 8) % kMaxSide; }

Bitmap BitmapOf(const std::uint8_t* data, std::size_t size) {
    Bitmap bitmap;
    bitmap.Resize(Side(data), Side(data + 2));
    const std::uint8_t* pattern = data + kHeader;
    const std::size_t patternPixels = (size - kHeader) / 4;
    if (patternPixels == 0) return bitmap;
    for (std::size_t i = 0; i < bitmap.Pixels.size(); ++i)
        std::memcpy(&bitmap.Pixels[i], pattern + 4 * (i % patternPixels), 4);
    return bitmap;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeader) return 0;
    const Bitmap capture = BitmapOf(data, size);
    if (const std::optional<BoardReading> reading = ReadBoard(capture)) fuzz::CheckReading(*reading, capture);
    return 0;
}

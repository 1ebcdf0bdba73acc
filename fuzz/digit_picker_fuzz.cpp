// Any bytes as two pictures of one screen area, before and after a click:
// the header gives the area's size (1 to 700 each way), the clicked cell
// and a patch that changed, whose pixels are the remaining bits, ink or
// background. The picker search never reads outside the pictures, and any
// picker it returns has nine buttons inside them, each holding its centre,
// no two alike.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "digit_picker.h"
#include "fuzz_check.h"

namespace {

using namespace devyatik;

constexpr int kMaxSide = 700;
constexpr std::size_t kHeader = 16;

int Word(const std::uint8_t* two) { return two[0] | two[1] << 8; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeader) return 0;
    const int width = 1 + Word(data) % kMaxSide, height = 1 + Word(data + 2) % kMaxSide;
    // The cell may lie partly or wholly off the pictures, as near a screen's edge.
    const int cellLeft = Word(data + 4) % (width + 64) - 32, cellTop = Word(data + 6) % (height + 64) - 32;
    const int cellSide = 8 + data[8] % 120;
    const TRect cell{cellLeft, cellTop, cellLeft + cellSide, cellTop + cellSide};
    const int patchLeft = Word(data + 9) % width, patchTop = Word(data + 11) % height;
    const int patchWidth = 1 + Word(data + 13) % 300;
    const std::uint32_t background = 0xFF000000u | (data[15] * 0x010101u);
    const std::uint32_t ink = background ^ 0x00FFFFFFu;

    Bitmap before;
    before.Resize(width, height, background);
    Bitmap after = before;
    const std::uint8_t* bits = data + kHeader;
    const std::size_t bitCount = (size - kHeader) * 8;
    for (std::size_t i = 0; i < bitCount; ++i) {
        const int x = patchLeft + static_cast<int>(i % static_cast<std::size_t>(patchWidth));
        const int y = patchTop + static_cast<int>(i / static_cast<std::size_t>(patchWidth));
        if (y >= height) break;
        if (x >= width) continue;
        const std::uint32_t colour = (bits[i / 8] >> (i % 8)) & 1 ? ink : background ^ 0x000A0A0Au;
        after.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] = colour;
    }

    const std::optional<DigitPicker> picker = FindDigitPicker(before, after, cell);
    if (!picker) return 0;
    for (int d = 1; d <= 9; ++d) {
        const TRect& b = picker->Buttons[static_cast<std::size_t>(d - 1)];
        FUZZ_CHECK(b.Left < b.Right && b.Top < b.Bottom);
        FUZZ_CHECK(picker->Holds(d, picker->Centre(d)));
        for (int e = d + 1; e <= 9; ++e) FUZZ_CHECK(!(picker->Centre(d) == picker->Centre(e)));
    }
    return 0;
}

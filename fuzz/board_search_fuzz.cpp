// Any bytes as a picture to search for boards: the first bytes give its size
// (up to 1200 x 1200, so that each input stays quick), a scale and sixteen
// colours, the rest a small pattern of colour indices that, blown up by the
// scale, repeats over the whole picture; tools/capture_drawing/fuzz_seed.h
// writes seeds with drawn boards in them. The search never crashes, and
// every board it gives lies in the picture, largest first, with cells 16 to
// 128 pixels apart and its lines in order; a point picks only a board that
// holds it.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "board_finder.h"
#include "fuzz_check.h"
#include "reading_check.h"

namespace {

using namespace devyatik;

constexpr int kMaxSide = 1200;
constexpr int kScales = 8;
constexpr std::size_t kColours = 16;
constexpr std::size_t kHeader = 6 + 3 * kColours;
// A board's lines found from the picture's pixels may lie up to a line's
// half width outside it (a line cut off by the edge is given where it would
// lie); more than this is a board that is not there.
constexpr double kOutside = 8;

int Side(const std::uint8_t* two) { return 1 + (two[0] | two[1] << 8) % kMaxSide; }

Bitmap BitmapOf(const std::uint8_t* data, std::size_t size) {
    Bitmap bitmap;
    bitmap.Resize(Side(data), Side(data + 2));
    const int scale = 1 + data[4] % kScales;
    std::array<std::uint32_t, kColours> colours{};
    for (std::size_t c = 0; c < kColours; ++c) {
        const std::uint8_t* rgb = data + 6 + 3 * c;
        colours[c] = 0xFF000000u | static_cast<std::uint32_t>(rgb[0]) << 16 | rgb[1] << 8 | rgb[2];
    }
    const std::uint8_t* pattern = data + kHeader;
    const std::size_t pixels = size - kHeader;
    if (pixels == 0) return bitmap;
    const std::size_t width = std::min<std::size_t>(data[5] == 0 ? 256 : data[5], pixels);
    const std::size_t height = pixels / width;
    for (int y = 0; y < bitmap.Height; ++y)
        for (int x = 0; x < bitmap.Width; ++x) {
            const std::size_t px = static_cast<std::size_t>(x / scale) % width;
            const std::size_t py = static_cast<std::size_t>(y / scale) % height;
            bitmap.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.Width) +
                          static_cast<std::size_t>(x)] = colours[pattern[py * width + px] % kColours];
        }
    return bitmap;
}

void CheckLines(const std::array<double, 10>& lines, int extent) {
    for (std::size_t k = 1; k < lines.size(); ++k) FUZZ_CHECK(lines[k - 1] < lines[k]);
    FUZZ_CHECK(lines.front() >= -kOutside && lines.back() <= extent - 1 + kOutside);
}

void CheckPlace(const BoardPlace& place, const Bitmap& picture) {
    CheckLines(place.Columns, picture.Width);
    CheckLines(place.Rows, picture.Height);
    FUZZ_CHECK(place.Pitch() >= kSmallestPitch - 1 && place.Pitch() <= kLargestPitch + 1);
}

// Boards of one size come in any order: "largest first" allows a pixel each
// way, as two copies of a board may be found a pixel apart in size.
bool NotLarger(const BoardPlace& later, const BoardPlace& earlier) {
    const TRect a = later.Rect(), b = earlier.Rect();
    const int laterArea = (a.Right - a.Left) * (a.Bottom - a.Top);
    const int earlierArea = (b.Right - b.Left + 1) * (b.Bottom - b.Top + 1);
    return laterArea <= earlierArea;
}

void CheckFound(const std::optional<FoundBoard>& found, const Bitmap& picture, std::optional<TPoint> at) {
    if (!found) return;
    CheckPlace(found->Place, picture);
    FUZZ_CHECK(found->Boards >= 1);
    if (at) FUZZ_CHECK(found->Place.Holds(*at));
    for (std::size_t i = 0; i < 81; ++i) FUZZ_CHECK(found->Reading.Cells[i] <= 9);
    fuzz::CheckLinesStrictlyIncrease(found->Reading.ColumnLines);
    fuzz::CheckLinesStrictlyIncrease(found->Reading.RowLines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeader) return 0;
    const Bitmap picture = BitmapOf(data, size);
    const std::vector<BoardPlace> places = FindBoards(picture);
    for (std::size_t i = 0; i < places.size(); ++i) {
        CheckPlace(places[i], picture);
        if (i > 0) FUZZ_CHECK(NotLarger(places[i], places[i - 1]));
    }
    const std::optional<FoundBoard> largest = FindBoard(picture);
    CheckFound(largest, picture, std::nullopt);
    FUZZ_CHECK(largest.has_value() <= !places.empty());
    // A point from the input's own bytes: on a board or anywhere else.
    const TPoint at{data[6] * picture.Width / 256, data[7] * picture.Height / 256};
    CheckFound(FindBoard(picture, at), picture, at);
    return 0;
}

#include "board_reader.h"

#include <algorithm>
#include <vector>

#include "move_text.h"
#include "reader/cell_glyph.h"
#include "reader/digit_naming.h"
#include "reader/glyph_groups.h"
#include "reader/glyph_shape.h"
#include "reader/grid_finder.h"
#include "reader/picture.h"

namespace devyatik {
namespace {

using namespace reader;

// The board and a capture taken up to a dozen pixels wide of it, with the
// far lines' thickness: nothing beyond this is looked at.
constexpr int kLookedAt = 9 * kCellPitch + 24;
// Digits are drawn 14-32 px high (old-style ones from 12), pencil marks in
// 53-px cells at most 10: a board whose tallest glyphs are lower than this
// holds pencil marks only.
constexpr int kMinDigitHeight = 11;
// A glyph below this share of the board's digit height is a pencil mark:
// marks measured 0.3-0.5 of the digits beside them, the short old-style
// figures 1 and 2 0.7 and more.
constexpr float kPencilShare = 0.6F;
constexpr float kPencilDoubt = 0.07F;  // this near the share, the cell is doubtful

// The height most digits of the board are drawn at: taken from the taller
// glyphs, so that pencil marks and short old-style figures do not pull it down.
int DigitHeight(const std::array<Glyph, 81>& glyphs) {
    std::vector<int> heights;
    for (const Glyph& g : glyphs)
        if (g.Present && g.InkHeight >= kMinDigitHeight) heights.push_back(g.InkHeight);
    if (heights.empty()) return 0;
    std::sort(heights.begin(), heights.end());
    return heights[heights.size() * 3 / 4];
}

}  // namespace

std::string BoardReading::Text() const {
    std::string text(81, '0');
    for (std::size_t i = 0; i < 81; ++i) text[i] = static_cast<char>('0' + Cells[i]);
    return text;
}

int BoardReading::DoubtfulCount() const {
    return static_cast<int>(std::count(Doubtful.begin(), Doubtful.end(), true));
}

std::string DoubtfulCellsText(const BoardReading& reading) {
    std::string text;
    for (int i = 0; i < 81; ++i) {
        if (!reading.Doubtful[static_cast<std::size_t>(i)]) continue;
        if (!text.empty()) text += ", ";
        text += CellName(i % 9, i / 9);
    }
    return text;
}

std::optional<BoardReading> ReadBoard(const Bitmap& capture) {
    const Picture picture = TakePicture(capture, kLookedAt, kLookedAt);
    const auto grid = FindGrid(picture);
    if (!grid) return std::nullopt;

    BoardReading reading;
    reading.ColumnLines = grid->Columns.At;
    reading.RowLines = grid->Rows.At;

    std::array<Glyph, 81> glyphs;
    std::array<CellBox, 81> boxes;
    for (int i = 0; i < 81; ++i) {
        boxes[static_cast<std::size_t>(i)] = CellInside(*grid, picture, i % 9, i / 9);
        glyphs[static_cast<std::size_t>(i)] = TakeGlyph(picture, boxes[static_cast<std::size_t>(i)]);
    }

    const int digitHeight = DigitHeight(glyphs);
    for (std::size_t i = 0; i < 81; ++i) {
        Glyph& g = glyphs[i];
        if (!g.Present) continue;
        const float share = digitHeight > 0 ? static_cast<float>(g.InkHeight) / static_cast<float>(digitHeight) : 0.0F;
        if (std::abs(share - kPencilShare) < kPencilDoubt) reading.Doubtful[i] = true;
        if (share < kPencilShare) g = Glyph{};
        else if (g.TouchesEdge) reading.Doubtful[i] = true;
    }

    const GlyphGroups groups = GroupGlyphs(glyphs);
    std::vector<DigitCosts> costs;
    for (const auto& members : groups.Members)
        costs.push_back(CostsOf(DescribeGlyph(glyphs[static_cast<std::size_t>(members.front())])));
    const Naming naming = NameGroups(costs, groups.MustDiffer);
    for (std::size_t i = 0; i < 81; ++i) {
        const int group = groups.GroupOf[i];
        if (group < 0) continue;
        reading.Cells[i] = static_cast<std::uint8_t>(naming.Digit[static_cast<std::size_t>(group)]);
        if (naming.Doubtful[static_cast<std::size_t>(group)]) reading.Doubtful[i] = true;
    }
    return reading;
}

}  // namespace devyatik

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
// Below this share of the board's digit height a glyph is a pencil mark
// whatever it looks like: marks measured 0.35-0.65 of the digits beside
// them (the larger ones beside 14-18 px digits), the short old-style
// figures 1 and 2 0.65-0.75.
constexpr float kPencilShare = 0.6F;
// Below this share a glyph is short: an old-style 1 or 2, or a pencil mark
// that the cell, the ink and the board's other digits must tell apart.
constexpr float kShortShare = 0.8F;
// Above this share the ink is no one digit: pencil marks run together.
constexpr float kTallShare = 1.35F;
// Pencil marks are drawn fainter than digits in most games (grey on white:
// 0.5-0.65 of the digits' contrast); digits in two inks measured 0.8 and more.
constexpr float kFaintShare = 0.65F;
// A short glyph this like a full-size one of the board is that digit drawn
// small, a pencil mark: measured 0.08-0.12 for a mark and its digit in one
// face, 0.4 and more between an old-style 1 or 2 and any full-size digit.
constexpr float kScaledCopy = 0.25F;
// This many other ink blots in a cell are pencil marks, whatever stands in
// its middle (one may be a game's own mark on a digit's cell).
constexpr int kMarksBeside = 2;
// Games centre their digits: measured within 4 px in the real faces and 8 px
// for old-style figures hung below a lining face's baseline. Pencil marks
// that run together in a column stand 9 px and more off.
constexpr int kMostOffCentre = 8;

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

std::array<Glyph, 81> CutGlyphs(const Picture& picture, const Grid& grid) {
    std::array<Glyph, 81> glyphs;
    for (int i = 0; i < 81; ++i) glyphs[static_cast<std::size_t>(i)] = TakeGlyph(picture, CellInside(grid, picture, i % 9, i / 9));
    return glyphs;
}

int MedianOf(std::vector<int> values) {
    if (values.empty()) return 0;
    const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    return *mid;
}

// What a short glyph is measured against: the full-size glyphs of the board.
struct FullSize {
    std::vector<Shape> shapes;
    int contrast = 0;
};

FullSize FullSizeGlyphs(const std::array<Glyph, 81>& glyphs, int digitHeight) {
    FullSize full;
    std::vector<int> contrasts;
    for (const Glyph& g : glyphs) {
        if (!g.Present || static_cast<float>(g.InkHeight) < kShortShare * static_cast<float>(digitHeight)) continue;
        full.shapes.push_back(DescribeGlyph(g));
        contrasts.push_back(g.Contrast);
    }
    full.contrast = MedianOf(contrasts);
    return full;
}

// A short glyph alone in the middle of its cell: a pencil mark when it is
// fainter than the digits or a small copy of one of them (a lone mark in the
// middle of a cell is a 5); otherwise a short digit.
bool LooksLikePencilMark(const Glyph& g, const FullSize& full) {
    if (static_cast<float>(g.Contrast) < kFaintShare * static_cast<float>(full.contrast)) return true;
    const Shape shape = DescribeGlyph(g);
    return std::any_of(full.shapes.begin(), full.shapes.end(),
                       [&shape](const Shape& s) { return ShapeDistance(shape, s) < kScaledCopy; });
}

// Drops the glyphs that are pencil marks, and returns which of the rest are
// short (and so may be pencil marks after all).
std::array<bool, 81> DropPencilMarks(std::array<Glyph, 81>& glyphs) {
    std::array<bool, 81> shortGlyph{};
    const int digitHeight = DigitHeight(glyphs);
    const FullSize full = FullSizeGlyphs(glyphs, digitHeight);
    for (std::size_t i = 0; i < 81; ++i) {
        Glyph& g = glyphs[i];
        if (!g.Present) continue;
        const float share = digitHeight > 0 ? static_cast<float>(g.InkHeight) / static_cast<float>(digitHeight) : 0.0F;
        shortGlyph[i] = share < kShortShare;
        // A game clears a cell's marks when a digit goes in: a short glyph
        // with another mark beside it is one of them, and so is ink with
        // several (marks that run together in the middle of the cell).
        const bool pencil = share < kPencilShare || share > kTallShare || g.Stray >= kMarksBeside ||
                            g.OffCentre > kMostOffCentre ||
                            (shortGlyph[i] && (g.Stray > 0 || LooksLikePencilMark(g, full)));
        if (pencil) g = Glyph{};
    }
    return shortGlyph;
}

std::vector<Shape> ShapesOfGroups(const GlyphGroups& groups, const std::array<Glyph, 81>& glyphs) {
    std::vector<Shape> shapes;
    for (const auto& members : groups.Members) shapes.push_back(DescribeGlyph(glyphs[static_cast<std::size_t>(members.front())]));
    return shapes;
}

Naming NameAll(const GlyphGroups& groups, const std::array<Glyph, 81>& glyphs) {
    const std::vector<Shape> shapes = ShapesOfGroups(groups, glyphs);
    std::vector<DigitCosts> costs;
    for (const Shape& s : shapes) costs.push_back(CostsOf(s));
    Likeness apart(shapes.size(), std::vector<float>(shapes.size(), 0.0F));
    for (std::size_t g = 0; g < shapes.size(); ++g)
        for (std::size_t h = g + 1; h < shapes.size(); ++h) apart[g][h] = apart[h][g] = ShapeDistance(shapes[g], shapes[h]);
    return NameGroups(costs, groups.MustDiffer, apart);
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

    std::array<Glyph, 81> glyphs = CutGlyphs(picture, *grid);
    const std::array<bool, 81> shortGlyph = DropPencilMarks(glyphs);

    const GlyphGroups groups = GroupGlyphs(glyphs);
    const Naming naming = NameAll(groups, glyphs);
    for (std::size_t i = 0; i < 81; ++i) {
        const int group = groups.GroupOf[i];
        if (group < 0) continue;
        const int digit = naming.Digit[static_cast<std::size_t>(group)];
        reading.Cells[i] = static_cast<std::uint8_t>(digit);
        // Only the old-style 1 and 2 are drawn short; any other short digit
        // may be a pencil mark after all.
        const bool oddlyShort = shortGlyph[i] && digit != 1 && digit != 2;
        reading.Doubtful[i] = naming.Doubtful[static_cast<std::size_t>(group)] || oddlyShort;
    }
    return reading;
}

}  // namespace devyatik

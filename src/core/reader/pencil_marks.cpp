#include "pencil_marks.h"

#include <algorithm>
#include <vector>

#include "glyph_shape.h"
#include "statistics.h"

namespace devyatik::reader {
namespace {

// Digits are drawn 14-32 px high (old-style ones from 12), pencil marks in
// 53-px cells at most 10: a board whose tallest glyphs are lower than this
// holds pencil marks only.
constexpr int kMinDigitHeight = 11;
// Below this share of the board's digit height a glyph is a pencil mark
// whatever it looks like: marks measured 0.35-0.65 of the digits beside
// them (the larger ones beside 14-18 px digits), the short old-style
// figures 1 and 2 0.65-0.75.
constexpr float kPencilShare = 0.6F;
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
// Games centre their digits: lining figures within 4 px. Old-style figures
// share a baseline, so those hanging below it stand off alike, 8-9 px in the
// faces measured; pencil marks that run together in a column stand 9 px and
// more off, further than the board's digits: ink standing this much further
// off than most of the board's digits, and more than 8 px, is marks.
constexpr int kMostOffCentre = 8;
constexpr int kOffCentreSlack = 2;

// What a glyph is measured against: the full-size glyphs of the board.
struct FullSize {
    std::vector<Shape> shapes;
    int contrast = 0;
    int offCentreLimit = kMostOffCentre;
};

FullSize FullSizeGlyphs(const std::array<Glyph, 81>& glyphs, int digitHeight) {
    FullSize full;
    std::vector<int> contrasts, offCentre;
    for (const Glyph& g : glyphs) {
        if (!g.Present || static_cast<float>(g.InkHeight) < kShortShare * static_cast<float>(digitHeight)) continue;
        full.shapes.push_back(DescribeGlyph(g));
        contrasts.push_back(g.Contrast);
        offCentre.push_back(g.OffCentre);
    }
    full.contrast = Median(contrasts);
    if (!offCentre.empty()) {
        std::sort(offCentre.begin(), offCentre.end());
        full.offCentreLimit = std::max(kMostOffCentre, offCentre[offCentre.size() * 3 / 4] + kOffCentreSlack);
    }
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
                            g.OffCentre > full.offCentreLimit ||
                            (shortGlyph[i] && (g.Stray > 0 || LooksLikePencilMark(g, full)));
        if (pencil) g = Glyph{};
    }
    return shortGlyph;
}

}  // namespace devyatik::reader

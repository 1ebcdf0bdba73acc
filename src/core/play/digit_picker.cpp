#include "digit_picker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "cell_glyph.h"
#include "digit_naming.h"
#include "glyph_shape.h"
#include "ink_blots.h"
#include "picture.h"

namespace devyatik {
namespace {

using reader::Blot;
using reader::Box;
using reader::Picture;

// A pixel changed by the click: a picker's background may differ from the
// board's it covers by little more than this (GNOME Sudoku's, on white: 10).
constexpr int kChanged = 8;
// Changes this close together belong to one picker: its border, buttons and
// digits, with the quiet stretches of its background between them.
constexpr int kJoin = 6;
// A digit's ink stands this far from the picker's background at least; a
// button's border or bevel stays well below it.
constexpr int kInk = 96;
// Digits on buttons: 6 px high at the least, and all of one size.
constexpr int kSmallestDigit = 6;
constexpr double kSizeSpread = 0.3;

// The largest patch of change that reaches to within a cell's size of the
// cell: where a picker opened (a clock ticking elsewhere is no picker). The
// cell itself is part of it, as a picker may open over the cell.
std::optional<Box> ChangedPatch(const Picture& before, const Picture& after, TRect cell) {
    const int w = after.Width, h = after.Height;
    std::vector<std::uint8_t> changed(static_cast<std::size_t>(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = after.At(x, y);
            const int d = std::max({std::abs(before.R[i] - after.R[i]), std::abs(before.G[i] - after.G[i]),
                                    std::abs(before.B[i] - after.B[i])});
            changed[i] = d > kChanged;
        }
    std::vector<int> label;
    std::vector<Blot> patches = reader::FindBlots(changed, w, h, label, kJoin);
    const int near = std::max(cell.Right - cell.Left, cell.Bottom - cell.Top);
    std::erase_if(patches, [&](const Blot& b) {
        return b.box.right < cell.Left - near || b.box.left >= cell.Right + near || b.box.bottom < cell.Top - near ||
               b.box.top >= cell.Bottom + near;
    });
    const auto largest = std::max_element(patches.begin(), patches.end(),
                                          [](const Blot& a, const Blot& b) { return a.pixels < b.pixels; });
    if (largest == patches.end()) return std::nullopt;
    return largest->box;
}

// The commonest colour of a patch, as 0xRRGGBB: the picker's background.
std::uint32_t BackgroundColour(const Picture& p, const Box& patch) {
    std::vector<std::uint32_t> colours;
    colours.reserve(static_cast<std::size_t>(patch.Width() * patch.Height()));
    for (int y = patch.top; y <= patch.bottom; ++y)
        for (int x = patch.left; x <= patch.right; ++x) {
            const std::size_t i = p.At(x, y);
            colours.push_back(static_cast<std::uint32_t>(p.R[i]) << 16 | static_cast<std::uint32_t>(p.G[i]) << 8 | p.B[i]);
        }
    std::sort(colours.begin(), colours.end());
    std::uint32_t best = colours.front();
    std::size_t bestRun = 0;
    for (std::size_t i = 0, run = 0; i < colours.size(); ++i) {
        run = i > 0 && colours[i] == colours[i - 1] ? run + 1 : 1;
        if (run > bestRun) {
            bestRun = run;
            best = colours[i];
        }
    }
    return best;
}

// The digits' boxes in the patch: ink far from the background, in pieces of
// one size, clear of the patch's edge.
std::vector<Box> DigitBoxes(const Picture& p, const Box& patch) {
    const std::uint32_t background = BackgroundColour(p, patch);
    const int bgR = static_cast<int>(background >> 16), bgG = static_cast<int>(background >> 8 & 0xFF),
              bgB = static_cast<int>(background & 0xFF);
    const int w = patch.Width(), h = patch.Height();
    std::vector<std::uint8_t> ink(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = p.At(patch.left + x, patch.top + y);
            ink[static_cast<std::size_t>(y * w + x)] =
                std::max({std::abs(p.R[i] - bgR), std::abs(p.G[i] - bgG), std::abs(p.B[i] - bgB)}) >= kInk;
        }
    std::vector<int> label;
    std::vector<Box> boxes;
    for (const Blot& blot : reader::FindBlots(ink, w, h, label)) {
        const Box& b = blot.box;
        const bool atEdge = b.left == 0 || b.top == 0 || b.right == w - 1 || b.bottom == h - 1;
        if (atEdge || b.Height() < kSmallestDigit || b.Height() > h / 2 || b.Width() > b.Height() * 6 / 5) continue;
        boxes.push_back({patch.left + b.left, patch.top + b.top, patch.left + b.right, patch.top + b.bottom});
    }
    if (boxes.empty()) return boxes;
    std::vector<int> heights;
    for (const Box& b : boxes) heights.push_back(b.Height());
    std::nth_element(heights.begin(), heights.begin() + static_cast<long>(heights.size() / 2), heights.end());
    const double typical = heights[heights.size() / 2];
    std::erase_if(boxes, [typical](const Box& b) { return std::abs(b.Height() - typical) > kSizeSpread * typical; });
    return boxes;
}

int CentreX(const Box& b) { return (b.left + b.right + 1) / 2; }
int CentreY(const Box& b) { return (b.top + b.bottom + 1) / 2; }

}  // namespace

TPoint DigitPicker::Centre(int digit) const {
    const TRect& b = Buttons.at(static_cast<std::size_t>(digit - 1));
    return {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2};
}

bool DigitPicker::Holds(int digit, TPoint point) const {
    const TRect& b = Buttons.at(static_cast<std::size_t>(digit - 1));
    return point.X >= b.Left && point.X < b.Right && point.Y >= b.Top && point.Y < b.Bottom;
}

std::optional<DigitPicker> FindDigitPicker(const Bitmap& before, const Bitmap& after, TRect cell) {
    if (before.Empty() || before.Width != after.Width || before.Height != after.Height) return std::nullopt;
    const Picture was = reader::TakePicture(before, 0, 0, before.Width, before.Height);
    const Picture is = reader::TakePicture(after, 0, 0, after.Width, after.Height);
    const auto patch = ChangedPatch(was, is, cell);
    if (!patch) return std::nullopt;
    const std::vector<Box> digits = DigitBoxes(is, *patch);
    if (digits.size() != 9) return std::nullopt;

    // Each digit read as the board's reader reads a cell's, in a square
    // round it; the nine must be nine different digits.
    std::vector<reader::DigitCosts> costs;
    std::vector<reader::Shape> shapes;
    for (const Box& d : digits) {
        const int half = std::max(d.Width(), d.Height());
        reader::CellBox box;
        box.Left = std::max(0, CentreX(d) - half);
        box.Top = std::max(0, CentreY(d) - half);
        box.Right = std::min(is.Width, CentreX(d) + half);
        box.Bottom = std::min(is.Height, CentreY(d) + half);
        box.CentreX = CentreX(d);
        box.CentreY = CentreY(d);
        const reader::Glyph glyph = reader::TakeGlyph(is, box);
        if (!glyph.Present) return std::nullopt;
        shapes.push_back(reader::DescribeGlyph(glyph));
        costs.push_back(reader::CostsOf(shapes.back()));
    }
    std::vector<std::vector<bool>> mustDiffer(9, std::vector<bool>(9, true));
    reader::Likeness apart(9, std::vector<float>(9, 0.0F));
    for (std::size_t a = 0; a < 9; ++a) {
        mustDiffer[a][a] = false;
        for (std::size_t b = 0; b < 9; ++b) apart[a][b] = reader::ShapeDistance(shapes[a], shapes[b]);
    }
    const reader::Naming naming = reader::NameGroups(costs, mustDiffer, apart);
    if (std::count(naming.Doubtful.begin(), naming.Doubtful.end(), true) > 0) return std::nullopt;

    DigitPicker picker;
    for (std::size_t i = 0; i < 9; ++i) {
        // Halfway to the nearest other digit, each way.
        int nearest = std::max(is.Width, is.Height);
        for (std::size_t j = 0; j < 9; ++j)
            if (j != i)
                nearest = std::min(nearest, std::max(std::abs(CentreX(digits[i]) - CentreX(digits[j])),
                                                     std::abs(CentreY(digits[i]) - CentreY(digits[j]))));
        const int half = nearest / 2;
        picker.Buttons[static_cast<std::size_t>(naming.Digit[i] - 1)] = {
            CentreX(digits[i]) - half, CentreY(digits[i]) - half, CentreX(digits[i]) + half, CentreY(digits[i]) + half};
    }
    return picker;
}

}  // namespace devyatik

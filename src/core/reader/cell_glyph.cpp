#include "cell_glyph.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ink_blots.h"

namespace devyatik::reader {
namespace {

// Pixels kept clear of a line's edge: anti-aliased line edges and a grid
// found a pixel off must not count as ink.
constexpr int kInset = 2;
// The cell's contrast is taken this near its middle, where a digit's ink is.
constexpr int kMiddle = 8;
// A digit's ink spans the cell's middle (give or take this much for a short
// old-style figure or a face that sits a little high); pencil marks away
// from the middle stop 4 px and more short of it.
constexpr int kCentreSlack = 2;
// Below this contrast against the background a cell is empty: the faintest
// digits drawn (thin faces, grey ink) measured 60 and more.
constexpr int kMinContrast = 40;
// A pixel is ink from this share of the glyph's contrast on.
constexpr float kInkLevel = 0.4F;
// Ink blots this close to the digit belong to it (a broken stroke of a thin face).
constexpr int kPieceGap = 2;
// The tallest digits drawn (32 px) fill 0.7 of a cell's inside (45 px and more).
constexpr double kMostOfCell = 0.85;
// A tile's rim: pieces at most 3 px thick within 5 px of the inside's side
// (measured 1-2 px thick and 1-5 px in, on bevelled tiles of 40-94 px
// redrawn at 53, where a gap's middle may be a little off). Pencil marks
// are 9 px and more each way; digits (at most 32 px high) stay 6 px and
// more clear of the sides.
constexpr int kRimThickness = 3;
constexpr int kRimReach = 5;

int MedianChannel(const std::vector<std::uint8_t>& plane, const Picture& p, const CellBox& c) {
    std::array<int, 256> histogram{};
    for (int y = c.Top; y < c.Bottom; ++y)
        for (int x = c.Left; x < c.Right; ++x) ++histogram[plane[p.At(x, y)]];
    const int half = (c.Width() * c.Height() + 1) / 2;
    int seen = 0;
    for (int v = 0; v < 256; ++v) {
        seen += histogram[static_cast<std::size_t>(v)];
        if (seen >= half) return v;
    }
    return 255;
}

}  // namespace

CellBox CellInside(const Grid& grid, const Picture& picture, int x, int y) {
    const auto edge = [](const Lines& lines, int k, int side) {
        const auto i = static_cast<std::size_t>(k);
        return lines.At[i] + side * ((lines.Width[i] + 1) / 2 + kInset);
    };
    CellBox c;
    const int left = edge(grid.Columns, x, +1), right = edge(grid.Columns, x + 1, -1) + 1;
    const int top = edge(grid.Rows, y, +1), bottom = edge(grid.Rows, y + 1, -1) + 1;
    c.Left = std::clamp(left, 0, picture.Width);
    c.Right = std::clamp(right, 0, picture.Width);
    c.Top = std::clamp(top, 0, picture.Height);
    c.Bottom = std::clamp(bottom, 0, picture.Height);
    c.Cut = c.Left != left || c.Right != right || c.Top != top || c.Bottom != bottom;
    c.CentreX = (grid.Columns.At[static_cast<std::size_t>(x)] + grid.Columns.At[static_cast<std::size_t>(x + 1)]) / 2;
    c.CentreY = (grid.Rows.At[static_cast<std::size_t>(y)] + grid.Rows.At[static_cast<std::size_t>(y + 1)]) / 2;
    return c;
}

Glyph TakeGlyph(const Picture& p, const CellBox& c) {
    Glyph g;
    const int w = c.Width(), h = c.Height();
    if (w <= 2 * kMiddle || h <= 2 * kMiddle) return g;

    const int bgR = MedianChannel(p.R, p, c), bgG = MedianChannel(p.G, p, c), bgB = MedianChannel(p.B, p, c);
    std::vector<int> distance(static_cast<std::size_t>(w * h));
    int contrast = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t i = p.At(c.Left + x, c.Top + y);
            const int d = std::max({std::abs(p.R[i] - bgR), std::abs(p.G[i] - bgG), std::abs(p.B[i] - bgB)});
            distance[static_cast<std::size_t>(y * w + x)] = d;
            if (std::abs(c.Left + x - c.CentreX) <= kMiddle && std::abs(c.Top + y - c.CentreY) <= kMiddle)
                contrast = std::max(contrast, d);
        }
    if (contrast < kMinContrast) return g;

    std::vector<std::uint8_t> ink(distance.size());
    const float level = kInkLevel * static_cast<float>(contrast);
    for (std::size_t i = 0; i < ink.size(); ++i) ink[i] = static_cast<float>(distance[i]) >= level;
    std::vector<int> label;
    const std::vector<Blot> blots = FindBlots(ink, w, h, label);

    std::vector<bool> taken(blots.size(), false);
    Box box{w, h, -1, -1};
    const Box middle{c.CentreX - c.Left, c.CentreY - c.Top, c.CentreX - c.Left, c.CentreY - c.Top};
    // Ink against the inside's edge is what is left of a line, a tile's
    // rounded corner or a gap, and ink nearly as wide or high as the cell is
    // a frame round a selected cell: a digit stands clear of both.
    // A bevelled tile draws a rim just inside its edge, in pieces: thin
    // ink hugging a side, never a digit's stroke or a pencil mark.
    const auto remnant = [w, h](const Box& b) {
        const bool atEdge = b.left == 0 || b.top == 0 || b.right == w - 1 || b.bottom == h - 1;
        const int bw = b.right - b.left + 1, bh = b.bottom - b.top + 1;
        const bool rimAcross = bh <= kRimThickness && (b.top <= kRimReach || b.bottom >= h - 1 - kRimReach);
        const bool rimDown = bw <= kRimThickness && (b.left <= kRimReach || b.right >= w - 1 - kRimReach);
        return atEdge || rimAcross || rimDown || bw > kMostOfCell * w || bh > kMostOfCell * h;
    };
    for (std::size_t b = 0; b < blots.size(); ++b) taken[b] = remnant(blots[b].box);
    const std::vector<bool> edge = taken;
    for (std::size_t b = 0; b < blots.size(); ++b)
        if (!edge[b] && blots[b].box.Meets(middle, kCentreSlack)) {
            taken[b] = true;
            box.Take(blots[b].box);
        }
    if (box.right < 0) {
        g.Unread = std::any_of(blots.begin(), blots.end(), [&](const Blot& b) { return b.box.Meets(middle, kCentreSlack); });
        return g;
    }
    // Pieces of the digit that the ink threshold cut off: inside its extent,
    // or touching it (a serif face's flag on a 5).
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t b = 0; b < blots.size(); ++b) {
            const Box& o = blots[b].box;
            const bool inside = o.left >= box.left - kPieceGap && o.right <= box.right + kPieceGap &&
                                o.top >= box.top - kPieceGap && o.bottom <= box.bottom + kPieceGap;
            if (taken[b] || edge[b] || !(inside || o.Meets(box, kPieceGap))) continue;
            taken[b] = true;
            box.Take(o);
            grew = true;
        }
    }

    // The glyph keeps its anti-aliased fringe: one pixel round the box, minus
    // whatever belongs to other blots.
    const Box frame{std::max(0, box.left - 1), std::max(0, box.top - 1), std::min(w - 1, box.right + 1),
                    std::min(h - 1, box.bottom + 1)};
    g.Present = true;
    g.Left = c.Left + frame.left;
    g.Top = c.Top + frame.top;
    g.Width = frame.right - frame.left + 1;
    g.Height = frame.bottom - frame.top + 1;
    g.InkHeight = box.bottom - box.top + 1;
    g.OffCentre = std::max(std::abs(c.Left + (box.left + box.right) / 2 - c.CentreX),
                           std::abs(c.Top + (box.top + box.bottom) / 2 - c.CentreY));
    g.Contrast = contrast;
    for (std::size_t b = 0; b < blots.size(); ++b) g.Stray += !taken[b] && !edge[b];
    for (std::size_t b = 0; b < blots.size(); ++b)
        if (edge[b]) taken[b] = false;
    g.Ink.assign(static_cast<std::size_t>(g.Width * g.Height), 0.0F);
    for (int y = frame.top; y <= frame.bottom; ++y)
        for (int x = frame.left; x <= frame.right; ++x) {
            const auto i = static_cast<std::size_t>(y * w + x);
            if (label[i] != 0 && !taken[static_cast<std::size_t>(label[i] - 1)]) continue;
            const float coverage = std::min(1.0F, static_cast<float>(distance[i]) / static_cast<float>(contrast));
            g.Ink[static_cast<std::size_t>((y - frame.top) * g.Width + (x - frame.left))] = coverage;
        }
    return g;
}

}  // namespace devyatik::reader

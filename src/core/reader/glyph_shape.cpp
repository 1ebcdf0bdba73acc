#include "glyph_shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace devyatik::reader {
namespace {

// How much a difference in proportions weighs against a difference in
// drawing: a "1" is far narrower than any other digit in most faces.
constexpr float kAspectWeight = 0.25F;
// Glyphs of one digit in one capture differ at most by a pixel of width or
// height (a faint fringe pixel on one side of the ink threshold).
constexpr int kSizeSlack = 2;
// Beyond this, how unlike two glyphs are matters to no caller.
constexpr float kCloseEnough = 0.25F;
// Two glyphs of one drawing measured below 0.01 laid corner on corner.
constexpr float kSameAtOnce = 0.02F;

// Area-weighted resampling along one line of pixels: target pixel t averages
// the source pixels that [t, t + 1) covers once scaled and moved by `origin`.
void ScaleLine(const float* src, std::size_t srcStep, int srcLength, float* dst, std::size_t dstStep,
               int dstLength, float scale, float origin) {
    for (int t = 0; t < dstLength; ++t) {
        const float a = (static_cast<float>(t) - origin) / scale;
        const float b = (static_cast<float>(t + 1) - origin) / scale;
        float sum = 0;
        const int first = std::max(0, static_cast<int>(std::floor(a)));
        const int last = std::min(srcLength, static_cast<int>(std::ceil(b)));
        for (int s = first; s < last; ++s) {
            const float overlap = std::min(b, static_cast<float>(s + 1)) - std::max(a, static_cast<float>(s));
            if (overlap > 0) sum += overlap * src[static_cast<std::size_t>(s) * srcStep];
        }
        dst[static_cast<std::size_t>(t) * dstStep] = sum * scale;
    }
}

void Soften(std::vector<float>& v, int w, int h) {
    std::vector<float> tmp(v.size());
    const auto at = [w](int x, int y) { return static_cast<std::size_t>(y * w + x); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tmp[at(x, y)] = (2 * v[at(x, y)] + (x > 0 ? v[at(x - 1, y)] : 0) + (x + 1 < w ? v[at(x + 1, y)] : 0)) / 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v[at(x, y)] = (2 * tmp[at(x, y)] + (y > 0 ? tmp[at(x, y - 1)] : 0) + (y + 1 < h ? tmp[at(x, y + 1)] : 0)) / 4;
}

// b laid over a with b's pixel (x, y) on a's pixel (x + sx, y + sy). Ink
// outside the overlap counts whole, so only the overlap is walked.
float Unlikeness(const Glyph& a, const Glyph& b, float massA, float massB, int sx, int sy) {
    const int left = std::max(0, -sx), right = std::min(b.Width, a.Width - sx);
    const int top = std::max(0, -sy), bottom = std::min(b.Height, a.Height - sy);
    float apart = 0, overlapA = 0, overlapB = 0;
    for (int y = top; y < bottom; ++y) {
        const float* rowA = a.Ink.data() + static_cast<std::ptrdiff_t>((y + sy) * a.Width);
        const float* rowB = b.Ink.data() + static_cast<std::ptrdiff_t>(y * b.Width);
        for (int x = left; x < right; ++x) {
            const float va = rowA[x + sx], vb = rowB[x];
            apart += std::abs(va - vb);
            overlapA += va;
            overlapB += vb;
        }
    }
    return (apart + (massA - overlapA) + (massB - overlapB)) / (massA + massB);
}

}  // namespace

Shape DescribeGlyph(const Glyph& g) {
    Shape shape;
    if (!g.Present || g.Width <= 0 || g.Height <= 0) return shape;
    shape.Aspect = static_cast<float>(g.Width) / static_cast<float>(g.Height);
    const float scale = std::min(static_cast<float>(kShapeWidth) / static_cast<float>(g.Width),
                                 static_cast<float>(kShapeHeight) / static_cast<float>(g.Height));
    const float originX = (static_cast<float>(kShapeWidth) - scale * static_cast<float>(g.Width)) / 2;
    const float originY = (static_cast<float>(kShapeHeight) - scale * static_cast<float>(g.Height)) / 2;
    std::vector<float> wide(static_cast<std::size_t>(kShapeWidth * g.Height));
    for (int y = 0; y < g.Height; ++y)
        ScaleLine(&g.Ink[static_cast<std::size_t>(y * g.Width)], 1, g.Width, &wide[static_cast<std::size_t>(y * kShapeWidth)],
                  1, kShapeWidth, scale, originX);
    std::vector<float> scaled(static_cast<std::size_t>(kShapeSize));
    for (int x = 0; x < kShapeWidth; ++x)
        ScaleLine(&wide[static_cast<std::size_t>(x)], kShapeWidth, g.Height, &scaled[static_cast<std::size_t>(x)],
                  kShapeWidth, kShapeHeight, scale, originY);
    Soften(scaled, kShapeWidth, kShapeHeight);
    for (std::size_t i = 0; i < shape.Ink.size(); ++i)
        shape.Ink[i] = static_cast<std::uint8_t>(std::lround(std::clamp(scaled[i], 0.0F, 1.0F) * 255.0F));
    return shape;
}

float ShapeDistance(const Shape& a, const Shape& b) {
    // Correlation about each shape's mean ink: a bold digit's filled box is
    // not taken for likeness. Integer sums keep the loop simple to vectorise.
    std::int64_t sumA = 0, sumB = 0, aa = 0, bb = 0, ab = 0;
    for (std::size_t i = 0; i < a.Ink.size(); ++i) {
        const int va = a.Ink[i], vb = b.Ink[i];
        sumA += va;
        sumB += vb;
        aa += va * va;
        bb += vb * vb;
        ab += va * vb;
    }
    const double n = kShapeSize;
    const double varA = static_cast<double>(aa) - static_cast<double>(sumA) * static_cast<double>(sumA) / n;
    const double varB = static_cast<double>(bb) - static_cast<double>(sumB) * static_cast<double>(sumB) / n;
    const double cov = static_cast<double>(ab) - static_cast<double>(sumA) * static_cast<double>(sumB) / n;
    if (varA <= 0 || varB <= 0) return 2.0F + kAspectWeight;
    const double correlation = cov / std::sqrt(varA * varB);
    const float proportions = std::abs(std::log(a.Aspect / b.Aspect));
    return static_cast<float>(1.0 - correlation) + kAspectWeight * proportions;
}

float GlyphDistance(const Glyph& a, const Glyph& b) {
    if (std::abs(a.Width - b.Width) > kSizeSlack || std::abs(a.Height - b.Height) > kSizeSlack) return 1.0F;
    // However the two are laid over each other, the difference is at least
    // the difference of their ink: most unlike pairs end here.
    const float massA = a.InkMass(), massB = b.InkMass();
    if (massA + massB <= 0) return 1.0F;
    float best = std::abs(massA - massB) / (massA + massB);
    if (best > kCloseEnough) return best;
    // Laid corner on corner first: glyphs of one drawing match there, and
    // the other placements are only tried for the rest.
    best = Unlikeness(a, b, massA, massB, 0, 0);
    if (best <= kSameAtOnce) return best;
    for (int sy = -1; sy <= 1; ++sy)
        for (int sx = -1; sx <= 1; ++sx)
            if (sx != 0 || sy != 0) best = std::min(best, Unlikeness(a, b, massA, massB, sx, sy));
    return best;
}

}  // namespace devyatik::reader

#include "canonical_board.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace devyatik::reader {
namespace {

// The picture pixels one redrawn pixel is made of: two when enlarging, up to
// four when shrinking by up to 128/53; unused ones weigh nothing.
constexpr int kMostTaps = 4;
struct Taps {
    std::array<int, kMostTaps> Index{};
    std::array<float, kMostTaps> Weight{};
    int Count = 0;
    void Add(int index, float weight) {
        if (Count == kMostTaps) return;
        Index[static_cast<std::size_t>(Count)] = index;
        Weight[static_cast<std::size_t>(Count++)] = weight;
    }
};

// Where redrawn pixel u lies in the picture, and how many picture pixels one
// redrawn pixel covers there.
void SourceOf(const std::array<double, 10>& lines, int u, double& at, double& scale) {
    const double canonical = u - kCanonicalMargin;
    const int cell = std::clamp(static_cast<int>(std::floor(canonical / kCanonicalPitch)), 0, 8);
    const auto k = static_cast<std::size_t>(cell);
    scale = (lines[k + 1] - lines[k]) / kCanonicalPitch;
    at = lines[k] + (canonical - cell * kCanonicalPitch) * scale;
}

std::vector<Taps> AxisTaps(const std::array<double, 10>& lines, int length) {
    std::vector<Taps> taps(static_cast<std::size_t>(kCanonicalSize));
    const auto clampIndex = [length](int i) { return std::clamp(i, 0, length - 1); };
    for (int u = 0; u < kCanonicalSize; ++u) {
        double at = 0, scale = 1;
        SourceOf(lines, u, at, scale);
        Taps& t = taps[static_cast<std::size_t>(u)];
        if (scale <= 1.0) {
            // Enlarging: between the two nearest pixels.
            const int i = static_cast<int>(std::floor(at));
            const auto f = static_cast<float>(at - i);
            t.Add(clampIndex(i), 1.0F - f);
            if (f > 0) t.Add(clampIndex(i + 1), f);
            continue;
        }
        // Shrinking: the mean of what the redrawn pixel covers, so that a
        // thin line is kept, only fainter.
        const double from = at - scale / 2, to = at + scale / 2;
        for (int i = static_cast<int>(std::floor(from + 0.5)); i <= static_cast<int>(std::floor(to + 0.5)); ++i) {
            const double covered = std::min(to, i + 0.5) - std::max(from, i - 0.5);
            if (covered > 0) t.Add(clampIndex(i), static_cast<float>(covered / scale));
        }
    }
    return taps;
}

}  // namespace

Picture CanonicalBoard(const Bitmap& picture, const std::array<double, 10>& columns, const std::array<double, 10>& rows) {
    Picture out;
    if (picture.Empty() || picture.Pixels.size() < static_cast<std::size_t>(picture.Width) * picture.Height) return out;
    const std::vector<Taps> across = AxisTaps(columns, picture.Width);
    const std::vector<Taps> down = AxisTaps(rows, picture.Height);
    const int first = down.front().Index[0], last = down.back().Index[static_cast<std::size_t>(down.back().Count - 1)];

    // Across first, for every picture row the redrawn rows use.
    const int n = kCanonicalSize;
    const int rowsUsed = last - first + 1;
    std::vector<float> planes(static_cast<std::size_t>(rowsUsed) * n * 3);
    for (int y = first; y <= last; ++y) {
        const std::uint32_t* row = picture.Pixels.data() + static_cast<std::size_t>(y) * picture.Width;
        float* into = planes.data() + static_cast<std::size_t>(y - first) * n * 3;
        for (int u = 0; u < n; ++u) {
            float r = 0, g = 0, b = 0;
            const Taps& t = across[static_cast<std::size_t>(u)];
            for (int k = 0; k < t.Count; ++k) {
                const std::uint32_t p = row[t.Index[static_cast<std::size_t>(k)]];
                const float w = t.Weight[static_cast<std::size_t>(k)];
                r += w * static_cast<float>((p >> 16) & 0xFF);
                g += w * static_cast<float>((p >> 8) & 0xFF);
                b += w * static_cast<float>(p & 0xFF);
            }
            into[3 * u] = r;
            into[3 * u + 1] = g;
            into[3 * u + 2] = b;
        }
    }

    out.Width = out.Height = n;
    out.R.resize(static_cast<std::size_t>(n) * n);
    out.G.resize(out.R.size());
    out.B.resize(out.R.size());
    // The weights sum to one, so a level stays within 0-255 but for rounding.
    const auto level = [](float v) { return static_cast<std::uint8_t>(std::min(255.0F, v + 0.5F)); };
    for (int v = 0; v < n; ++v) {
        for (int u = 0; u < n; ++u) {
            float r = 0, g = 0, b = 0;
            const Taps& t = down[static_cast<std::size_t>(v)];
            for (int k = 0; k < t.Count; ++k) {
                const float* p =
                    planes.data() + (static_cast<std::size_t>(t.Index[static_cast<std::size_t>(k)] - first) * n + u) * 3;
                const float w = t.Weight[static_cast<std::size_t>(k)];
                r += w * p[0];
                g += w * p[1];
                b += w * p[2];
            }
            const std::size_t i = out.At(u, v);
            out.R[i] = level(r);
            out.G[i] = level(g);
            out.B[i] = level(b);
        }
    }
    return out;
}

}  // namespace devyatik::reader

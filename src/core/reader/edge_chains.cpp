#include "edge_chains.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace devyatik::reader {
namespace {

// Two pixels this far apart (largest channel difference) stand either side
// of an edge: the faintest grid line of the games measured 60 and more (a
// 1-px #999 line on white, a line drawn across two pixels at half strength).
constexpr int kEdgeContrast = 24;
// Edges are followed at every second pixel along them: a grid line crosses
// every one, and the work halves.
constexpr int kStep = 2;
// Half of a chain's stretch must be edge. A grid line breaks only where a
// crossing line or a tile's rounded corner interrupts it.
constexpr double kMinCoverage = 0.5;

int Apart(std::uint32_t a, std::uint32_t b) {
    const int dr = std::abs(static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF));
    const int dg = std::abs(static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF));
    const int db = std::abs(static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF));
    return std::max({dr, dg, db});
}

// Follows edge pixels along one line of pixels and joins runs of them into
// chains. Runs join across a gap no longer than the shorter run beside it
// (a crossing line, a tile's corners); text joins too, but its chains are
// short or do not line up ten times over.
class ChainBuilder {
public:
    void Add(int at, int pos, bool edge, int minLength, std::vector<EdgeChain>& out) {
        if (edge) {
            if (runFrom_ < 0) runFrom_ = pos;
            runTo_ = pos;
            return;
        }
        if (runFrom_ >= 0) EndRun(at, minLength, out);
    }

    void Finish(int at, int minLength, std::vector<EdgeChain>& out) {
        if (runFrom_ >= 0) EndRun(at, minLength, out);
        EndChain(at, minLength, out);
    }

private:
    void EndRun(int at, int minLength, std::vector<EdgeChain>& out) {
        const int length = runTo_ - runFrom_ + kStep;
        const int gap = runFrom_ - chainTo_ - kStep;
        if (chainFrom_ >= 0 && gap <= std::min(lastRun_, length) + kStep) {
            chainTo_ = runTo_;
            covered_ += length;
        } else {
            EndChain(at, minLength, out);
            chainFrom_ = runFrom_;
            chainTo_ = runTo_;
            covered_ = length;
        }
        lastRun_ = length;
        runFrom_ = -1;
    }

    void EndChain(int at, int minLength, std::vector<EdgeChain>& out) {
        if (chainFrom_ < 0) return;
        const int span = chainTo_ - chainFrom_ + kStep;
        if (span >= minLength && covered_ >= kMinCoverage * span) out.push_back({at, chainFrom_, chainTo_ + kStep - 1});
        chainFrom_ = -1;
    }

    int runFrom_ = -1, runTo_ = 0;
    int chainFrom_ = -1, chainTo_ = 0, covered_ = 0, lastRun_ = 0;
};

}  // namespace

EdgeChains FindEdgeChains(const Bitmap& picture, int minLength) {
    EdgeChains chains;
    const int w = picture.Width, h = picture.Height;
    if (w < 2 || h < 2 || picture.Pixels.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
        return chains;
    const auto row = [&](int y) { return picture.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w); };

    // Edges between rows y and y + 1, followed along the row.
    for (int y = 0; y + 1 < h; ++y) {
        const std::uint32_t* above = row(y);
        const std::uint32_t* below = row(y + 1);
        ChainBuilder builder;
        for (int x = 0; x < w; x += kStep)
            builder.Add(y, x, Apart(above[x], below[x]) >= kEdgeContrast, minLength, chains.Horizontal);
        builder.Finish(y, minLength, chains.Horizontal);
    }

    // Edges between columns x and x + 1, followed down every column at once.
    std::vector<ChainBuilder> columns(static_cast<std::size_t>(w - 1));
    std::vector<EdgeChain> found;
    for (int y = 0; y < h; y += kStep) {
        const std::uint32_t* pixels = row(y);
        for (int x = 0; x + 1 < w; ++x)
            columns[static_cast<std::size_t>(x)].Add(x, y, Apart(pixels[x], pixels[x + 1]) >= kEdgeContrast, minLength,
                                                     found);
    }
    for (int x = 0; x + 1 < w; ++x) columns[static_cast<std::size_t>(x)].Finish(x, minLength, found);
    std::stable_sort(found.begin(), found.end(), [](const EdgeChain& a, const EdgeChain& b) { return a.At < b.At; });
    chains.Vertical = std::move(found);
    return chains;
}

}  // namespace devyatik::reader

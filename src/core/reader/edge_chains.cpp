#include "edge_chains.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace devyatik::reader {
namespace {

// Two pixels this far apart (largest channel difference) stand either side
// of an edge. Grid lines on light cells measured 60 and more (a 1-px #999
// line on white, a line drawn across two pixels at half strength); the
// faintest are the 1-px dark gaps between dark tiles of a tiled board at
// 16-px cells, about 20.
constexpr int kEdgeContrast = 16;
// Edges are followed at every second pixel along them: a grid line crosses
// every one, and the work halves.
constexpr int kStep = 2;
// Half of a chain's stretch must be edge. A grid line breaks only where a
// crossing line or a tile's rounded corner interrupts it.
constexpr double kMinCoverage = 0.5;
// Two pieces of an edge are one where the gap between them is at most this
// part of the shorter piece.
constexpr int kPieceGapShare = 4;

// Whether each pixel of `a` and the one beside it in `b` differ by an
// edge's contrast in any channel. Byte by byte first, then pixel by pixel,
// each a plain loop the compiler does sixteen bytes at a time: this is most
// of the search's work. `scratch` holds four bytes a pixel.
void MarkEdges(const std::uint32_t* a, const std::uint32_t* b, int n, std::uint8_t* scratch, std::uint8_t* edge) {
    const auto* ab = reinterpret_cast<const std::uint8_t*>(a);
    const auto* bb = reinterpret_cast<const std::uint8_t*>(b);
    const int bytes = 4 * n;
    for (int i = 0; i < bytes; ++i) {
        const std::uint8_t x = ab[i], y = bb[i];
        const auto d = static_cast<std::uint8_t>(x > y ? x - y : y - x);
        scratch[i] = static_cast<std::uint8_t>(d >= kEdgeContrast);
    }
    // The channels' marks as one word a pixel, its alpha byte left out.
    constexpr std::uint32_t kColourBytes = 0x00FFFFFFu;
    for (int i = 0; i < n; ++i) {
        std::uint32_t marks;
        std::memcpy(&marks, scratch + 4 * i, sizeof marks);
        edge[i] = static_cast<std::uint8_t>((marks & kColourBytes) != 0);
    }
}

// Follows edge pixels along one line of pixels and joins runs of them into
// chains. Runs join across a gap no longer than the shorter run beside it
// (a crossing line, a tile's corners); text joins too, but its chains are
// short or do not line up ten times over.
class ChainBuilder {
public:
    bool Open() const { return runFrom_ >= 0; }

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

// Pieces of one edge broken by more than a run's length (where rounded
// frames of a board's blocks meet, the outer edge stops for a few pixels)
// are one edge again when the gap is small beside them. `chains` is sorted
// by At, and by From within an At.
void JoinPieces(std::vector<EdgeChain>& chains) {
    std::vector<EdgeChain> joined;
    joined.reserve(chains.size());
    for (const EdgeChain& c : chains) {
        if (!joined.empty()) {
            EdgeChain& last = joined.back();
            const int gap = c.From - last.To - 1;
            if (last.At == c.At && gap <= std::max(2 * kStep, std::min(last.Length(), c.Length()) / kPieceGapShare)) {
                last.To = std::max(last.To, c.To);
                continue;
            }
        }
        joined.push_back(c);
    }
    chains = std::move(joined);
}

}  // namespace

EdgeChains FindEdgeChains(const Bitmap& picture, int minLength) {
    EdgeChains chains;
    const int w = picture.Width, h = picture.Height;
    if (w < 2 || h < 2 || picture.Pixels.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
        return chains;
    const auto row = [&](int y) { return picture.Pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w); };

    // Marks are read eight at a time where nothing is under way: most of a
    // screen has no edge.
    const std::size_t padded = static_cast<std::size_t>(w) + 8;
    std::vector<std::uint8_t> edge(padded, 0), scratch(4 * static_cast<std::size_t>(w)), open(padded, 0);
    const auto quiet = [](const std::uint8_t* a, const std::uint8_t* b, int x) {
        std::uint64_t wa, wb;
        std::memcpy(&wa, a + x, sizeof wa);
        std::memcpy(&wb, b + x, sizeof wb);
        return (wa | wb) == 0;
    };

    // Edges between rows y and y + 1, followed along the row.
    for (int y = 0; y + 1 < h; ++y) {
        MarkEdges(row(y), row(y + 1), w, scratch.data(), edge.data());
        ChainBuilder builder;
        for (int x = 0; x < w; x += kStep) {
            if (!builder.Open() && x % 8 == 0 && quiet(edge.data(), open.data(), x)) {
                x += 8 - kStep;
                continue;
            }
            if (edge[static_cast<std::size_t>(x)] || builder.Open())
                builder.Add(y, x, edge[static_cast<std::size_t>(x)] != 0, minLength, chains.Horizontal);
        }
        builder.Finish(y, minLength, chains.Horizontal);
    }

    // Edges between columns x and x + 1, followed down every column at once.
    std::vector<ChainBuilder> columns(static_cast<std::size_t>(w - 1));
    std::vector<EdgeChain> found;
    for (int y = 0; y < h; y += kStep) {
        MarkEdges(row(y), row(y) + 1, w - 1, scratch.data(), edge.data());
        for (int x = 0; x + 1 < w; ++x) {
            if (x % 8 == 0 && quiet(edge.data(), open.data(), x)) {
                x += 7;
                continue;
            }
            const auto i = static_cast<std::size_t>(x);
            if (!edge[i] && !open[i]) continue;
            columns[i].Add(x, y, edge[i] != 0, minLength, found);
            open[i] = columns[i].Open();
        }
    }
    for (int x = 0; x + 1 < w; ++x) columns[static_cast<std::size_t>(x)].Finish(x, minLength, found);
    std::sort(found.begin(), found.end(),
              [](const EdgeChain& a, const EdgeChain& b) { return a.At != b.At ? a.At < b.At : a.From < b.From; });
    chains.Vertical = std::move(found);
    JoinPieces(chains.Horizontal);
    JoinPieces(chains.Vertical);
    return chains;
}

}  // namespace devyatik::reader

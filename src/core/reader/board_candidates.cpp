#include "board_candidates.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace devyatik::reader {
namespace {

// Ten edges one way: the first and the last, and the stretch along them
// that all of them share.
struct Ladder {
    int First = 0, Last = 0;
    int From = 0, To = 0;
    int Rungs = 0;
    double Span() const { return Last - First; }
};

// The outer edges must run along most of the board; an inner one, broken by
// a tinted or selected cell's edges, along most of it too.
constexpr double kOuterCoverage = 0.8;
constexpr double kInnerCoverage = 0.6;
// An inner edge may stand this share of a pitch off its even place: the two
// edges of a line or a gap straddle it, and games round each line's place.
constexpr double kRungSlack = 0.09;
// Of the ten edges each way, this many must be seen...
constexpr int kMinRungs = 9;
// ...and at most this many rows of cells may have an edge through their
// middle (a row of digits that happen to share a stroke's height).
constexpr int kMostBusyMiddles = 2;
// No screen holds more boards than this leaves room for; a picture that
// would give more is searched no further.
constexpr std::size_t kMostLadders = 512;
// Pairs of edges tried as a board's first and last, at most: a screen with a
// board measured a few thousand, a photograph's grain (an edge on every
// row) millions, which would take seconds for nothing.
constexpr long kMostTries = 200000;
// A board's two ladders agree on its size within this share...
constexpr double kSizeAgreement = 0.1;
// ...and one's ends lie within the other's stretch, allowing this share of a
// pitch for rounded tiles whose edges stop short of the corners.
constexpr double kEndSlack = 0.35;

int Overlap(int from, int to, const EdgeChain& c) { return std::min(to, c.To) - std::max(from, c.From) + 1; }

// Whether the edges near `at` cover most of from..to between them: a
// line's edge may be broken where a tinted row or column meets it, and go
// on a pixel further up or down.
bool HasRung(const std::vector<EdgeChain>& chains, double at, double slack, int from, int to, double span,
             std::vector<std::pair<int, int>>& pieces) {
    const auto first = std::lower_bound(chains.begin(), chains.end(), at - slack,
                                        [](const EdgeChain& c, double v) { return c.At < v; });
    pieces.clear();
    for (auto c = first; c != chains.end() && c->At <= at + slack; ++c)
        if (Overlap(from, to, *c) > 0) pieces.emplace_back(std::max(from, c->From), std::min(to, c->To));
    std::sort(pieces.begin(), pieces.end());
    int covered = 0, reached = from - 1;
    for (const auto& [a, b] : pieces) {
        if (b <= reached) continue;
        covered += b - std::max(a, reached + 1) + 1;
        reached = b;
    }
    return covered >= kInnerCoverage * span;
}

// How many of ten edges evenly spaced from `a` are seen (0 for too few),
// with quiet between them: through the middle of a row of cells no edge
// runs the board's width (the digits in it differ). A photograph's grain
// has edges everywhere and is no board.
int LadderRungs(const std::vector<EdgeChain>& chains, const EdgeChain& a, double span, int from, int to,
                std::vector<std::pair<int, int>>& scratch) {
    const double pitch = span / 9.0, slack = std::max(2.0, kRungSlack * pitch);
    int rungs = 2, missed = 0, busy = 0;
    for (int k = 0; k <= 8; ++k) {
        if (HasRung(chains, a.At + (k + 0.5) * pitch, slack, from, to, span, scratch) && ++busy > kMostBusyMiddles)
            return 0;
        if (k == 0) continue;
        if (HasRung(chains, a.At + k * pitch, slack, from, to, span, scratch))
            ++rungs;
        else if (++missed > 10 - kMinRungs)
            return 0;
    }
    return rungs;
}

std::vector<Ladder> FindLadders(const std::vector<EdgeChain>& chains, int minPitch, int maxPitch) {
    std::vector<Ladder> ladders;
    std::vector<std::pair<int, int>> scratch;
    long tries = 0;
    const double shortest = 9.0 * minPitch * 0.95, longest = 9.0 * maxPitch * 1.05;
    for (std::size_t i = 0; i < chains.size(); ++i) {
        const EdgeChain& a = chains[i];
        if (a.Length() < kOuterCoverage * shortest) continue;
        // The first edge runs along most of the board, which is as wide as it is high.
        const double reach = std::min(longest, a.Length() / kOuterCoverage);
        for (std::size_t j = i + 1; j < chains.size() && chains[j].At - a.At <= reach; ++j) {
            const EdgeChain& b = chains[j];
            const double span = b.At - a.At;
            if (span < shortest || b.Length() < kOuterCoverage * span) continue;
            const int from = std::max(a.From, b.From), to = std::min(a.To, b.To);
            if (to - from + 1 < kOuterCoverage * span) continue;
            if (++tries > kMostTries) return ladders;
            const int rungs = LadderRungs(chains, a, span, from, to, scratch);
            if (rungs < kMinRungs) continue;
            // The two edges of one line give the same ladder again, a pixel apart.
            const auto recent = ladders.rbegin() + std::min<std::ptrdiff_t>(8, std::ssize(ladders));
            const bool again = std::any_of(ladders.rbegin(), recent, [&](const Ladder& l) {
                return std::abs(l.First - a.At) <= 1 && std::abs(l.Last - b.At) <= 1;
            });
            if (!again) ladders.push_back({a.At, b.At, from, to, rungs});
            if (ladders.size() >= kMostLadders) return ladders;
        }
    }
    return ladders;
}

bool Fits(const Ladder& across, const Ladder& along) {
    // `along`'s ends must lie within the stretch `across` runs over.
    const double slack = kEndSlack * across.Span() / 9.0 + 3;
    return along.First >= across.From - slack && along.Last <= across.To + slack;
}

double Area(const RoughBoard& b) { return (b.Right - b.Left) * (b.Bottom - b.Top); }

double SharedShare(const RoughBoard& a, const RoughBoard& b) {
    const double w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
    const double h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
    if (w <= 0 || h <= 0) return 0;
    return w * h / std::min(Area(a), Area(b));
}

}  // namespace

std::vector<RoughBoard> FindRoughBoards(const EdgeChains& chains, int minPitch, int maxPitch) {
    const std::vector<Ladder> rows = FindLadders(chains.Horizontal, minPitch, maxPitch);
    const std::vector<Ladder> columns = FindLadders(chains.Vertical, minPitch, maxPitch);
    std::vector<RoughBoard> boards;
    for (const Ladder& r : rows)
        for (const Ladder& c : columns) {
            if (boards.size() >= kMostLadders) break;
            if (std::abs(r.Span() - c.Span()) > kSizeAgreement * std::max(r.Span(), c.Span())) continue;
            if (!Fits(r, c) || !Fits(c, r)) continue;
            // An edge lies between its pixel and the next.
            boards.push_back({c.First + 0.5, r.First + 0.5, c.Last + 0.5, r.Last + 0.5, r.Rungs + c.Rungs});
        }
    std::stable_sort(boards.begin(), boards.end(), [](const RoughBoard& a, const RoughBoard& b) {
        return a.Rungs != b.Rungs ? a.Rungs > b.Rungs : Area(a) > Area(b);
    });
    std::vector<RoughBoard> kept;
    for (const RoughBoard& b : boards)
        if (std::none_of(kept.begin(), kept.end(), [&](const RoughBoard& k) { return SharedShare(b, k) > 0.5; }))
            kept.push_back(b);
    return kept;
}

}  // namespace devyatik::reader

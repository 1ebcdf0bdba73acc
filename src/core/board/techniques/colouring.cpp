// Single-digit chains. A unit where a digit has only two places is a strong
// link: one of the two takes it. Two cells that share a unit are a weak
// link: at most one of them takes it.
//
// Simple colouring follows strong links alone. The cells they join take two
// colours, one of which holds the digit throughout: when two cells of one
// colour see each other, that colour is the false one (a wrap); a cell that
// sees both colours loses the digit (a trap).
//
// An X-chain alternates strong and weak links, starting and ending with a
// strong one, so that one of its two ends takes the digit: the cells that
// see both ends lose it.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "techniques.h"

namespace devyatik {
namespace {

using CellList = std::vector<std::uint8_t>;

// The strong links of one digit: for each cell, the cells it forms a
// conjugate pair with and the unit of that pair, rows before columns before
// blocks. Two cells can share two units (a row and a block); each counts
// once per unit.
struct StrongLinks {
    std::array<std::array<std::uint8_t, 3>, 81> other{};
    std::array<std::array<std::uint8_t, 3>, 81> unit{};
    std::array<std::uint8_t, 81> count{};
};

StrongLinks StrongLinksOf(const UnitPlaces& placesOf, int digit) {
    StrongLinks links;
    for (int u = 0; u < 27; ++u) {
        const unsigned places = placesOf[u][digit - 1];
        if (!TwoBits(places)) continue;
        const auto [a, b] = EndsOf(u, places);
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            const int k = links.count[from]++;
            links.other[from][k] = static_cast<std::uint8_t>(to);
            links.unit[from][k] = static_cast<std::uint8_t>(u);
        }
    }
    return links;
}

CellSet PeersOfAll(const CellList& cells) {
    CellSet seen;
    for (const int cell : cells) seen = seen | kPeerSets[cell];
    return seen;
}

// One cluster of conjugate pairs, coloured 0 and 1 by breadth-first search
// from its first cell in index order.
struct Cluster {
    std::array<CellList, 2> colour;
    std::vector<std::uint8_t> units;  // the conjugate pairs' units, in the order the search met them
};

Cluster ClusterFrom(int start, const StrongLinks& links, std::array<std::int8_t, 81>& colourOf) {
    Cluster cluster;
    std::vector<std::uint8_t> queue{static_cast<std::uint8_t>(start)};
    std::array<bool, 27> unitSeen{};
    colourOf[start] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int cell = queue[head];
        cluster.colour[colourOf[cell]].push_back(static_cast<std::uint8_t>(cell));
        for (int k = 0; k < links.count[cell]; ++k) {
            if (!unitSeen[links.unit[cell][k]]) {
                unitSeen[links.unit[cell][k]] = true;
                cluster.units.push_back(links.unit[cell][k]);
            }
            const int next = links.other[cell][k];
            if (colourOf[next] >= 0) continue;
            colourOf[next] = static_cast<std::int8_t>(1 - colourOf[cell]);
            queue.push_back(static_cast<std::uint8_t>(next));
        }
    }
    return cluster;
}

bool SomeTwoSeeEachOther(const CellList& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i)
        for (std::size_t j = i + 1; j < cells.size(); ++j)
            if (SeesEachOther(cells[i], cells[j])) return true;
    return false;
}

// A wrap or a trap in one cluster. The step names the cells of the colour it
// is about first (for a wrap the false one), then the other colour's.
bool ColouringStep(const CandidateGrid& grid, int digit, const Cluster& cluster, TechniqueStep& step) {
    TechniqueStep found;
    int first = 0;
    for (int c = 0; c < 2 && found.removed.empty(); ++c) {
        if (!SomeTwoSeeEachOther(cluster.colour[c])) continue;
        for (const int cell : cluster.colour[c])
            found.removed.push_back({static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(digit)});
        first = c;
    }
    if (found.removed.empty()) {
        // Without a wrap no cell of the cluster sees one of its own colour,
        // so the cells that see both colours all lie outside it.
        RemoveFrom(grid, PeersOfAll(cluster.colour[0]) & PeersOfAll(cluster.colour[1]), digit, found);
    }
    if (found.removed.empty()) return false;
    step.cells = cluster.colour[first];
    step.cells.insert(step.cells.end(), cluster.colour[1 - first].begin(), cluster.colour[1 - first].end());
    step.digits = DigitBit(digit);
    step.units = cluster.units;
    step.removed = std::move(found.removed);
    return true;
}

// The shortest X-chain found from one start cell: breadth-first over
// (cell, whether the chain makes it true), so the first end reached with an
// elimination is one of the shortest. A chain may pass a cell twice; every
// link still holds, so its conclusion does too.
struct ChainFound {
    int length = 0;  // links
    CellList cells;
    std::vector<Elimination> removed;
};

// Two strong links at least: one alone is a conjugate pair, whose
// eliminations are the locked candidates'.
constexpr int kShortestXChain = 3;

bool ShortestChainFrom(const CandidateGrid& grid, int digit, int start, const StrongLinks& links,
                       const CellSet& withDigit, int longest, ChainFound& result) {
    // State 2*cell + 1: the chain makes the cell true (reached over a strong
    // link); 2*cell: false (over a weak one).
    std::array<std::int16_t, 162> parent;
    std::array<std::int16_t, 162> depth;
    parent.fill(-1);
    depth.fill(-1);
    std::vector<std::int16_t> queue{static_cast<std::int16_t>(2 * start)};
    depth[2 * start] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int state = queue[head];
        const int cell = state / 2;
        const auto visit = [&](int next) {
            if (depth[next] >= 0) return;
            depth[next] = static_cast<std::int16_t>(depth[state] + 1);
            parent[next] = static_cast<std::int16_t>(state);
            queue.push_back(static_cast<std::int16_t>(next));
        };
        if (state % 2 == 0) {
            if (depth[state] < longest)
                for (int k = 0; k < links.count[cell]; ++k) visit(2 * links.other[cell][k] + 1);
            continue;
        }
        if (depth[state] >= kShortestXChain) {
            const CellSet targets = withDigit & kPeerSets[start] & kPeerSets[cell];
            if (!targets.Empty()) {
                result.length = depth[state];
                result.cells.clear();
                for (int s = state; s >= 0; s = parent[s]) result.cells.insert(result.cells.begin(), static_cast<std::uint8_t>(s / 2));
                TechniqueStep collect;
                RemoveFrom(grid, targets, digit, collect);
                result.removed = std::move(collect.removed);
                return true;
            }
        }
        if (depth[state] < longest) (withDigit & kPeerSets[cell]).ForEach([&](int peer) { visit(2 * peer); });
    }
    return false;
}

}  // namespace

bool FindSimpleColouring(const CandidateGrid& grid, TechniqueStep& step) {
    const UnitPlaces places = grid.PlacesOfAll();
    for (int digit = 1; digit <= 9; ++digit) {
        const StrongLinks links = StrongLinksOf(places, digit);
        std::array<std::int8_t, 81> colourOf;
        colourOf.fill(-1);
        for (int cell = 0; cell < 81; ++cell) {
            if (links.count[cell] == 0 || colourOf[cell] >= 0) continue;
            const Cluster cluster = ClusterFrom(cell, links, colourOf);
            if (ColouringStep(grid, digit, cluster, step)) return true;
        }
    }
    return false;
}

bool FindXChain(const CandidateGrid& grid, TechniqueStep& step) {
    // Shortest over every digit and start; among equals the first digit,
    // then the first start cell.
    ChainFound best;
    int bestDigit = 0;
    constexpr int kNoChain = 1 << 20;
    best.length = kNoChain;
    const UnitPlaces places = grid.PlacesOfAll();
    for (int digit = 1; digit <= 9; ++digit) {
        const StrongLinks links = StrongLinksOf(places, digit);
        const CellSet withDigit = grid.CellsWith(digit);
        for (int start = 0; start < 81; ++start) {
            if (links.count[start] == 0) continue;
            ChainFound found;
            if (!ShortestChainFrom(grid, digit, start, links, withDigit, best.length - 1, found)) continue;
            best = std::move(found);
            bestDigit = digit;
        }
    }
    if (best.length == kNoChain) return false;
    step.cells = std::move(best.cells);
    step.digits = DigitBit(bestDigit);
    step.units.clear();
    step.removed = std::move(best.removed);
    return true;
}

}  // namespace devyatik

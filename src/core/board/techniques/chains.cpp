// Chains over several digits.
//
// An XY-chain runs through cells of two candidates each, every cell seeing
// the next and sharing a digit with it: if the first cell is not its outer
// digit, each cell in turn is pushed to the digit it shares with the next,
// and the last cell ends on its own outer digit. When both outer digits are
// the same, one of the two ends holds it, and the cells that see both ends
// lose it.
//
// An alternating inference chain does the same over single candidates (a
// digit in a cell). A strong link joins two candidates of which one must be
// true: the two of a bivalue cell, or the two places of a digit in a unit.
// A weak link joins two of which at most one can be: two digits of one
// cell, or one digit in two cells that see each other. A chain that starts
// and ends with a strong link makes one of its ends true.
#include <array>
#include <cstdint>
#include <vector>

#include "techniques.h"

namespace devyatik {
namespace {

// A candidate as one number: cell * 9 + digit - 1.
constexpr int NodeOf(int cell, int digit) { return cell * 9 + digit - 1; }
constexpr int CellOfNode(int node) { return node / 9; }
constexpr int DigitOfNode(int node) { return node % 9 + 1; }

// Breadth-first search state: 2 * node + 1 when the chain makes the
// candidate true, 2 * node when it makes it false.
constexpr int kStates = 2 * 81 * 9;
constexpr int kNoChain = 1 << 20;

struct ChainFound {
    int length = kNoChain;  // links, or cells for an XY-chain
    std::vector<int> nodes;
    std::vector<Elimination> removed;
};

void AddElimination(const CandidateGrid& grid, int cell, int digit, std::vector<Elimination>& removed) {
    if (grid.Has(cell, digit)) removed.push_back({static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(digit)});
}

void AddEliminations(const CandidateGrid& grid, CellSet cells, int digit, std::vector<Elimination>& removed) {
    cells.ForEach([&](int cell) { AddElimination(grid, cell, digit, removed); });
}

// What follows from "one of the candidates `from` and `to` is true".
std::vector<Elimination> EitherEnd(const CandidateGrid& grid, int from, int to) {
    std::vector<Elimination> removed;
    const int c0 = CellOfNode(from), d0 = DigitOfNode(from);
    const int c1 = CellOfNode(to), d1 = DigitOfNode(to);
    if (c0 == c1) {
        // Both ends in one cell: it holds one of the two digits (one, when
        // the chain came back to where it started: then the digit is true).
        for (unsigned m = grid.Candidates(c0) & ~(DigitBit(d0) | DigitBit(d1)) & kAllDigitsMask; m != 0; m &= m - 1)
            AddElimination(grid, c0, FirstDigit(m), removed);
        if (d0 == d1) AddEliminations(grid, kPeerSets[c0], d0, removed);
    } else if (d0 == d1) {
        AddEliminations(grid, kPeerSets[c0] & kPeerSets[c1], d0, removed);
    } else if (SeesEachOther(c0, c1)) {
        // If c0 took d1, it would not be d0, so c1 would be d1 as well.
        AddElimination(grid, c0, d1, removed);
        AddElimination(grid, c1, d0, removed);
    }
    return removed;
}

std::vector<std::uint8_t> CellsAlong(const std::vector<int>& nodes) {
    std::vector<std::uint8_t> cells;
    for (const int node : nodes)
        if (cells.empty() || cells.back() != CellOfNode(node)) cells.push_back(static_cast<std::uint8_t>(CellOfNode(node)));
    return cells;
}

DigitMask DigitsAlong(const std::vector<int>& nodes) {
    DigitMask digits = 0;
    for (const int node : nodes) digits |= DigitBit(DigitOfNode(node));
    return digits;
}

void TakeChain(ChainFound& best, TechniqueStep& step) {
    step.cells = CellsAlong(best.nodes);
    step.digits = DigitsAlong(best.nodes);
    step.units.clear();
    step.removed = std::move(best.removed);
}

// Walks parent links back from `state` to the start.
template <typename Parents>
std::vector<int> NodesTo(int state, const Parents& parent) {
    std::vector<int> nodes;
    for (int s = state; s >= 0; s = parent[s]) nodes.insert(nodes.begin(), s / 2);
    return nodes;
}

// XY-chains: state (cell, digit) = NodeOf, meaning the chain makes the cell
// take the digit. Three cells at least: two are a naked pair.
constexpr int kShortestXYChain = 3;

bool IsBivalue(const CandidateGrid& grid, int cell) {
    return grid.Value(cell) == 0 && TwoBits(grid.Candidates(cell));
}

int OtherDigit(const CandidateGrid& grid, int cell, int digit) {
    return FirstDigit(grid.Candidates(cell) & ~DigitBit(digit));
}

bool ShortestXYChainFrom(const CandidateGrid& grid, int start, int outer, int longest, ChainFound& result) {
    std::array<std::int16_t, 729> parent;
    std::array<std::int16_t, 729> cellsSoFar;
    parent.fill(-1);
    cellsSoFar.fill(-1);
    const int first = NodeOf(start, OtherDigit(grid, start, outer));
    std::vector<std::int16_t> queue{static_cast<std::int16_t>(first)};
    cellsSoFar[first] = 1;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int node = queue[head];
        const int cell = CellOfNode(node), digit = DigitOfNode(node);
        if (cellsSoFar[node] >= kShortestXYChain && digit == outer) {
            std::vector<Elimination> removed;
            AddEliminations(grid, kPeerSets[start] & kPeerSets[cell], outer, removed);
            if (!removed.empty()) {
                result.length = cellsSoFar[node];
                result.nodes.clear();
                for (int n = node; n >= 0; n = parent[n]) result.nodes.insert(result.nodes.begin(), n);
                result.removed = std::move(removed);
                return true;
            }
        }
        if (cellsSoFar[node] >= longest) continue;
        for (const std::uint8_t peer : kPeerTable[cell]) {
            if (!IsBivalue(grid, peer) || !grid.Has(peer, digit)) continue;
            const int next = NodeOf(peer, OtherDigit(grid, peer, digit));
            if (cellsSoFar[next] >= 0) continue;
            cellsSoFar[next] = static_cast<std::int16_t>(cellsSoFar[node] + 1);
            parent[next] = static_cast<std::int16_t>(node);
            queue.push_back(static_cast<std::int16_t>(next));
        }
    }
    return false;
}

// The strong links of every candidate: the other digit of a bivalue cell,
// the other place of a digit with two places in a unit.
struct StrongLinks {
    std::array<std::array<std::int16_t, 4>, 729> other{};
    std::array<std::uint8_t, 729> count{};
};

StrongLinks StrongLinksOf(const CandidateGrid& grid) {
    StrongLinks links;
    const auto link = [&](int a, int b) {
        for (int k = 0; k < links.count[a]; ++k)
            if (links.other[a][k] == b) return;
        links.other[a][links.count[a]++] = static_cast<std::int16_t>(b);
    };
    for (int cell = 0; cell < 81; ++cell) {
        if (!IsBivalue(grid, cell)) continue;
        const DigitMask c = grid.Candidates(cell);
        const int low = FirstDigit(c), high = FirstDigit(c & (c - 1));
        link(NodeOf(cell, low), NodeOf(cell, high));
        link(NodeOf(cell, high), NodeOf(cell, low));
    }
    const UnitPlaces placesOf = grid.PlacesOfAll();
    for (int u = 0; u < 27; ++u) {
        for (int digit = 1; digit <= 9; ++digit) {
            const unsigned places = placesOf[u][digit - 1];
            if (!TwoBits(places)) continue;
            const auto [a, b] = EndsOf(u, places);
            link(NodeOf(a, digit), NodeOf(b, digit));
            link(NodeOf(b, digit), NodeOf(a, digit));
        }
    }
    return links;
}

// Two strong links at least: one alone removes only what locked candidates
// or a naked single would.
constexpr int kShortestChain = 3;

bool ShortestChainFrom(const CandidateGrid& grid, const StrongLinks& links, int start, int longest, ChainFound& result) {
    std::array<std::int16_t, kStates> parent;
    std::array<std::int16_t, kStates> depth;
    parent.fill(-1);
    depth.fill(-1);
    std::vector<std::int16_t> queue{static_cast<std::int16_t>(2 * start)};
    depth[2 * start] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int state = queue[head];
        const int node = state / 2;
        const bool expand = depth[state] < longest;
        const auto visit = [&](int next) {
            if (depth[next] >= 0) return;
            depth[next] = static_cast<std::int16_t>(depth[state] + 1);
            parent[next] = static_cast<std::int16_t>(state);
            queue.push_back(static_cast<std::int16_t>(next));
        };
        if (state % 2 == 0) {
            if (expand)
                for (int k = 0; k < links.count[node]; ++k) visit(2 * links.other[node][k] + 1);
            continue;
        }
        if (depth[state] >= kShortestChain) {
            std::vector<Elimination> removed = EitherEnd(grid, start, node);
            if (!removed.empty()) {
                result.length = depth[state];
                result.nodes = NodesTo(state, parent);
                result.removed = std::move(removed);
                return true;
            }
        }
        if (!expand) continue;
        const int cell = CellOfNode(node), digit = DigitOfNode(node);
        for (unsigned m = grid.Candidates(cell) & ~DigitBit(digit) & kAllDigitsMask; m != 0; m &= m - 1)
            visit(2 * NodeOf(cell, FirstDigit(m)));
        for (const std::uint8_t peer : kPeerTable[cell])
            if (grid.Has(peer, digit)) visit(2 * NodeOf(peer, digit));
    }
    return false;
}

}  // namespace

bool FindXYChain(const CandidateGrid& grid, TechniqueStep& step) {
    // The shortest over every start cell and outer digit; among equals the
    // first cell, then the lower digit.
    ChainFound best;
    for (int start = 0; start < 81; ++start) {
        if (!IsBivalue(grid, start)) continue;
        for (unsigned m = grid.Candidates(start); m != 0; m &= m - 1) {
            ChainFound found;
            if (ShortestXYChainFrom(grid, start, FirstDigit(m), best.length - 1, found)) best = std::move(found);
        }
    }
    if (best.length == kNoChain) return false;
    TakeChain(best, step);
    // The nodes name the digit each cell is pushed to; the pattern is about
    // both digits of every cell.
    step.digits = 0;
    for (const int cell : step.cells) step.digits |= grid.Candidates(cell);
    return true;
}

bool FindAlternatingChain(const CandidateGrid& grid, TechniqueStep& step) {
    const StrongLinks links = StrongLinksOf(grid);
    ChainFound best;
    for (int node = 0; node < 729; ++node) {
        if (links.count[node] == 0) continue;
        ChainFound found;
        if (ShortestChainFrom(grid, links, node, best.length - 1, found)) best = std::move(found);
    }
    if (best.length == kNoChain) return false;
    TakeChain(best, step);
    return true;
}

}  // namespace devyatik

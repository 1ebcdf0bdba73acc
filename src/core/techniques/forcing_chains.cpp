// Forcing chains: the last rung, which reasons from assumptions.
//
// Take a candidate as true and follow what the singles then force: every
// cell left with one digit takes it (naked single), every digit left with
// one place in a unit goes there (hidden single). When that runs into a
// contradiction (a cell with no digit left, a digit with no place left in a
// unit, a cell forced to two digits, or a digit forced into two cells that
// see each other), the candidate is false.
// Of all the candidates that break, the one that breaks after the fewest
// placements is taken, as the shortest to follow.
//
// Only the grid's own pencil marks are used, so nothing is concluded that
// the marks do not imply.
#include <array>
#include <cstdint>
#include <vector>

#include "techniques.h"

namespace devyatik {
namespace {

// The state the propagation works on: values, candidates, and for every
// unit and digit the positions still open for it (kept up to date, so a
// hidden single is seen the moment it appears).
struct Board {
    std::array<std::uint8_t, 81> value{};
    std::array<DigitMask, 81> candidates{};
    std::array<std::array<std::uint16_t, 9>, 27> places{};
    std::array<DigitMask, 27> placed{};
};

Board BoardOf(const CandidateGrid& grid) {
    Board board;
    for (int cell = 0; cell < 81; ++cell) {
        board.value[cell] = grid.Value(cell);
        board.candidates[cell] = grid.Value(cell) != 0 ? DigitMask{0} : grid.Candidates(cell);
    }
    for (int u = 0; u < 27; ++u) {
        for (int i = 0; i < 9; ++i) {
            const int cell = kUnitCells[u][i];
            if (board.value[cell] != 0) board.placed[u] |= DigitBit(board.value[cell]);
            for (unsigned m = board.candidates[cell]; m != 0; m &= m - 1)
                board.places[u][std::countr_zero(m)] |= static_cast<std::uint16_t>(1u << i);
        }
    }
    return board;
}

// Whether a mask has exactly one bit; std::popcount is a library call on
// the baseline x86-64 target, and this test runs for every removal.
constexpr bool OneBit(unsigned mask) { return mask != 0 && (mask & (mask - 1)) == 0; }

enum class Reason : std::uint8_t { Assumed, NakedSingle, HiddenSingle };

struct Placement {
    std::uint8_t cell;
    std::uint8_t digit;
    Reason reason;
    std::uint8_t unit;  // for a hidden single
};

enum class Failure : std::uint8_t { None, EmptyCell, NoPlace, Clash };

struct Contradiction {
    Failure kind = Failure::None;
    int cell = -1;                   // EmptyCell
    int unit = -1, digit = 0;        // NoPlace
    int first = -1, second = -1;     // Clash: the placements that collide
};

// Singles propagated from assumptions, breadth first: placements are made
// in the order they were forced, so a contradiction is met after as few
// placements as the singles allow. Remembers which placement removed each
// candidate, to tell which placements a contradiction rests on.
class Propagation {
public:
    explicit Propagation(const Board& base) : base_(base) { placements_.reserve(81); }

    // Places `digit` in `cell` and follows the singles. True when a
    // contradiction turns up within `budget` placements. With `explain`,
    // notes what Reasons() needs.
    bool Assume(int cell, int digit, int budget, bool explain = false) {
        board_ = base_;
        placements_.clear();
        explain_ = explain;
        if (explain) removedBy_.fill(-1);
        pending_.fill(-1);
        contradiction_ = {};
        applied_ = 0;
        cutShort_ = false;
        Force(cell, digit, Reason::Assumed, 0);
        for (std::size_t next = 0; next < placements_.size() && contradiction_.kind == Failure::None; ++next) {
            if (static_cast<int>(next) >= budget) {
                cutShort_ = true;
                return false;
            }
            Apply(static_cast<int>(next));
            applied_ = static_cast<int>(next) + 1;
        }
        return contradiction_.kind != Failure::None;
    }

    int Applied() const { return applied_; }
    // Whether the last assumption ran out of budget with singles still to follow.
    bool CutShort() const { return cutShort_; }
    const Contradiction& contradiction() const { return contradiction_; }
    const Placement& placement(int i) const { return placements_[i]; }

    // The placements the contradiction of the last explained assumption
    // rests on, in the order they were made.
    std::vector<int> Reasons() const {
        std::vector<bool> needed(placements_.size(), false);
        std::vector<int> stack;
        const auto need = [&](int i) {
            if (i >= 0 && !needed[i]) {
                needed[i] = true;
                stack.push_back(i);
            }
        };
        const auto needRemovals = [&](int cell, DigitMask digits) {
            for (unsigned m = digits; m != 0; m &= m - 1) need(removedBy_[cell * 9 + std::countr_zero(m)]);
        };
        const auto needUnitRemovals = [&](int unit, int digit, int except) {
            for (const int cell : kUnitCells[unit])
                if (cell != except && (base_.candidates[cell] & DigitBit(digit)) != 0) needRemovals(cell, DigitBit(digit));
        };
        switch (contradiction_.kind) {
            case Failure::EmptyCell: needRemovals(contradiction_.cell, base_.candidates[contradiction_.cell]); break;
            case Failure::NoPlace: needUnitRemovals(contradiction_.unit, contradiction_.digit, -1); break;
            case Failure::Clash: need(contradiction_.first); need(contradiction_.second); break;
            case Failure::None: break;
        }
        while (!stack.empty()) {
            const Placement p = placements_[stack.back()];
            stack.pop_back();
            if (p.reason == Reason::NakedSingle)
                needRemovals(p.cell, base_.candidates[p.cell] & ~DigitBit(p.digit));
            else if (p.reason == Reason::HiddenSingle)
                needUnitRemovals(p.unit, p.digit, p.cell);
        }
        std::vector<int> reasons;
        for (std::size_t i = 0; i < needed.size(); ++i)
            if (needed[i]) reasons.push_back(static_cast<int>(i));
        return reasons;
    }

private:
    void Fail(Contradiction c) {
        if (contradiction_.kind == Failure::None) contradiction_ = c;
    }

    void Force(int cell, int digit, Reason reason, int unit) {
        const int earlier = pending_[cell];
        if (earlier >= 0 && placements_[earlier].digit == digit) return;
        placements_.push_back({static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(digit), reason,
                               static_cast<std::uint8_t>(unit)});
        const int index = static_cast<int>(placements_.size()) - 1;
        if (earlier >= 0) {
            Fail({Failure::Clash, -1, -1, 0, earlier, index});
            return;
        }
        pending_[cell] = static_cast<std::int16_t>(index);
    }

    // Takes `digit` out of `cell` because of placement `by`. `placing` when
    // the cell itself is being filled, so its emptiness means nothing.
    void Remove(int cell, int digit, int by, bool placing) {
        const DigitMask bit = DigitBit(digit);
        if ((board_.candidates[cell] & bit) == 0) return;
        board_.candidates[cell] &= static_cast<DigitMask>(~bit);
        if (explain_) removedBy_[cell * 9 + digit - 1] = static_cast<std::int16_t>(by);
        if (!placing) {
            const int waiting = pending_[cell];
            if (waiting >= 0 && placements_[waiting].digit == digit) {
                Fail({Failure::Clash, -1, -1, 0, waiting, by});
                return;
            }
            const DigitMask left = board_.candidates[cell];
            if (left == 0) {
                Fail({Failure::EmptyCell, cell, -1, 0, -1, -1});
                return;
            }
            if (OneBit(left)) Force(cell, FirstDigit(left), Reason::NakedSingle, 0);
        }
        for (int k = 0; k < 3; ++k) {
            const int unit = kCellUnits[cell].unit[k];
            if ((board_.placed[unit] & bit) != 0) continue;
            auto& places = board_.places[unit][digit - 1];
            places &= static_cast<std::uint16_t>(~(1u << kCellUnits[cell].position[k]));
            if (places == 0) {
                Fail({Failure::NoPlace, -1, unit, digit, -1, -1});
                return;
            }
            if (OneBit(places)) Force(kUnitCells[unit][std::countr_zero(places)], digit, Reason::HiddenSingle, unit);
        }
    }

    void Apply(int index) {
        const Placement p = placements_[index];
        const DigitMask bit = DigitBit(p.digit);
        if (board_.value[p.cell] != 0 || (board_.candidates[p.cell] & bit) == 0) {
            // Caught when the digit was removed; kept so that no path places
            // over a gone candidate.
            Fail({Failure::Clash, -1, -1, 0, index, explain_ ? removedBy_[p.cell * 9 + p.digit - 1] : -1});
            return;
        }
        board_.value[p.cell] = p.digit;
        for (const std::uint8_t unit : kCellUnits[p.cell].unit) {
            board_.placed[unit] |= bit;
            board_.places[unit][p.digit - 1] = 0;
        }
        for (unsigned m = board_.candidates[p.cell] & ~bit; m != 0; m &= m - 1) {
            Remove(p.cell, FirstDigit(m), index, true);
            if (contradiction_.kind != Failure::None) return;
        }
        board_.candidates[p.cell] = 0;
        for (const std::uint8_t peer : kPeerTable[p.cell]) {
            Remove(peer, p.digit, index, false);
            if (contradiction_.kind != Failure::None) return;
        }
    }

    const Board& base_;
    Board board_;
    std::vector<Placement> placements_;
    std::array<std::int16_t, 729> removedBy_{};
    std::array<std::int16_t, 81> pending_{};  // the placement forced into each cell
    Contradiction contradiction_;
    int applied_ = 0;
    bool cutShort_ = false;
    bool explain_ = false;
};

constexpr int kUnbounded = 1 << 20;

// The candidate whose assumption breaks after the fewest placements; among
// equals the first cell, then the lowest digit. Most contradictions come
// within a handful of placements, so every candidate is first followed for
// a few placements only, and further only when none breaks that soon.
bool FindContradiction(const Board& base, TechniqueStep& step) {
    Propagation propagation(base);
    int bestCell = -1, bestDigit = 0;
    for (int budget = 4; bestCell < 0; budget *= 2) {
        int bestLength = budget + 1;
        bool cutShort = false;
        for (int cell = 0; cell < 81; ++cell) {
            for (unsigned m = base.candidates[cell]; m != 0; m &= m - 1) {
                if (!propagation.Assume(cell, FirstDigit(m), bestLength - 1)) {
                    cutShort = cutShort || propagation.CutShort();
                    continue;
                }
                bestCell = cell;
                bestDigit = FirstDigit(m);
                bestLength = propagation.Applied();
            }
        }
        if (!cutShort) break;
    }
    if (bestCell < 0) return false;
    propagation.Assume(bestCell, bestDigit, kUnbounded, true);
    std::vector<std::uint8_t> cells{static_cast<std::uint8_t>(bestCell)};
    for (const int i : propagation.Reasons())
        if (i > 0) cells.push_back(propagation.placement(i).cell);
    const Contradiction& c = propagation.contradiction();
    std::vector<std::uint8_t> units;
    if (c.kind == Failure::EmptyCell) cells.push_back(static_cast<std::uint8_t>(c.cell));
    if (c.kind == Failure::NoPlace) units.push_back(static_cast<std::uint8_t>(c.unit));
    step.cells = std::move(cells);
    step.digits = DigitBit(bestDigit);
    step.units = std::move(units);
    step.removed = {{static_cast<std::uint8_t>(bestCell), static_cast<std::uint8_t>(bestDigit)}};
    return true;
}

}  // namespace

bool FindForcingChain(const CandidateGrid& grid, TechniqueStep& step) {
    return FindContradiction(BoardOf(grid), step);
}

}  // namespace devyatik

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
// Where none breaks, the branches are compared. One digit of a cell is
// true, and one place of a digit in a unit: whatever every branch of such a
// group removes (or places, which removes the cell's other digits) is
// proven. Failing that, the branches are followed further, first with
// locked candidates and pairs as well as singles, then with assumptions
// nested inside them, each time looking for a contradiction first and for
// branches that agree after. Only the hardest puzzles get this far; easier
// ones stop at the first contradiction and never pay for the rest.
//
// Only the grid's own pencil marks are used, so nothing is concluded that
// the marks do not imply.
#include <array>
#include <bit>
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
        Start(base_, explain);
        Force(cell, digit, Reason::Assumed, 0);
        return Run(budget);
    }

    // Starts over from `from`, nothing assumed yet. Only a start from the
    // base can be explained: Reasons() reads the base's candidates.
    void Start(const Board& from, bool explain = false) {
        board_ = from;
        placements_.clear();
        explain_ = explain;
        if (explain) removedBy_.fill(-1);
        pending_.fill(-1);
        contradiction_ = {};
        applied_ = 0;
        next_ = 0;
        cutShort_ = false;
    }

    // Adds an assumption to follow on the next Run().
    void Place(int cell, int digit) { Force(cell, digit, Reason::Assumed, 0); }

    // Takes out a candidate that a rule other than the singles proved false,
    // noting the singles it leaves for the next Run().
    void Eliminate(int cell, int digit) {
        if (!Broken()) Remove(cell, digit, -1, false);
    }

    // Follows the singles waiting, up to `budget` placements since Start().
    // True when a contradiction turns up.
    bool Run(int budget) {
        for (; next_ < static_cast<int>(placements_.size()) && !Broken(); ++next_) {
            if (next_ >= budget) {
                cutShort_ = true;
                return false;
            }
            Apply(next_);
            applied_ = next_ + 1;
        }
        return Broken();
    }

    bool Broken() const { return contradiction_.kind != Failure::None; }
    // The state reached; after a Run() that found no contradiction every
    // single has been followed.
    const Board& board() const { return board_; }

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
    int next_ = 0;  // the first placement not yet applied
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

// How far a branch is followed. Each depth is tried only when the one
// before it proves nothing, as each costs many times more.
enum class Depth : std::uint8_t {
    Singles,  // naked and hidden singles
    Basic,    // and locked candidates, naked and hidden pairs
    Nested,   // and every candidate whose own singles break is taken out
};

// For two units, the bits (in the first one's visiting order) of the cells
// they share.
using OverlapTable = std::array<std::array<std::uint16_t, 27>, 27>;

constexpr OverlapTable MakeOverlaps() {
    // Through each cell's own three units: a walk over every pair of cells
    // is past what a compiler evaluates at compile time.
    OverlapTable t{};
    for (int u = 0; u < 27; ++u)
        for (int i = 0; i < 9; ++i)
            for (const std::uint8_t v : kCellUnits[kUnitCells[u][i]].unit)
                if (v != u) t[u][v] |= static_cast<std::uint16_t>(1u << i);
    return t;
}

inline constexpr OverlapTable kOverlap = MakeOverlaps();

// The units that cross a unit in three cells: a block's three rows and
// three columns, a line's three blocks.
struct Crossings {
    std::array<std::uint8_t, 6> unit{};
    int count = 0;
};

constexpr std::array<Crossings, 27> MakeCrossings() {
    std::array<Crossings, 27> t{};
    for (int u = 0; u < 27; ++u)
        for (int v = 0; v < 27; ++v)
            if (std::popcount(kOverlap[u][v]) == 3) t[u].unit[t[u].count++] = static_cast<std::uint8_t>(v);
    return t;
}

inline constexpr std::array<Crossings, 27> kCrossings = MakeCrossings();

// Locked candidates: every place of a digit in a unit lies where it crosses
// another, so the other unit's remaining cells lose it.
bool ApplyLockedCandidates(Propagation& p) {
    const Board& b = p.board();
    bool changed = false;
    for (int u = 0; u < 27; ++u) {
        for (int digit = 1; digit <= 9; ++digit) {
            const unsigned places = b.places[u][digit - 1];
            // One place is a hidden single the singles already follow.
            if ((b.placed[u] & DigitBit(digit)) != 0 || places == 0 || OneBit(places)) continue;
            for (int k = 0; k < kCrossings[u].count; ++k) {
                const int v = kCrossings[u].unit[k];
                if ((places & ~kOverlap[u][v]) != 0) continue;
                for (unsigned m = b.places[v][digit - 1] & ~kOverlap[v][u]; m != 0; m &= m - 1) {
                    p.Eliminate(kUnitCells[v][std::countr_zero(m)], digit);
                    changed = true;
                }
                if (p.Broken()) return true;
            }
        }
    }
    return changed;
}

// Naked pairs (two cells of a unit holding the same two digits only: the
// unit's other cells lose both) and hidden pairs (two digits with the same
// two places in a unit: those cells lose their other digits).
bool ApplyPairs(Propagation& p) {
    const Board& b = p.board();
    bool changed = false;
    for (int u = 0; u < 27; ++u) {
        const auto& cells = kUnitCells[u];
        for (int i = 0; i < 9; ++i) {
            const DigitMask pair = b.candidates[cells[i]];
            if (b.value[cells[i]] != 0 || DigitCount(pair) != 2) continue;
            for (int j = i + 1; j < 9; ++j) {
                if (b.candidates[cells[j]] != pair) continue;
                for (int k = 0; k < 9; ++k) {
                    if (k == i || k == j) continue;
                    for (unsigned m = b.candidates[cells[k]] & pair; m != 0; m &= m - 1) {
                        p.Eliminate(cells[k], FirstDigit(m));
                        changed = true;
                    }
                }
                if (p.Broken()) return true;
            }
        }
        for (int d1 = 1; d1 <= 9; ++d1) {
            const unsigned places = b.places[u][d1 - 1];
            if ((b.placed[u] & DigitBit(d1)) != 0 || std::popcount(places) != 2) continue;
            for (int d2 = d1 + 1; d2 <= 9; ++d2) {
                if ((b.placed[u] & DigitBit(d2)) != 0 || b.places[u][d2 - 1] != places) continue;
                const DigitMask keep = DigitBit(d1) | DigitBit(d2);
                for (unsigned at = places; at != 0; at &= at - 1) {
                    const int cell = cells[std::countr_zero(at)];
                    for (unsigned m = b.candidates[cell] & ~keep; m != 0; m &= m - 1) {
                        p.Eliminate(cell, FirstDigit(m));
                        changed = true;
                    }
                }
                if (p.Broken()) return true;
            }
        }
    }
    return changed;
}

// Follows assumptions to a given depth and tells whether they break, and if
// not, what each cell may still hold.
class Brancher {
public:
    explicit Brancher(const Board& base) : base_(base), outer_(base), inner_(base) {}

    bool Follow(int cell, int digit, Depth depth) {
        outer_.Start(base_);
        outer_.Place(cell, digit);
        for (;;) {
            if (outer_.Run(kUnbounded)) return true;
            if (depth == Depth::Singles) return false;
            if (ApplyLockedCandidates(outer_) || ApplyPairs(outer_)) continue;
            if (depth == Depth::Basic || !TakeOutBreakingCandidates()) return false;
        }
    }

    // After a Follow() that did not break: the digits `cell` may still hold.
    DigitMask Possible(int cell) const {
        const Board& b = outer_.board();
        return b.value[cell] != 0 ? DigitBit(b.value[cell]) : b.candidates[cell];
    }

private:
    // Inside the branch, assumes each candidate in turn and follows its
    // singles; one that breaks is false in the branch. True when any went.
    bool TakeOutBreakingCandidates() {
        bool changed = false;
        // A digit placed by an assumption that holds up holds up too: it
        // assumes less. Such digits need no test of their own until the
        // branch changes.
        std::array<DigitMask, 81> holds{};
        for (int cell = 0; cell < 81; ++cell) {
            for (unsigned m = outer_.board().candidates[cell]; m != 0; m &= m - 1) {
                const int digit = FirstDigit(m);
                if (outer_.board().value[cell] != 0 || (outer_.board().candidates[cell] & DigitBit(digit)) == 0 ||
                    (holds[cell] & DigitBit(digit)) != 0)
                    continue;
                inner_.Start(outer_.board());
                inner_.Place(cell, digit);
                if (inner_.Run(kUnbounded)) {
                    outer_.Eliminate(cell, digit);
                    changed = true;
                    if (outer_.Run(kUnbounded)) return true;
                    holds.fill(0);
                    continue;
                }
                const Board& reached = inner_.board();
                for (int other = 0; other < 81; ++other)
                    if (reached.value[other] != 0 && outer_.board().value[other] == 0)
                        holds[other] |= DigitBit(reached.value[other]);
            }
        }
        return changed;
    }

    const Board& base_;
    Propagation outer_;
    Propagation inner_;
};

std::vector<std::uint8_t> CellsOfMask(int unit, unsigned places) {
    std::vector<std::uint8_t> cells;
    for (; places != 0; places &= places - 1) cells.push_back(kUnitCells[unit][std::countr_zero(places)]);
    return cells;
}

// Every candidate followed to `depth`. A candidate that breaks is removed at
// once (the first in cell order). Otherwise the branches are grouped: the
// digits of one cell, or the places of one digit in a unit, of which one is
// true; what no branch leaves possible is false (every branch holds up by
// then, or its contradiction would have been the step). Groups of two
// branches are tried before groups of three, and so on, as the easier to
// follow; among equals cells before units.
bool FindByBranches(const Board& base, Depth depth, TechniqueStep& step) {
    Brancher brancher(base);
    // What each cell may hold in the branch of each candidate (cell * 9 +
    // digit - 1); empty for a candidate of a filled cell.
    std::vector<std::array<DigitMask, 81>> possible(729);
    for (int cell = 0; cell < 81; ++cell) {
        if (base.value[cell] != 0) continue;
        for (unsigned m = base.candidates[cell]; m != 0; m &= m - 1) {
            const int digit = FirstDigit(m);
            if (brancher.Follow(cell, digit, depth)) {
                step.cells = {static_cast<std::uint8_t>(cell)};
                step.digits = DigitBit(digit);
                step.units.clear();
                step.removed = {{static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(digit)}};
                return true;
            }
            auto& reached = possible[cell * 9 + digit - 1];
            for (int other = 0; other < 81; ++other) reached[other] = brancher.Possible(other);
        }
    }
    // The candidates no branch of a group keeps.
    const auto commonRemovals = [&](auto&& branches) {
        std::array<DigitMask, 81> kept{};
        branches([&](int cell, int digit) {
            const auto& reached = possible[cell * 9 + digit - 1];
            for (int other = 0; other < 81; ++other) kept[other] |= reached[other];
        });
        std::vector<Elimination> removed;
        for (int cell = 0; cell < 81; ++cell)
            for (unsigned m = base.candidates[cell] & ~kept[cell]; m != 0; m &= m - 1)
                removed.push_back({static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(FirstDigit(m))});
        return removed;
    };
    for (int size = 2; size <= 9; ++size) {
        for (int cell = 0; cell < 81; ++cell) {
            const DigitMask digits = base.candidates[cell];
            if (base.value[cell] != 0 || DigitCount(digits) != size) continue;
            std::vector<Elimination> removed = commonRemovals([&](auto&& each) {
                for (unsigned m = digits; m != 0; m &= m - 1) each(cell, FirstDigit(m));
            });
            if (removed.empty()) continue;
            step.cells = {static_cast<std::uint8_t>(cell)};
            step.digits = digits;
            step.units.clear();
            step.removed = std::move(removed);
            return true;
        }
        for (int unit = 0; unit < 27; ++unit) {
            for (int digit = 1; digit <= 9; ++digit) {
                const unsigned places = base.places[unit][digit - 1];
                if ((base.placed[unit] & DigitBit(digit)) != 0 || std::popcount(places) != size) continue;
                std::vector<Elimination> removed = commonRemovals([&](auto&& each) {
                    for (unsigned m = places; m != 0; m &= m - 1) each(kUnitCells[unit][std::countr_zero(m)], digit);
                });
                if (removed.empty()) continue;
                step.cells = CellsOfMask(unit, places);
                step.digits = DigitBit(digit);
                step.units = {static_cast<std::uint8_t>(unit)};
                step.removed = std::move(removed);
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool FindForcingChain(const CandidateGrid& grid, TechniqueStep& step) {
    const Board base = BoardOf(grid);
    if (FindContradiction(base, step)) return true;
    for (const Depth depth : {Depth::Singles, Depth::Basic, Depth::Nested})
        if (FindByBranches(base, depth, step)) return true;
    return false;
}

}  // namespace devyatik

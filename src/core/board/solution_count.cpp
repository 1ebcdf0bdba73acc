// Backtracking over 9-bit candidate masks. Every empty cell keeps the digits
// it can still take; writing a digit takes it from the cell's twenty peers.
// Before every branch the forced digits are written (a cell left with one
// candidate, a digit with one place left in a unit), and a cell without a
// candidate or a digit without a place ends the branch. The search then
// branches on the fewest choices there are: the candidates of one empty cell,
// or the places left for one digit in one unit. Branching on cells alone
// wanders for hours on a near-empty board whose contradiction is a digit with
// nowhere to go (three digits bound to the two free cells of one block), since
// no cell there is short of candidates. Counting only needs to tell one
// solution from several, so it ends at the second.
//
// Each branch works on a copy of the board's state (about 300 bytes, on the
// stack), so nothing has to be undone on the way back.
#include "solution_count.h"

#include <bit>
#include <stdexcept>
#include <string>
#include <utility>

#include "candidate_grid.h"
#include "units.h"

namespace devyatik {
namespace {

constexpr unsigned kAllDigits = 0x1FF;

unsigned Bit(int digit) { return 1u << (digit - 1); }
unsigned LowestBit(unsigned mask) { return mask & (0u - mask); }
bool IsSingle(unsigned mask) { return mask != 0 && (mask & (mask - 1)) == 0; }

constexpr const PeerTable& kPeers = kPeerTable;

class Board {
public:
    Board() { candidates_.fill(kAllDigits); }

    // Writes the digit of `bit` into an empty cell that can take it. False
    // when that leaves a peer without a candidate.
    bool Place(int cell, unsigned bit) {
        cells_[cell] = static_cast<std::uint8_t>(std::countr_zero(bit) + 1);
        candidates_[cell] = 0;
        --empty_;
        for (const int u : kCellUnits[cell].unit) present_[u] |= bit;
        for (const int peer : kPeers[cell]) {
            const unsigned before = candidates_[peer];
            if ((before & bit) == 0) continue;
            const unsigned after = before & ~bit;
            if (after == 0) return false;
            candidates_[peer] = static_cast<std::uint16_t>(after);
            if (IsSingle(after)) forced_[forcedCount_++] = static_cast<std::uint8_t>(peer);
        }
        return true;
    }

    // Writes every forced digit, as long as there are any. False at a dead end.
    bool FillForced() {
        do {
            if (!FillNakedSingles()) return false;
        } while (FillHiddenSingles());
        return !deadEnd_;
    }

    // The empty cell with the fewest candidates; -1 on a full board.
    int BranchCell(int* count) const {
        int best = -1;
        int bestCount = 10;
        for (int cell = 0; cell < 81 && bestCount > 2; ++cell) {
            const int n = std::popcount(static_cast<unsigned>(candidates_[cell]));
            if (n != 0 && n < bestCount) {
                best = cell;
                bestCount = n;
            }
        }
        *count = bestCount;
        return best;
    }

    // The unit and digit (as a bit) with the fewest places, if fewer than
    // `fewerThan`; {-1, 0} when none is. After FillForced every missing digit
    // has two places or more.
    std::pair<int, unsigned> BranchDigit(int fewerThan) const {
        std::pair<int, unsigned> best{-1, 0u};
        int bestCount = fewerThan;
        for (int u = 0; u < 27 && bestCount > 2; ++u) {
            for (unsigned missing = ~present_[u] & kAllDigits; missing != 0; missing &= missing - 1) {
                const unsigned bit = LowestBit(missing);
                int places = 0;
                for (const int cell : kUnitCells[u]) places += (candidates_[cell] & bit) != 0 ? 1 : 0;
                if (places < bestCount) {
                    best = {u, bit};
                    bestCount = places;
                }
            }
        }
        return best;
    }

    unsigned CandidatesOf(int cell) const { return candidates_[cell]; }
    bool Full() const { return empty_ == 0; }
    const std::array<std::uint8_t, 81>& Cells() const { return cells_; }

private:
    // The cells that came down to one candidate. A cell may be listed after
    // it was filled, or have lost that candidate too (then Place has already
    // reported the dead end).
    bool FillNakedSingles() {
        while (forcedCount_ > 0) {
            const int cell = forced_[--forcedCount_];
            const unsigned c = candidates_[cell];
            if (c != 0 && !Place(cell, c)) return false;
        }
        return true;
    }

    // In each unit, a digit that only one empty cell can take goes there.
    // True when something was written; a digit without a place marks the
    // board a dead end.
    bool FillHiddenSingles() {
        bool placed = false;
        for (int u = 0; u < 27; ++u) {
            unsigned once = 0;
            unsigned twice = 0;
            for (const int cell : kUnitCells[u]) {
                twice |= once & candidates_[cell];
                once |= candidates_[cell];
            }
            if (once != (~present_[u] & kAllDigits)) {
                deadEnd_ = true;
                return false;
            }
            for (unsigned single = once & ~twice; single != 0; single &= single - 1) {
                const unsigned bit = LowestBit(single);
                for (const int cell : kUnitCells[u]) {
                    if ((candidates_[cell] & bit) == 0) continue;
                    if (!Place(cell, bit)) {
                        deadEnd_ = true;
                        return false;
                    }
                    placed = true;
                    break;
                }
            }
        }
        return placed;
    }

    std::array<std::uint16_t, 81> candidates_;  // 0 for a filled cell
    std::array<std::uint16_t, 27> present_{};   // by unit id (units.h)
    std::array<std::uint8_t, 81> cells_{};
    std::array<std::uint8_t, 81> forced_{};
    int forcedCount_ = 0;
    int empty_ = 81;
    bool deadEnd_ = false;
};

class Search {
public:
    explicit Search(std::array<std::uint8_t, 81>* firstSolution) : firstSolution_(firstSolution) {}

    // Fills the board every way there is, until a second solution.
    void Fill(Board board) {
        if (!board.FillForced()) return;
        if (board.Full()) {
            if (++found_ == 1 && firstSolution_ != nullptr) *firstSolution_ = board.Cells();
            return;
        }
        int cellChoices = 0;
        const int cell = board.BranchCell(&cellChoices);
        const auto [unit, digit] = board.BranchDigit(cellChoices);
        if (unit >= 0) {
            for (const int place : kUnitCells[unit]) {
                if (found_ >= 2) return;
                if ((board.CandidatesOf(place) & digit) == 0) continue;
                Board next = board;
                if (next.Place(place, digit)) Fill(next);
            }
            return;
        }
        for (unsigned left = board.CandidatesOf(cell); left != 0 && found_ < 2; left &= left - 1) {
            Board next = board;
            if (next.Place(cell, LowestBit(left))) Fill(next);
        }
    }

    int Found() const { return found_; }

private:
    std::array<std::uint8_t, 81>* firstSolution_;
    int found_ = 0;
};

// False when a digit stands twice in a unit, or the givens already leave a
// cell without a candidate.
bool Load(const std::array<std::uint8_t, 81>& cells, Board& board) {
    for (int cell = 0; cell < 81; ++cell) {
        const int digit = cells[cell];
        if (digit > 9) throw std::out_of_range("cell value " + std::to_string(digit) + " is not a digit 0-9");
    }
    for (int cell = 0; cell < 81; ++cell) {
        const int digit = cells[cell];
        if (digit == 0) continue;
        if ((board.CandidatesOf(cell) & Bit(digit)) == 0 || !board.Place(cell, Bit(digit))) return false;
    }
    return true;
}

}  // namespace

SolutionCount CountSolutions(const std::array<std::uint8_t, 81>& cells,
                             std::array<std::uint8_t, 81>* firstSolution) {
    Board start;
    if (!Load(cells, start)) return SolutionCount::None;
    Search search(firstSolution);
    search.Fill(start);
    switch (search.Found()) {
        case 0: return SolutionCount::None;
        case 1: return SolutionCount::One;
        default: return SolutionCount::Several;
    }
}

}  // namespace devyatik

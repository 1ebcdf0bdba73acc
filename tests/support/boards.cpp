/*
 * Builds 81-cell boards in row-major order, with 0 for an empty cell, either from a random
 * generator or from given digits. A backtracking fill makes a full valid grid, puzzles clear cells
 * of that grid, and contradictory boards overwrite cells of a puzzle. The caller's generator is
 * the only state shared between calls and advances with each draw, so the order of calls affects
 * the boards.
 */
#include "boards.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace devyatik::testing {
namespace {

bool Fits(const Cells& g, int cell, int d) {
    const int x = cell % 9, y = cell / 9;
    for (int i = 0; i < 9; ++i) {
        if (g[y * 9 + i] == d || g[i * 9 + x] == d) return false;
        const int bx = x / 3 * 3 + i % 3, by = y / 3 * 3 + i / 3;
        if (g[by * 9 + bx] == d) return false;
    }
    return true;
}

// On failure the cell returns to 0, or its stale digit would block earlier cells' next tries.
// Between tries no reset is needed, as the digits are distinct.
bool Fill(Cells& g, int cell, std::mt19937& rng) {
    if (cell == 81) return true;
    std::array<int, 9> digits{};
    std::iota(digits.begin(), digits.end(), 1);
    std::shuffle(digits.begin(), digits.end(), rng);
    for (const int d : digits) {
        if (!Fits(g, cell, d)) continue;
        g[cell] = static_cast<std::uint8_t>(d);
        if (Fill(g, cell + 1, rng)) return true;
    }
    g[cell] = 0;
    return false;
}

}  // namespace

Cells SolvedGrid(std::mt19937& rng) {
    Cells g{};
    Fill(g, 0, rng);
    return g;
}

Cells Puzzle(std::mt19937& rng, int holes) {
    Cells g = SolvedGrid(rng);
    std::array<int, 81> order{};
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), rng);
    // A shuffled list of distinct cells makes the number of holes exact: 90 is clamped to 81, -3
    // to 0.
    for (int i = 0; i < std::clamp(holes, 0, 81); ++i) g[order[i]] = 0;
    return g;
}

Cells Contradictory(std::mt19937& rng, int holes) {
    Cells g = Puzzle(rng, holes);
    std::uniform_int_distribution<int> cell(0, 80), digit(1, 9), count(1, 4);
    // Draws are independent, so one may repeat a cell, fill a hole or rewrite the same digit.
    for (int i = count(rng); i > 0; --i) g[cell(rng)] = static_cast<std::uint8_t>(digit(rng));
    return g;
}

Cells Noise(std::mt19937& rng, double emptyShare) {
    Cells g{};
    std::bernoulli_distribution empty(emptyShare);
    std::uniform_int_distribution<int> digit(1, 9);
    for (auto& c : g) c = empty(rng) ? 0 : static_cast<std::uint8_t>(digit(rng));
    return g;
}

Cells AnyBoard(std::mt19937& rng, int kind) {
    std::uniform_int_distribution<int> holes(1, 64);
    std::uniform_real_distribution<double> share(0.2, 0.95);
    switch (kind % 4) {
        case 0: return Puzzle(rng, holes(rng));
        // Gives 45 to 64 holes: a draw of 64 becomes 45 + 4 = 49.
        case 1: return Puzzle(rng, 45 + holes(rng) % 20);  // harder, more holes
        case 2: return Contradictory(rng, holes(rng));
        default: return Noise(rng, share(rng));
    }
}

std::string ToText(const Cells& cells) {
    std::string s(81, '0');
    for (int i = 0; i < 81; ++i) s[i] = static_cast<char>('0' + cells[i]);
    return s;
}

Cells FromText(std::string_view digits81) {
    // Only the length is checked here; callers must pass characters '0' to '9'.
    if (digits81.size() != 81) throw std::invalid_argument("board text must be 81 digits");
    Cells g{};
    for (int i = 0; i < 81; ++i) g[i] = static_cast<std::uint8_t>(digits81[i] - '0');
    return g;
}

Cells With(std::initializer_list<Placed> digits) {
    Cells g{};
    // Coordinates must be 0 to 8; {2, 1, 5} sets index 11, and a later entry for the same cell
    // wins.
    for (const auto& p : digits) g[p.y * 9 + p.x] = static_cast<std::uint8_t>(p.digit);
    return g;
}

}  // namespace devyatik::testing

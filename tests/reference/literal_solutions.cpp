#include "literal_solutions.h"

namespace devyatik::reference {
namespace {

using Grid = std::array<std::uint8_t, 81>;

// Whether no other cell of the cell's row, column or block holds the digit.
bool Allowed(const Grid& g, int cell, int digit) {
    const int x = cell % 9, y = cell / 9;
    for (int i = 0; i < 9; ++i) {
        const int inRow = y * 9 + i, inColumn = i * 9 + x;
        const int inBlock = (y / 3 * 3 + i / 3) * 9 + x / 3 * 3 + i % 3;
        for (const int other : {inRow, inColumn, inBlock})
            if (other != cell && g[other] == digit) return false;
    }
    return true;
}

int AllowedCount(const Grid& g, int cell) {
    int n = 0;
    for (int digit = 1; digit <= 9; ++digit) n += Allowed(g, cell, digit);
    return n;
}

// Branches on the first empty cell (in reading order) with the fewest
// digits allowed, which depends only on the board, never on the direction.
bool Solve(Grid& g, bool upward) {
    int best = -1, bestCount = 10;
    for (int cell = 0; cell < 81; ++cell) {
        if (g[cell] != 0) continue;
        const int n = AllowedCount(g, cell);
        if (n < bestCount) best = cell, bestCount = n;
        if (bestCount <= 1) break;
    }
    if (best < 0) return true;
    for (int k = 1; k <= 9; ++k) {
        const int digit = upward ? k : 10 - k;
        if (!Allowed(g, best, digit)) continue;
        g[best] = static_cast<std::uint8_t>(digit);
        if (Solve(g, upward)) return true;
    }
    g[best] = 0;
    return false;
}

}  // namespace

LiteralSolutions CountSolutionsLiterally(const Grid& cells) {
    for (int cell = 0; cell < 81; ++cell)
        if (cells[cell] != 0 && !Allowed(cells, cell, cells[cell])) return {};
    Grid up = cells;
    if (!Solve(up, true)) return {};
    Grid down = cells;
    Solve(down, false);
    return {up == down ? 1 : 2, up};
}

}  // namespace devyatik::reference

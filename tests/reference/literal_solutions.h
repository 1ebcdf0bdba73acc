#pragma once

#include <array>
#include <cstdint>

namespace devyatik::reference {

struct LiteralSolutions {
    int count = 0;  // 0, 1, or 2 for two or more
    std::array<std::uint8_t, 81> solution{};  // the first one found, when count > 0
};

// The solutions of a board counted another way than the fast counter does:
// no masks, every test a walk along the cells, and no counting at all. The
// board is solved twice, trying digits upward and then downward; the two
// searches visit the same tree from either side, so they end on the same
// solution exactly when it is the only one.
LiteralSolutions CountSolutionsLiterally(const std::array<std::uint8_t, 81>& cells);

}  // namespace devyatik::reference

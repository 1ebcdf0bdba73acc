#pragma once

#include <array>
#include <cstdint>

#include "deduction.h"

namespace devyatik::reference {

struct LiteralMove {
    int X = -1;
    int Y = -1;
    int Digit = 0;
    Deduction By = Deduction::None;
    friend bool operator==(const LiteralMove&, const LiteralMove&) = default;
};

// The move search written the slow, literal way: candidate texts, trimmed
// strings, lists of empty cells and the block walk, step by step as the
// design gives them. It is the yardstick the fast search is checked against.
class LiteralHelper {
public:
    explicit LiteralHelper(const std::array<std::uint8_t, 81>& cells);

    LiteralMove Run();
    const std::array<std::uint8_t, 81>& Cells() const { return map_; }

private:
    struct Point { int X; int Y; };

    std::uint8_t& At(int x, int y) { return map_[y * 9 + x]; }
    Point BlockCell(int block, int k) const;

    bool IsDigitInUnits(Point cell, int digit, unsigned units);
    void FindLoneCellInUnits(int kind, Point& result);
    void FindBlockPlacement(Point& result);
    void FindLinePlacement(bool rows, Point& result);
    void FindSingleCandidate(Point& result);

    std::array<std::uint8_t, 81> map_;
};

}  // namespace devyatik::reference

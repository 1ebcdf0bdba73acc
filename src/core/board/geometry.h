#pragma once

#include <cstdint>

namespace devyatik {

// Screen and board coordinates keep the widths of the original record types:
// 32-bit points and rectangles, a 16-bit point inside a move record.
struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend constexpr bool operator==(TPoint, TPoint) = default;
};

struct TSmallPoint {
    std::int16_t x = 0;
    std::int16_t y = 0;
    friend constexpr bool operator==(TSmallPoint, TSmallPoint) = default;
};

struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    friend constexpr bool operator==(TRect, TRect) = default;
};

// One move: the cell and the digit written into it. "No move" is (-1, -1) with 0.
struct TCellInfo {
    TSmallPoint Point;
    std::uint8_t Value = 0;
    friend constexpr bool operator==(TCellInfo, TCellInfo) = default;
};

inline constexpr TPoint cEMPTY_POINT{-1, -1};
inline constexpr TRect cEMPTY_RECT{0, 0, 0, 0};
inline constexpr TCellInfo cNO_MOVE{{-1, -1}, 0};

}  // namespace devyatik

#pragma once

#include "geometry.h"

namespace devyatik {

// The part of the area (topLeft, width x height) that lies on the screen,
// as a rectangle with exclusive Right/Bottom; Left == Right when none does.
// Capture areas may run past any edge: the pointer can rest near one.
constexpr TRect VisiblePart(TPoint topLeft, int width, int height, TRect screen) {
    auto clamp = [](long long v, long long lo, long long hi) { return v < lo ? lo : v > hi ? hi : v; };
    const long long left = clamp(topLeft.X, screen.Left, screen.Right);
    const long long right = clamp(static_cast<long long>(topLeft.X) + width, left, screen.Right);
    const long long top = clamp(topLeft.Y, screen.Top, screen.Bottom);
    const long long bottom = clamp(static_cast<long long>(topLeft.Y) + height, top, screen.Bottom);
    if (left == right || top == bottom) return {0, 0, 0, 0};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
}

}  // namespace devyatik

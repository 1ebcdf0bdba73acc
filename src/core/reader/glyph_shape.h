#pragma once

#include <array>
#include <cstdint>

#include "cell_glyph.h"

namespace devyatik::reader {

// A glyph scaled into a fixed box, its proportions kept, for comparing digits
// drawn in different faces and sizes.
inline constexpr int kShapeWidth = 16;
inline constexpr int kShapeHeight = 20;
inline constexpr int kShapeSize = kShapeWidth * kShapeHeight;

struct Shape {
    std::array<std::uint8_t, kShapeSize> Ink{};  // 0-255, softened a little
    float Aspect = 1;                            // width / height of the glyph itself
};

Shape DescribeGlyph(const Glyph& glyph);

// 1 - the correlation of the two drawings, plus a little for unlike
// proportions: 0 for the same drawing, 0.02-0.25 for one digit in two faces,
// 0.3 and more for different digits. Strokes a little thicker, thinner or
// shifted cost little.
float ShapeDistance(const Shape& a, const Shape& b);

// How unlike two glyphs of one capture are, pixel by pixel: glyphs of one
// digit drawn by one game are identical whatever their ink, so this is near
// 0 for them (under 0.03) and 0.12 or more for different digits (anything
// above 0.25 is only known to be above it).
float GlyphDistance(const Glyph& a, const Glyph& b);

}  // namespace devyatik::reader

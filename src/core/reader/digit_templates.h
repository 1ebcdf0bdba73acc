#pragma once

#include <span>

#include "glyph_shape.h"

namespace devyatik::reader {

// Shapes of the digits 1-9 drawn in a range of common faces, weights and
// sizes, taken through the reader's own steps (tools/glyph_templates makes
// digit_templates.cpp).
struct DigitTemplate {
    int Digit = 0;
    Shape Drawing;
};

std::span<const DigitTemplate> DigitTemplates();

}  // namespace devyatik::reader

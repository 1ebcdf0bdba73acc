#pragma once

#include <array>
#include <vector>

#include "glyph_shape.h"

namespace devyatik::reader {

// How unlike each digit 1-9 a shape is: its distance to the nearest template
// of that digit.
using DigitCosts = std::array<float, 9>;
DigitCosts CostsOf(const Shape& shape);

struct Naming {
    std::vector<int> Digit;        // 1-9 for each group
    std::vector<bool> Doubtful;    // another digit would fit almost as well
};

// How unlike the groups' drawings are (ShapeDistance of one glyph of each).
using Likeness = std::vector<std::vector<float>>;

// Gives each group of alike glyphs a digit: the cheapest naming overall in
// which groups that must differ get different digits. Two groups given the
// same digit (a game drawing given and entered digits in two weights) cost
// more the less alike they are, so the weights agree with each other. A group
// whose digit could change at little cost to the whole is doubtful.
Naming NameGroups(const std::vector<DigitCosts>& costs, const std::vector<std::vector<bool>>& mustDiffer,
                  const Likeness& apart);

}  // namespace devyatik::reader

#pragma once

#include <cstdint>

namespace devyatik {

// How much of a found move is carried out with the mouse; stored in one byte
// because the window hands over the low byte of a list index.
enum class TAutomaticLevel : std::uint8_t {
    alNone = 0,
    alLevel1 = 1,
    alLevel2 = 2,
    alLevel3 = 3,
};

// Any byte above the last level (the 255 of "nothing selected" among them)
// means no automation.
constexpr TAutomaticLevel AutomaticLevelFromByte(std::uint8_t value) {
    return value > static_cast<std::uint8_t>(TAutomaticLevel::alLevel3)
               ? TAutomaticLevel::alNone
               : static_cast<TAutomaticLevel>(value);
}

}  // namespace devyatik

/*
 * Words a move as Russian text, x before y.
 */
#include "move_text.h"

namespace devyatik {

std::string MoveText(TCellInfo step) {
    // Coordinates are zero-based, so x 0, y 8 prints as 1x9.
    return "Ячейка: " + std::to_string(step.Point.x + 1) + "x" + std::to_string(step.Point.y + 1) +
           ", Цифра: " + std::to_string(step.Value);
}

}  // namespace devyatik

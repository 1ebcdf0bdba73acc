/*
 * Builds move-list text from 0-based cells; cNO_MOVE would read 0x0, digit 0.
 */
#include "move_text.h"

namespace devyatik {

std::string CellName(int x, int y) { return std::to_string(x + 1) + "x" + std::to_string(y + 1); }

std::string MoveText(TCellInfo step) {
    // to_string promotes the uint8_t Value to int, so 7 prints as "7".
    return "Ячейка: " + CellName(step.Point.x, step.Point.y) + ", Цифра: " + std::to_string(step.Value);
}

}  // namespace devyatik

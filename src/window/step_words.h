#pragma once

#include <span>
#include <string>
#include <vector>

#include "candidate_grid.h"
#include "technique_step.h"

namespace devyatik {

// The pieces a move's explanation is built from, in the window's words
// (UTF-8): a player reads cells as "3x5", column then row, as in the list
// of moves.
std::string CellWord(int cell);
// "3", "3 и 7", "3, 7 и 9"
std::string DigitsWord(DigitMask digits);
// "2x4", "2x4 и 2x6", "1x1, 2x1 и 3x1"
std::string CellsWord(std::span<const std::uint8_t> cells);
// "в строке 4", "в столбце 2", "в квадрате 5"
std::string InUnitWord(int unit);
// "строки 4", "столбца 2", "квадрата 5"
std::string OfUnitWord(int unit);
// "в строках 2 и 7", "в столбцах 1, 4 и 8" (units of one kind); one unit as InUnitWord
std::string InUnitsWord(std::span<const std::uint8_t> units);
// "убрана 3 из клетки 5x4", "убраны: 3 из клеток 5x4 и 6x4; 7 из клетки 5x4"
std::string RemovedWord(const std::vector<Elimination>& removed);
// The technique's name for a player: "Скрытая пара", "X-Wing", …
std::string TechniqueWord(Deduction technique);

}  // namespace devyatik

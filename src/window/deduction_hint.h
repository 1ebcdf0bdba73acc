#pragma once

#include <string>

#include "deduction.h"
#include "deep_search.h"
#include "no_move.h"

namespace devyatik {

// Why a move was possible, in the player's words (UTF-8): the tooltip of its
// line in the list of moves. Empty for Deduction::None.
std::string DeductionHint(Deduction deduction);

// The same for any move: the seven's own hints, and for a move of the deep
// search each step on a line of its own (the technique, the cells and
// digits it used, the candidates it removed), then the single it left.
std::string MoveHint(Deduction deduction, const DeepMove& deep);

// One step in words, e.g. "Открытая пара 3 и 7 в клетках 2x4 и 2x6 (в
// столбце 2): эти цифры займут эти две клетки; убраны: …".
std::string StepSentence(const TechniqueStep& step);

// The status line after a search without a move, e.g. "Ход не найден: у
// доски нет решения"; empty when a move was found.
std::string NoMoveText(const NoMove& noMove);

}  // namespace devyatik

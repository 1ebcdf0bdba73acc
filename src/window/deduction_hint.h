#pragma once

#include <string>

#include "deduction.h"

namespace devyatik {

// Why a move was possible, in the player's words (UTF-8): the tooltip of its
// line in the list of moves. Empty for Deduction::None.
std::string DeductionHint(Deduction deduction);

}  // namespace devyatik

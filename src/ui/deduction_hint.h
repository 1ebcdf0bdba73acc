#pragma once

#include <QString>

#include "deduction.h"

namespace devyatik {

// Why a move was possible, in words a player uses; the tooltip of a move.
QString DeductionHint(Deduction deduction);

}  // namespace devyatik

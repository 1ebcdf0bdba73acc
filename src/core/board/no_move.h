#pragma once

#include <cstdint>
#include <vector>

#include "conflicts.h"

namespace devyatik {

// Why a search found no move, so that the window can say so rather than
// stay silent.
enum class NoMoveReason : std::uint8_t {
    None,              // a move was found (or only the seven were asked)
    Solved,            // every cell filled, no digit twice
    Conflicts,         // a digit twice in a row, column or block
    NoSolution,        // no way to fill the empty cells
    SeveralSolutions,  // more than one way: no move is forced
};

struct NoMove {
    NoMoveReason Reason = NoMoveReason::None;
    std::vector<Conflict> Conflicts;  // with Conflicts, every clash
};

}  // namespace devyatik

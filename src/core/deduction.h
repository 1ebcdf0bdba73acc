/*
 * Gives each deduction of the move search an identity, a place in the search order and a printable
 * name, all usable at compile time.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace devyatik {

// The seven deductions in the order in which a move search tries them.
enum class Deduction : std::uint8_t {
    None = 0,
    FindLoneCellInRow,
    FindLoneCellInColumn,
    FindLoneCellInBlock,
    FindBlockPlacement,
    FindRowPlacement,
    FindColumnPlacement,
    FindSingleCandidate,
};

// None is absent because it stands for "nothing found". THelper::FindMove spells out the same
// order in its own calls, so a change here has to be repeated there.
inline constexpr std::array<Deduction, 7> kSearchOrder{
    Deduction::FindLoneCellInRow,   Deduction::FindLoneCellInColumn,
    Deduction::FindLoneCellInBlock, Deduction::FindBlockPlacement,
    Deduction::FindRowPlacement,    Deduction::FindColumnPlacement,
    Deduction::FindSingleCandidate,
};

constexpr std::string_view DeductionName(Deduction d) {
    switch (d) {
        case Deduction::None: return "None";
        case Deduction::FindLoneCellInRow: return "FindLoneCellInRow";
        case Deduction::FindLoneCellInColumn: return "FindLoneCellInColumn";
        case Deduction::FindLoneCellInBlock: return "FindLoneCellInBlock";
        case Deduction::FindBlockPlacement: return "FindBlockPlacement";
        case Deduction::FindRowPlacement: return "FindRowPlacement";
        case Deduction::FindColumnPlacement: return "FindColumnPlacement";
        case Deduction::FindSingleCandidate: return "FindSingleCandidate";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "None";
}

}  // namespace devyatik

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace devyatik {

// The seven deductions in the order in which a move search tries them, then
// the techniques that work on pencil marks once the seven find nothing, in
// the order of their ladder (simplest first), and last the move taken from
// the solution when no technique finds one. A later one is a harder one.
enum class Deduction : std::uint8_t {
    None = 0,
    FindLoneCellInRow,
    FindLoneCellInColumn,
    FindLoneCellInBlock,
    FindBlockPlacement,
    FindRowPlacement,
    FindColumnPlacement,
    FindSingleCandidate,
    Pointing,
    Claiming,
    NakedPair,
    HiddenPair,
    NakedTriple,
    HiddenTriple,
    XWing,
    NakedQuad,
    HiddenQuad,
    Skyscraper,
    TwoStringKite,
    UniqueRectangle,
    BugPlusOne,
    XYWing,
    XYZWing,
    WWing,
    Swordfish,
    Jellyfish,
    SimpleColouring,
    XChain,
    XYChain,
    AlternatingChain,
    ForcingChain,
    BySolution,
};

inline constexpr std::size_t kDeductionCount = static_cast<std::size_t>(Deduction::BySolution) + 1;

// Whether a deduction works on pencil marks (or is the solution's move)
// rather than being one of the seven.
constexpr bool IsTechnique(Deduction d) { return d > Deduction::FindSingleCandidate; }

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
        case Deduction::Pointing: return "Pointing";
        case Deduction::Claiming: return "Claiming";
        case Deduction::NakedPair: return "NakedPair";
        case Deduction::HiddenPair: return "HiddenPair";
        case Deduction::NakedTriple: return "NakedTriple";
        case Deduction::HiddenTriple: return "HiddenTriple";
        case Deduction::XWing: return "XWing";
        case Deduction::NakedQuad: return "NakedQuad";
        case Deduction::HiddenQuad: return "HiddenQuad";
        case Deduction::Skyscraper: return "Skyscraper";
        case Deduction::TwoStringKite: return "TwoStringKite";
        case Deduction::UniqueRectangle: return "UniqueRectangle";
        case Deduction::BugPlusOne: return "BugPlusOne";
        case Deduction::XYWing: return "XYWing";
        case Deduction::XYZWing: return "XYZWing";
        case Deduction::WWing: return "WWing";
        case Deduction::Swordfish: return "Swordfish";
        case Deduction::Jellyfish: return "Jellyfish";
        case Deduction::SimpleColouring: return "SimpleColouring";
        case Deduction::XChain: return "XChain";
        case Deduction::XYChain: return "XYChain";
        case Deduction::AlternatingChain: return "AlternatingChain";
        case Deduction::ForcingChain: return "ForcingChain";
        case Deduction::BySolution: return "BySolution";
    }
    return "None";
}

}  // namespace devyatik

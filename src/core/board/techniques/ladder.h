#pragma once

#include <array>

#include "deduction.h"
#include "techniques.h"

namespace devyatik {

struct LadderRung {
    Deduction technique;
    TechniqueFinder find;
};

// The techniques in the order the deep search tries them, simplest first;
// after every step the search starts again at the top. The order is also
// Deduction's, so that "harder" means "later".
inline constexpr std::array<LadderRung, 23> kLadder{{
    {Deduction::Pointing, &FindPointing},
    {Deduction::Claiming, &FindClaiming},
    {Deduction::NakedPair, &FindNakedPair},
    {Deduction::HiddenPair, &FindHiddenPair},
    {Deduction::NakedTriple, &FindNakedTriple},
    {Deduction::HiddenTriple, &FindHiddenTriple},
    {Deduction::XWing, &FindXWing},
    {Deduction::NakedQuad, &FindNakedQuad},
    {Deduction::HiddenQuad, &FindHiddenQuad},
    {Deduction::Skyscraper, &FindSkyscraper},
    {Deduction::TwoStringKite, &FindTwoStringKite},
    {Deduction::UniqueRectangle, &FindUniqueRectangle},
    {Deduction::BugPlusOne, &FindBugPlusOne},
    {Deduction::XYWing, &FindXYWing},
    {Deduction::XYZWing, &FindXYZWing},
    {Deduction::WWing, &FindWWing},
    {Deduction::Swordfish, &FindSwordfish},
    {Deduction::Jellyfish, &FindJellyfish},
    {Deduction::SimpleColouring, &FindSimpleColouring},
    {Deduction::XChain, &FindXChain},
    {Deduction::XYChain, &FindXYChain},
    {Deduction::AlternatingChain, &FindAlternatingChain},
    {Deduction::ForcingChain, &FindForcingChain},
}};

constexpr bool LadderFollowsDeductionOrder() {
    for (std::size_t i = 0; i + 1 < kLadder.size(); ++i)
        if (!(kLadder[i].technique < kLadder[i + 1].technique)) return false;
    return kLadder.front().technique == Deduction::Pointing &&
           static_cast<std::size_t>(kLadder.back().technique) + 2 == kDeductionCount;
}
static_assert(LadderFollowsDeductionOrder());

}  // namespace devyatik

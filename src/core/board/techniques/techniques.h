#pragma once

#include "candidate_grid.h"
#include "technique_step.h"

namespace devyatik {

// The techniques of the ladder, one finder each, grouped by the file that
// holds them. Each returns the first step that removes a candidate.

// locked_candidates.cpp
bool FindPointing(const CandidateGrid& grid, TechniqueStep& step);
bool FindClaiming(const CandidateGrid& grid, TechniqueStep& step);

// subsets.cpp
bool FindNakedPair(const CandidateGrid& grid, TechniqueStep& step);
bool FindHiddenPair(const CandidateGrid& grid, TechniqueStep& step);
bool FindNakedTriple(const CandidateGrid& grid, TechniqueStep& step);
bool FindHiddenTriple(const CandidateGrid& grid, TechniqueStep& step);
bool FindNakedQuad(const CandidateGrid& grid, TechniqueStep& step);
bool FindHiddenQuad(const CandidateGrid& grid, TechniqueStep& step);

// fish.cpp
bool FindXWing(const CandidateGrid& grid, TechniqueStep& step);
bool FindSwordfish(const CandidateGrid& grid, TechniqueStep& step);
bool FindJellyfish(const CandidateGrid& grid, TechniqueStep& step);

// single_digit_patterns.cpp
bool FindSkyscraper(const CandidateGrid& grid, TechniqueStep& step);
bool FindTwoStringKite(const CandidateGrid& grid, TechniqueStep& step);

// uniqueness.cpp: sound only on a board with exactly one solution, which is
// the only kind the ladder is run on.
bool FindUniqueRectangle(const CandidateGrid& grid, TechniqueStep& step);
bool FindBugPlusOne(const CandidateGrid& grid, TechniqueStep& step);

// wings.cpp
bool FindXYWing(const CandidateGrid& grid, TechniqueStep& step);
bool FindXYZWing(const CandidateGrid& grid, TechniqueStep& step);
bool FindWWing(const CandidateGrid& grid, TechniqueStep& step);

// colouring.cpp
bool FindSimpleColouring(const CandidateGrid& grid, TechniqueStep& step);
bool FindXChain(const CandidateGrid& grid, TechniqueStep& step);

// chains.cpp
bool FindXYChain(const CandidateGrid& grid, TechniqueStep& step);
bool FindAlternatingChain(const CandidateGrid& grid, TechniqueStep& step);

// forcing_chains.cpp
bool FindForcingChain(const CandidateGrid& grid, TechniqueStep& step);

}  // namespace devyatik

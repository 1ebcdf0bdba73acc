#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace devyatik::testing {

using Cells = std::array<std::uint8_t, 81>;

// Boards for tests, all deterministic from the generator they are given.
Cells SolvedGrid(std::mt19937& rng);
Cells Puzzle(std::mt19937& rng, int holes);          // a solved grid with holes
Cells Contradictory(std::mt19937& rng, int holes);   // a puzzle with clashing digits
Cells Noise(std::mt19937& rng, double emptyShare);   // any digit anywhere

// One of the kinds above, chosen by `kind` modulo 4 with varied parameters.
Cells AnyBoard(std::mt19937& rng, int kind);

std::string ToText(const Cells& cells);
Cells FromText(std::string_view digits81);

// A board that holds only the given digits, e.g. {{x, y, d}, ...}.
struct Placed { int x; int y; int digit; };
Cells With(std::initializer_list<Placed> digits);

}  // namespace devyatik::testing

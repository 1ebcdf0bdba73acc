#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace devyatik::bench {

using Cells = std::array<std::uint8_t, 81>;

struct Corpus {
    std::string name;
    std::vector<Cells> boards;
    std::vector<std::string> lines;  // as stored, "." for an empty cell
};

inline const char* const kDifficulties[] = {"simple", "easy", "intermediate", "expert"};

// Loads bench/data/<name>.txt: one 81-character board per line.
Corpus LoadCorpus(const std::string& name);

// `count` board lines taken in turn from the four corpora, as a file of
// puzzles for the command-line tool would hold them.
std::vector<std::string> MixedLines(std::size_t count);

}  // namespace devyatik::bench

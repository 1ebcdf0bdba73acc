/*
 * Turns text files of boards into cell arrays and raw lines kept at matching indexes, and blends
 * the difficulties into one list of a requested length.
 */
#include "corpus.h"

#include <fstream>
#include <stdexcept>

namespace devyatik::bench {

Corpus LoadCorpus(const std::string& name) {
    const std::string path = std::string(DEVYATIK_BENCH_DATA) + "/" + name + ".txt";
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    Corpus corpus{name, {}, {}};
    for (std::string line; std::getline(in, line);) {
        // Blank lines drop out here, and so does a board with a trailing carriage return, whose
        // length is 82.
        if (line.size() != 81) continue;
        Cells cells{};
        for (std::size_t i = 0; i < 81; ++i)
            cells[i] = static_cast<std::uint8_t>(line[i] >= '1' && line[i] <= '9' ? line[i] - '0' : 0);
        corpus.boards.push_back(cells);
        corpus.lines.push_back(line);
    }
    return corpus;
}

std::vector<std::string> MixedLines(std::size_t count) {
    std::vector<Corpus> corpora;
    for (const char* name : kDifficulties) corpora.push_back(LoadCorpus(name));
    std::vector<std::string> lines;
    lines.reserve(count);
    for (std::size_t i = 0; lines.size() < count; ++i) {
        const Corpus& c = corpora[i % corpora.size()];
        lines.push_back(c.lines[(i / corpora.size()) % c.lines.size()]);
    }
    return lines;
}

}  // namespace devyatik::bench

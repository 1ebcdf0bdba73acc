// The default move search where the seven deductions run dry: pencil marks
// and the ladder of techniques, over the Hard and Very Hard corpora and four
// of the hardest puzzles ever published, together and one by one. Every
// puzzle is solved move by move as the window and the tool solve it, and
// every Run() is timed on its own, so that a move past the seven is
// measured apart from the cheap moves of the seven around it.
//
// Counters per corpus (bench_main.cpp turns them into figures):
//   move_median_ms, move_worst_ms  over the moves past the seven
//   puzzle_mean_ms, puzzle_worst_ms  every Run() of a puzzle, its last
//                                  (the one that finds the board solved) too
//   deep_moves, by_solution        moves past the seven; of them, the ones
//                                  no technique reached
//   share_<technique>              of the puzzles, the share with at least one
//                                  step of the technique (BySolution: a move
//                                  from the solution)
//
// The search is deterministic, so every pass over a corpus (an iteration)
// makes the same moves; each move keeps its fastest time over the passes,
// and each puzzle its fastest whole, which leaves out most of what other
// programs on a shared machine take from a single pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "corpus.h"
#include "helper.h"

namespace devyatik::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Puzzles made to defeat solvers that reason rather than guess: the ladder
// ends in forcing chains and may still need the solution for some moves.
// Each is also a corpus of its own, to see what each one needs.
struct NamedPuzzle {
    const char* id;  // its benchmark's name
    const char* name;
    const char* line;
};
constexpr NamedPuzzle kHardest[] = {
    {"Escargot", "Escargot", "100007090030020008009600500005300900010080002600004000300000010040000007007000300"},
    {"EasterMonster", "Easter Monster",
     "100000002090400050006000700050903000000070000000850040700000600030009080002000001"},
    {"GoldenNugget", "Golden Nugget",
     "000000039000001005003050800008090006070002000100400000009080050020000600400700000"},
    {"Inkala2010", "Inkala 2010", "800000000003600000070090200050007000000045700000100030001000068008500010090000400"},
};

void AddPuzzle(Corpus& corpus, std::string_view line) {
    Cells cells{};
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<std::uint8_t>(line[i] - '0');
    corpus.boards.push_back(cells);
    corpus.lines.emplace_back(line);
}

std::vector<Corpus> DeepCorpora() {
    std::vector<Corpus> all{LoadCorpus("intermediate"), LoadCorpus("expert"), Corpus{"hardest", {}, {}}};
    for (const NamedPuzzle& p : kHardest) {
        AddPuzzle(all[2], p.line);
        all.push_back(Corpus{p.id, {}, {}});
        AddPuzzle(all.back(), p.line);
    }
    return all;
}

const Corpus& DeepCorpus(const std::string& id) {
    static const std::vector<Corpus> all = DeepCorpora();
    for (const Corpus& c : all)
        if (c.name == id) return c;
    throw std::invalid_argument("no corpus " + id);
}

std::string Label(const Corpus& corpus) {
    for (const NamedPuzzle& p : kHardest)
        if (corpus.name == p.id) return p.name;
    return corpus.name;
}

// What the moves of one pass over a corpus were, apart from their times.
struct Tally {
    long long moves = 0;
    long long deepMoves = 0;
    long long bySolution = 0;
    long long unsoundSteps = 0;
    long long solved = 0;
    std::array<long long, kDeductionCount> puzzlesUsing{};
};

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double MedianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    if (values.size() % 2 == 1) return *mid;
    return (*mid + *std::max_element(values.begin(), mid)) / 2;
}

void BM_DeepSearch(benchmark::State& state, const std::string& corpusName) {
    const Corpus& corpus = DeepCorpus(corpusName);
    THelper helper;  // the default search, past the seven where they stop
    std::vector<double> moveMs;    // every move past the seven, in corpus order
    std::vector<double> puzzleMs;  // every puzzle
    Tally tally;
    bool first = true;
    for (auto _ : state) {
        std::size_t deep = 0;
        for (std::size_t p = 0; p < corpus.boards.size(); ++p) {
            helper.SetCells(corpus.boards[p]);
            std::bitset<kDeductionCount> used;
            double puzzle = 0;
            for (;;) {
                const auto start = Clock::now();
                helper.Run();
                const double ms = Milliseconds(Clock::now() - start);
                puzzle += ms;
                if (helper.StepDeduction() == Deduction::None) break;
                const DeepMove& move = helper.DeepStep();
                if (first) ++tally.moves;
                if (move.by == Deduction::None) continue;  // a move of the seven
                if (first) {
                    moveMs.push_back(ms);
                    ++tally.deepMoves;
                    tally.bySolution += move.by == Deduction::BySolution;
                    tally.unsoundSteps += move.unsoundSteps;
                    for (const TechniqueStep& step : move.steps) used.set(static_cast<std::size_t>(step.technique));
                    if (move.by == Deduction::BySolution) used.set(static_cast<std::size_t>(Deduction::BySolution));
                } else if (deep < moveMs.size()) {
                    moveMs[deep] = std::min(moveMs[deep], ms);
                }
                ++deep;
            }
            if (first) {
                puzzleMs.push_back(puzzle);
                tally.solved += helper.Solved();
                for (std::size_t d = 0; d < kDeductionCount; ++d) tally.puzzlesUsing[d] += used[d];
            } else {
                puzzleMs[p] = std::min(puzzleMs[p], puzzle);
            }
        }
        if (deep != moveMs.size()) {
            state.SkipWithError("the same puzzles took different moves in another pass");
            return;
        }
        first = false;
        benchmark::DoNotOptimize(helper.Cells());
    }

    const auto puzzles = static_cast<double>(corpus.boards.size());
    state.SetLabel(Label(corpus));
    state.counters["puzzles"] = puzzles;
    state.counters["solved"] = static_cast<double>(tally.solved);
    state.counters["moves"] = static_cast<double>(tally.moves);
    state.counters["deep_moves"] = static_cast<double>(tally.deepMoves);
    state.counters["by_solution"] = static_cast<double>(tally.bySolution);
    state.counters["unsound_steps"] = static_cast<double>(tally.unsoundSteps);
    state.counters["move_median_ms"] = MedianOf(moveMs);
    state.counters["move_worst_ms"] = moveMs.empty() ? 0 : *std::max_element(moveMs.begin(), moveMs.end());
    double total = 0;
    for (const double ms : puzzleMs) total += ms;
    state.counters["puzzle_mean_ms"] = puzzleMs.empty() ? 0 : total / static_cast<double>(puzzleMs.size());
    state.counters["puzzle_worst_ms"] = puzzleMs.empty() ? 0 : *std::max_element(puzzleMs.begin(), puzzleMs.end());
    for (std::size_t d = 0; d < kDeductionCount; ++d)
        if (IsTechnique(static_cast<Deduction>(d)))
            state.counters["share_" + std::string(DeductionName(static_cast<Deduction>(d)))] =
                static_cast<double>(tally.puzzlesUsing[d]) / puzzles;
}

// Three passes each: enough for every move to have a pass that no other
// program interrupted, few enough for a Very Hard corpus (about a third of
// a second a pass).
[[maybe_unused]] const bool kRegistered = [] {
    std::vector<std::string> ids{"intermediate", "expert", "hardest"};
    for (const NamedPuzzle& p : kHardest) ids.emplace_back(p.id);
    for (const std::string& id : ids)
        benchmark::RegisterBenchmark(("BM_DeepSearch/" + id).c_str(), BM_DeepSearch, id)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
}  // namespace devyatik::bench

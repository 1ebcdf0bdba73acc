// The move search stepping whole puzzles to the end, the fast one against
// the literal string-based one, over corpora of four difficulties. Both
// know only the seven deductions: the literal search has no pencil marks,
// so the fast one is held to the seven as well (its deep search is timed
// in technique_bench.cpp).
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "corpus.h"
#include "helper.h"
#include "literal_reference.h"

namespace devyatik::bench {
namespace {

const Corpus& CorpusOf(int difficulty) {
    static const std::vector<Corpus> all = [] {
        std::vector<Corpus> c;
        for (const char* name : kDifficulties) c.push_back(LoadCorpus(name));
        return c;
    }();
    return all.at(static_cast<std::size_t>(difficulty));
}

void Report(benchmark::State& state, const Corpus& corpus, long long moves) {
    state.SetLabel(corpus.name);
    state.counters["moves"] = static_cast<double>(moves);
    state.counters["boards"] = static_cast<double>(corpus.boards.size());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * moves);
}

void BM_Finder(benchmark::State& state) {
    const Corpus& corpus = CorpusOf(static_cast<int>(state.range(0)));
    THelper helper;
    helper.SetMoveSearch(THelper::MoveSearch::Singles);
    long long moves = 0;
    long long allocations = 0;
    for (auto _ : state) {
        moves = 0;
        for (const Cells& board : corpus.boards) {
            helper.SetCells(board);
            const AllocationCounter counter;  // only the moves themselves are counted
            for (helper.Run(); helper.StepDeduction() != Deduction::None; helper.Run()) ++moves;
            allocations += counter.Count();
        }
        benchmark::DoNotOptimize(helper.Cells());
    }
    Report(state, corpus, moves);
    state.counters["allocations_per_move"] =
        static_cast<double>(allocations) / static_cast<double>(moves * static_cast<long long>(state.iterations()));
}

void BM_Literal(benchmark::State& state) {
    const Corpus& corpus = CorpusOf(static_cast<int>(state.range(0)));
    long long moves = 0;
    for (auto _ : state) {
        moves = 0;
        for (const Cells& board : corpus.boards) {
            reference::LiteralHelper helper(board);
            while (helper.Run().By != Deduction::None) ++moves;
            benchmark::DoNotOptimize(helper.Cells());
        }
    }
    Report(state, corpus, moves);
}

BENCHMARK(BM_Finder)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Literal)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace devyatik::bench

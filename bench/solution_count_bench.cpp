// The solution counter over the four corpora: every board counted to the
// end, as `devyatik-cli check` counts it.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "corpus.h"
#include "solution_count.h"

namespace devyatik::bench {
namespace {

// The argument is an index into kDifficulties, and at() throws if it is out of range.
void BM_CountSolutions(benchmark::State& state) {
    // Loaded on the first call and kept, since the library may call this function several times to
    // settle on an iteration count.
    static const std::vector<Corpus> corpora = [] {
        std::vector<Corpus> c;
        for (const char* name : kDifficulties) c.push_back(LoadCorpus(name));
        return c;
    }();
    const Corpus& corpus = corpora.at(static_cast<std::size_t>(state.range(0)));
    long long allocations = 0;
    int unique = 0;
    Cells solution{};
    for (auto _ : state) {
        // Reset on each pass, so the counter reports the unique boards of one pass, while
        // allocations add up over all passes and are divided by boards times iterations below.
        unique = 0;
        const AllocationCounter counter;
        for (const Cells& board : corpus.boards) unique += CountSolutions(board, &solution) == SolutionCount::One;
        allocations += counter.Count();
        benchmark::DoNotOptimize(solution);
    }
    state.SetLabel(corpus.name);
    state.counters["boards"] = static_cast<double>(corpus.boards.size());
    state.counters["unique"] = unique;
    state.counters["allocations_per_board"] =
        static_cast<double>(allocations) /
        static_cast<double>(static_cast<long long>(corpus.boards.size()) * static_cast<long long>(state.iterations()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * corpus.boards.size()));
}

// Both ends are included, so this runs indexes 0 to 3.
BENCHMARK(BM_CountSolutions)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace devyatik::bench

// How much of the command-line tool's --json run goes into JSON: the same
// 20,000 boards read and solved with their moves collected; then also
// formatted as JSON (in memory); then through the tool's own board runner,
// written out to /dev/null.
//
// All three make only the seven deductions' moves, as `devyatik-cli
// --json --singles solve` does: the share is taken of that run, the one
// bench_main.cpp sets against the tool's literal build, which knows
// nothing past the seven.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "board_line.h"
#include "board_runner.h"
#include "corpus.h"
#include "json_report.h"

namespace devyatik::bench {
namespace {

constexpr std::size_t kBoards = 20000;

const std::vector<std::string>& Lines() {
    static const std::vector<std::string> lines = MixedLines(kBoards);
    return lines;
}

template <bool Format>
void SolveBoards(benchmark::State& state) {
    THelper helper;
    helper.SetMoveSearch(THelper::MoveSearch::Singles);
    std::vector<cli::MoveRecord> moves;
    moves.reserve(81);
    rapidjson::StringBuffer json;
    for (auto _ : state) {
        for (const std::string& line : Lines()) {
            const cli::BoardLine board = cli::ParseBoardLine(cli::TrimBlanks(line));
            helper.SetCells(board.cells);
            moves.clear();
            for (helper.Run(); helper.StepDeduction() != Deduction::None; helper.Run())
                moves.push_back({helper.Step(), helper.StepDeduction()});
            if constexpr (Format) {
                json.Clear();
                cli::WriteBoardJson(json, line, moves, helper.Cells());
                benchmark::DoNotOptimize(json.GetString());
            }
            benchmark::DoNotOptimize(moves.data());
        }
    }
    state.counters["boards"] = kBoards;
}

void BM_CliSolveOnly(benchmark::State& state) { SolveBoards<false>(state); }
void BM_CliSolveAndFormatJson(benchmark::State& state) { SolveBoards<true>(state); }

void BM_CliSolveAndWriteJson(benchmark::State& state) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> sink(std::fopen("/dev/null", "w"), &std::fclose);
    std::setvbuf(sink.get(), nullptr, _IOFBF, 1 << 16);  // as the tool buffers a pipe or file
    cli::BoardRunner runner({.json = true, .singleMove = false, .singles = true}, sink.get(), sink.get());
    for (auto _ : state)
        for (const std::string& line : Lines()) runner.Process(line);
    state.counters["boards"] = kBoards;
}

BENCHMARK(BM_CliSolveOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliSolveAndFormatJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliSolveAndWriteJson)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace devyatik::bench

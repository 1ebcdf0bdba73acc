// devyatik-bench: every figure of the program's speed, each beside a
// reference measured in the same run (the machines here are shared and
// noisy, so ratios are what count). Prints one line per figure and writes
// results.md and finder_chart.svg.
//
//   devyatik-bench [--smoke] [--results=DIR] [Google Benchmark flags]
//
// --smoke runs every part once, briefly, and writes its results to a
// temporary folder: a check that nothing has rotted, not a measurement.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string_view>
#include <thread>

#include <unistd.h>

#include "automation_bench.h"
#include "corpus.h"
#include "deduction.h"
#include "first_map.h"
#include "process_bench.h"
#include "report.h"

namespace devyatik::bench {
namespace {

// One benchmark's result in a form that no longer depends on the time unit it was registered with.
struct Measured {
    double seconds = 0;  // per iteration
    std::map<std::string, double> counters;
    std::string label;
};

// Keeps each benchmark's figure: the median of its repetitions, or its one run.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal: make bench's output is often kept in a file.
    CollectingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    // Prints as usual, then stores. With repetitions the library also reports a mean and
    // deviations; of the aggregates just the median is kept. The key is the run's name without the
    // aggregate's suffix, so later lookups work the same with and without repetitions.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            // A single run does not replace a stored figure, while a median does, whichever
            // arrives first.
            if (run.run_type == Run::RT_Iteration && results.count(run.run_name.str()) != 0) continue;
            Measured m;
            // The adjusted time is per iteration in the run's own unit: 2.5 ms divided by 1000
            // becomes 0.0025 s.
            m.seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters) m.counters[name] = counter.value;
            m.label = run.report_label;
            results[run.run_name.str()] = m;
        }
    }
    std::map<std::string, Measured> results;
};

// A benchmark's figure by its name, ignoring what Google Benchmark appends
// to it ("/iterations:5/manual_time").
const Measured* Find(const std::map<std::string, Measured>& r, const std::string& name) {
    // The slash keeps a name from matching a longer one: "BM_X/1" finds "BM_X/1/iterations:5" but
    // not "BM_X/10". Callers must expect null, since a filter or a missing display can leave a
    // benchmark out.
    for (const auto& [key, value] : r)
        if (key == name || key.rfind(name + "/", 0) == 0) return &value;
    return nullptr;
}

// Copies what was measured into the report's figures. A group whose benchmarks did not all run is
// skipped and its flag or list stays as it was, which is how a filtered run gets through. A
// counter missing from a benchmark that did run makes at() throw.
void FinderFigures(const std::map<std::string, Measured>& r, Figures& f) {
    for (int d = 0; d < 4; ++d) {
        const auto fast = r.find("BM_Finder/" + std::to_string(d));
        const auto literal = r.find("BM_Literal/" + std::to_string(d));
        if (fast == r.end() || literal == r.end()) continue;
        // One iteration covers this many moves, so 0.002 s over 4000 moves is 500 ns a move. The
        // literal finder's time is divided by the same counts, which holds as long as both
        // benchmarks play the same boards.
        const double moves = fast->second.counters.at("moves");
        const double boards = fast->second.counters.at("boards");
        f.finder.push_back({kDifficulties[d], 1e9 * fast->second.seconds / moves,
                            1e9 * literal->second.seconds / moves, boards / fast->second.seconds,
                            boards / literal->second.seconds, fast->second.counters.at("allocations_per_move")});
    }
    for (int d = 0; d < 4; ++d) {
        const auto count = r.find("BM_CountSolutions/" + std::to_string(d));
        // Tested apart from the finder, so either table can be filled without the other.
        if (count == r.end()) continue;
        f.counter.push_back({kDifficulties[d], 1e6 * count->second.seconds / count->second.counters.at("boards"),
                             count->second.counters.at("allocations_per_board")});
    }
    // The three times are meant to be compared, so they are taken together or not at all.
    if (r.count("BM_CliSolveOnly") != 0 && r.count("BM_CliSolveAndFormatJson") != 0 &&
        r.count("BM_CliSolveAndWriteJson") != 0) {
        f.haveJson = true;
        f.solveOnlyMs = 1e3 * r.at("BM_CliSolveOnly").seconds;
        f.solveAndFormatMs = 1e3 * r.at("BM_CliSolveAndFormatJson").seconds;
        f.solveAndWriteMs = 1e3 * r.at("BM_CliSolveAndWriteJson").seconds;
    }
    const Measured* read = Find(r, "BM_ReadBoard");
    const Measured* decode = Find(r, "BM_DecodeCapture");
    // A read_share below 1 drops both times, so no speed is given for a reader that missed
    // something.
    if (read != nullptr && decode != nullptr && read->counters.at("read_share") == 1) {
        f.haveReader = true;
        f.readMs = 1e3 * read->seconds / read->counters.at("captures");
        f.decodeMs = 1e3 * decode->seconds / decode->counters.at("captures");
    }
    for (const int scale : {1, 2}) {
        const Measured* search = Find(r, "BM_FindBoardOnScreen/" + std::to_string(scale));
        if (search == nullptr) continue;
        // Unlike the reader's, this figure is kept when the share is below 1; the last field
        // records whether it was exactly 1.
        f.screenSearch.push_back({static_cast<int>(search->counters.at("width")),
                                  static_cast<int>(search->counters.at("height")), 1e3 * search->seconds,
                                  search->counters.at("right_share") == 1});
    }
    // Both are missing when RegisterAutomationBenchmarks found no usable display.
    const Measured* capture = Find(r, "BM_Capture477");
    const Measured* move = Find(r, "BM_Level3MoveBeyondWaits");
    if (capture != nullptr && move != nullptr) {
        f.haveAutomation = true;
        f.captureMs = 1e3 * capture->seconds;
        f.moveBeyondWaitsMs = 1e3 * move->seconds;
        f.waitsMs = move->counters.at("waits_ms");
    }
    for (const int scale : {1, 2}) {
        const Measured* cut = Find(r, "BM_PortalCut477/" + std::to_string(scale));
        const Measured* floor = Find(r, "BM_PortalCopyFloor477/" + std::to_string(scale));
        // A cut is reported beside the copy floor of the same scale, so one without the other is
        // left out.
        if (cut == nullptr || floor == nullptr) continue;
        f.portalCut.push_back({scale, 1e3 * cut->seconds, 1e3 * floor->seconds, cut->counters.at("right_pixels") == 1});
    }
}

// The deep search's counters (technique_bench.cpp), corpus by corpus, then
// the hardest puzzles one by one.
void DeepFigures(const std::map<std::string, Measured>& r, Figures& f) {
    for (const char* corpus :
         {"intermediate", "expert", "hardest", "Escargot", "EasterMonster", "GoldenNugget", "Inkala2010"}) {
        const Measured* m = Find(r, std::string("BM_DeepSearch/") + corpus);
        // deep_moves stands for the whole set: once it is there, the other counters are read with
        // at(), which throws on a missing name.
        if (m == nullptr || m->counters.count("deep_moves") == 0) continue;
        const auto& c = m->counters;
        DeepFigure x;
        // The benchmark's label, when it sets one, is the name shown; otherwise the corpus name
        // used for the lookup.
        x.corpus = m->label.empty() ? corpus : m->label;
        x.puzzles = static_cast<int>(c.at("puzzles"));
        x.solved = static_cast<int>(c.at("solved"));
        x.deepMoves = static_cast<int>(c.at("deep_moves"));
        x.bySolution = static_cast<int>(c.at("by_solution"));
        x.unsoundSteps = static_cast<int>(c.at("unsound_steps"));
        x.moveMedianMs = c.at("move_median_ms");
        x.moveWorstMs = c.at("move_worst_ms");
        x.puzzleMeanMs = c.at("puzzle_mean_ms");
        x.puzzleWorstMs = c.at("puzzle_worst_ms");
        for (std::size_t d = 0; d < kDeductionCount; ++d) {
            // The benchmark has to set a "share_" counter for every deduction that IsTechnique
            // accepts. A new technique without one makes the at() below throw.
            if (!IsTechnique(static_cast<Deduction>(d))) continue;
            const std::string name(DeductionName(static_cast<Deduction>(d)));
            x.shares.emplace_back(name, c.at("share_" + name));
        }
        f.deep.push_back(std::move(x));
    }
}

// Binary mode keeps the bytes as they are for the comparison of outputs. A file that cannot be
// opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Boards a --json run left with empty cells.
int Unfinished(const std::string& json) {
    // Matched as plain text, so it depends on the tool's compact JSON: a space after the colon
    // would bring the count to 0.
    constexpr std::string_view kUnfinished = "\"solved\":false";
    int count = 0;
    for (std::size_t at = json.find(kUnfinished); at != std::string::npos; at = json.find(kUnfinished, at + 1)) ++count;
    return count;
}

// The three programs on the same 20,000 boards, in turn, `runs` times each.
// The tool runs with --singles: its literal build makes only the seven
// deductions' moves, and the outputs are compared byte for byte. The tool's
// default run, past the seven, is timed in the same turns.
void CliFigures(const std::filesystem::path& work, int runs, Figures& f) {
    constexpr int kBoards = 20000;
    const auto input = (work / "boards.txt").string();
    {
        // The inner block closes the file, and so flushes it, before the first program reads it.
        std::ofstream out(input);
        for (const std::string& line : MixedLines(kBoards)) out << line << '\n';
    }
    const auto fastOut = (work / "fast.json").string(), literalOut = (work / "literal.json").string();
    const auto deepOut = (work / "deep.json").string();
    std::vector<double> fast, literal, floor, deep;
    for (int i = 0; i < runs; ++i) {
        // All four programs run within each turn, so a change in the machine's load touches them
        // alike.
        const ProcessRun a = RunProcess({DEVYATIK_CLI, "--json", "--singles", "solve"}, input, fastOut);
        const ProcessRun b = RunProcess({DEVYATIK_LITERAL_CLI}, input, literalOut);
        // Takes the tool's output as its argument, so it must come after the first run of the
        // turn. What it writes is compared with that same file below.
        const ProcessRun c = RunProcess({DEVYATIK_IO_FLOOR, fastOut}, input, (work / "floor.json").string());
        const ProcessRun d = RunProcess({DEVYATIK_CLI, "--json", "solve"}, input, deepOut);
        // One failed run gives up the whole part; haveCli stays unset, and an unfiltered benchmark
        // run then exits with 1.
        if (!a.ok || !b.ok || !c.ok || !d.ok) return;
        fast.push_back(a.seconds);
        literal.push_back(b.seconds);
        floor.push_back(c.seconds);
        deep.push_back(d.seconds);
    }
    f.haveCli = true;
    f.cliBoards = kBoards;
    // Compared once, after the last turn, since every turn writes to the same paths.
    f.cliOutputsAgree = ReadAll(fastOut) == ReadAll(literalOut) && ReadAll(fastOut) == ReadAll(work / "floor.json");
    f.cliSeconds = Median(fast);
    f.literalCliSeconds = Median(literal);
    f.floorSeconds = Median(floor);
    f.deepCliSeconds = Median(deep);
    // The --singles output gives the boards the seven deductions leave open; the default run's
    // output gives those still open after the deeper search.
    f.cliUnfinishedBySeven = Unfinished(ReadAll(fastOut));
    f.deepCliUnfinished = Unfinished(ReadAll(deepOut));
}

void WindowFigures(int runs, Figures& f) {
    // Without a display haveWindow stays unset, and main says that the window was not measured.
    if (std::getenv("DISPLAY") == nullptr) return;
    std::vector<double> start, bareStart, peak, barePeak;
    for (int i = 0; i < runs; ++i) {
        const ProcessRun a = RunToFirstPaint(DEVYATIK_GUI, 30);
        const ProcessRun b = RunToFirstPaint(DEVYATIK_BARE_WINDOW, 30);
        if (!a.ok || !b.ok) return;
        start.push_back(1e3 * a.seconds);
        bareStart.push_back(1e3 * b.seconds);
        // Kilobytes to megabytes: 51200 becomes 50.
        peak.push_back(static_cast<double>(a.peakKilobytes) / 1024);
        barePeak.push_back(static_cast<double>(b.peakKilobytes) / 1024);
    }
    f.haveWindow = true;
    f.startMs = Median(start);
    f.bareStartMs = Median(bareStart);
    f.peakMb = Median(peak);
    f.barePeakMb = Median(barePeak);
}

// The window and the floor in turns, so that both see the same load on a
// shared machine; each turn's own ratio is kept beside the two medians.
void MapFigures(int runs, Figures& f) {
    if (std::getenv("DISPLAY") == nullptr) return;
    std::vector<double> start, floorStart, ratio, cpu, floorCpu, peak, floorPeak;
    for (int i = 0; i < runs; ++i) {
        const ProcessRun a = RunToFirstMap(DEVYATIK_GUI, 30);
        const ProcessRun b = RunToFirstMap(DEVYATIK_TEXT_WINDOW, 30);
        // A single failure discards the turns already made, so the medians below rest on the full
        // number of runs.
        if (!a.ok || !b.ok) return;
        start.push_back(1e3 * a.seconds);
        floorStart.push_back(1e3 * b.seconds);
        // The median of these ratios can differ from the ratio of the medians. Turns of 100/50,
        // 300/100 and 120/80 ms have ratios 2, 3 and 1.5, median 2, while the medians 120 and 80
        // give 1.5.
        ratio.push_back(a.seconds / b.seconds);
        cpu.push_back(1e3 * a.cpuSeconds);
        floorCpu.push_back(1e3 * b.cpuSeconds);
        peak.push_back(static_cast<double>(a.peakKilobytes) / 1024);
        floorPeak.push_back(static_cast<double>(b.peakKilobytes) / 1024);
    }
    f.haveMap = true;
    f.mapRuns = runs;
    f.mapMs = Median(start);
    f.floorMapMs = Median(floorStart);
    f.mapPairedRatio = Median(ratio);
    f.mapCpuMs = Median(cpu);
    f.floorMapCpuMs = Median(floorCpu);
    f.mapPeakMb = Median(peak);
    f.floorMapPeakMb = Median(floorPeak);
}

std::string Machine() {
    std::ifstream cpu("/proc/cpuinfo");
    // Stays in use where /proc/cpuinfo is absent or has no "model name" line.
    std::string model = "an unknown processor";
    for (std::string line; std::getline(cpu, line);)
        if (line.rfind("model name", 0) == 0) {
            // Skips the colon and the space after it. The first processor's entry is enough, so
            // the loop stops there.
            model = line.substr(line.find(':') + 2);
            break;
        }
    return std::to_string(std::thread::hardware_concurrency()) + " cores of " + model;
}

}  // namespace
}  // namespace devyatik::bench

// Sorts the arguments, runs the registered benchmarks, then times whole programs, and at last
// prints and writes everything collected in one Figures. The exit status is 2 for an unknown
// argument and 1 for an incomplete unfiltered run.
int main(int argc, char** argv) {
    using namespace devyatik::bench;
    namespace fs = std::filesystem;
    bool smoke = false;
    bool filtered = false;
    fs::path resultsDir = DEVYATIK_BENCH_DIR;
    std::vector<std::string> args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        // --smoke and --results= are kept from Google Benchmark, which would reject them as
        // unknown. The filter is both noted here and passed on. The prefix "--results=" has 10
        // characters, so "--results=out" leaves "out".
        const std::string arg = argv[i];
        if (arg == "--smoke")
            smoke = true;
        else if (arg.rfind("--benchmark_filter=", 0) == 0)
            filtered = true, args.push_back(arg);
        else if (arg.rfind("--results=", 0) == 0)
            resultsDir = arg.substr(10);
        else
            args.push_back(arg);
    }
    // mkdtemp writes the folder's name over the X's, so this has to be a writable array and not a
    // literal.
    char workTemplate[] = "/tmp/devyatik-bench-XXXXXX";
    const fs::path work = mkdtemp(workTemplate);
    if (smoke || filtered) resultsDir = work;  // partial figures never replace the real ones
    if (smoke) {
        args.push_back("--benchmark_min_time=0.0001");
    } else {
        // Placed before the user's flags, because a later flag overrides an earlier one: the user
        // can change these defaults. The smoke run's minimum time goes last instead and wins.
        args.insert(args.begin() + 1, {"--benchmark_repetitions=3", "--benchmark_enable_random_interleaving=true",
                                       "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.3"});
    }
    // These pointers refer to the strings in args, which must not be changed or added to from here
    // on.
    std::vector<char*> raw;
    for (std::string& a : args) raw.push_back(a.data());
    int count = static_cast<int>(raw.size());
    benchmark::Initialize(&count, raw.data());
    // Initialize has removed the flags it knows and lowered count, so what is left is a mistake.
    if (benchmark::ReportUnrecognizedArguments(count, raw.data())) return 2;

    Figures figures;
    // Must come before the benchmarks run, or these would not be among them. A false result does
    // not stop the rest.
    const bool automation = RegisterAutomationBenchmarks();
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    FinderFigures(reporter.results, figures);
    DeepFigures(reporter.results, figures);
    if (!filtered) {  // a filtered run is for looking at single benchmarks
        // Turns are 1 each in a smoke run; otherwise 5 for the programs, 10 for first paint and 40
        // for first map.
        CliFigures(work, smoke ? 1 : 5, figures);
        WindowFigures(smoke ? 1 : 10, figures);
        MapFigures(smoke ? 1 : 40, figures);
    }

    std::cout << "\n";
    for (const std::string& line : SummaryLines(figures)) std::cout << line << "\n";
    if (!automation) std::cout << "capture and mouse: not measured (no X display with XTEST)\n";
    if (!filtered && !figures.haveWindow) std::cout << "window: not measured (no X display)\n";
    std::ofstream(resultsDir / "results.md") << ResultsMarkdown(figures, Machine());
    std::ofstream(resultsDir / "finder_chart.svg") << FinderChartSvg(figures);
    std::cout << "results written to " << (resultsDir / "results.md").string() << "\n";
    fs::remove_all(work / "boards.txt");
    // A smoke or filtered run keeps its folder, since the results just announced lie in it.
    if (!smoke && !filtered) fs::remove_all(work);

    // Covers the parts that need no display, so a machine without one can still exit with 0.
    // Outputs that differ between the programs count as a failure.
    const bool complete = !figures.finder.empty() && !figures.deep.empty() && figures.haveJson && figures.haveCli &&
                          figures.cliOutputsAgree;
    return complete || filtered ? 0 : 1;
}

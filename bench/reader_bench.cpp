// The board read from a capture: the real captures of the stand-in game
// kept with the tests, decoded once, then read again and again. Decoding is
// measured beside it, as the command-line tool pays it and the window does not.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board_reader.h"
#include "image_file.h"

namespace devyatik::bench {
namespace {

std::vector<std::string> CapturePaths() {
    std::vector<std::string> paths;
    std::ifstream index(std::string(DEVYATIK_CAPTURES_DIR) + "/index.tsv");
    for (std::string line; std::getline(index, line);)
        if (!line.empty() && line[0] != '#') paths.push_back(std::string(DEVYATIK_CAPTURES_DIR) + "/" + line.substr(0, line.find('\t')));
    return paths;
}

void BM_ReadBoard(benchmark::State& state) {
    std::vector<Bitmap> captures;
    for (const std::string& path : CapturePaths()) captures.push_back(LoadImageFile(path));
    if (captures.empty()) {
        state.SkipWithError("no captures");
        return;
    }
    std::size_t read = 0;
    for (auto _ : state)
        for (const Bitmap& capture : captures) {
            auto reading = ReadBoard(capture);
            benchmark::DoNotOptimize(reading);
            read += reading.has_value();
        }
    state.counters["captures"] = static_cast<double>(captures.size());
    state.counters["read_share"] = static_cast<double>(read) / static_cast<double>(state.iterations() * captures.size());
}
BENCHMARK(BM_ReadBoard)->Unit(benchmark::kMillisecond);

void BM_DecodeCapture(benchmark::State& state) {
    const std::vector<std::string> paths = CapturePaths();
    if (paths.empty()) {
        state.SkipWithError("no captures");
        return;
    }
    for (auto _ : state)
        for (const std::string& path : paths) benchmark::DoNotOptimize(LoadImageFile(path));
    state.counters["captures"] = static_cast<double>(paths.size());
}
BENCHMARK(BM_DecodeCapture)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace devyatik::bench

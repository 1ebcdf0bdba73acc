// The board read from a capture: the real captures of the stand-in game
// kept with the tests, decoded once, then read again and again. Decoding is
// measured beside it, as the command-line tool pays it and the window does not.
// And the board found and read on a whole screen: the drawn 1920 x 1080
// screen in tests/data/screens, and the same screen doubled, as a 4K display
// at scale 2 shows it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "board_finder.h"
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

// The screen listed in tests/data/screens/index.tsv as: file, scene, the 81
// cells, the board's rectangle as left,top,right,bottom.
struct BenchScreen {
    Bitmap Screen;
    std::string Cells;
    TRect Board;
};

std::optional<BenchScreen> LoadBenchScreen() {
    std::ifstream index(std::string(DEVYATIK_SCREENS_DIR) + "/index.tsv");
    for (std::string line; std::getline(index, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string file, scene, cells, rect;
        std::getline(fields, file, '\t');
        std::getline(fields, scene, '\t');
        std::getline(fields, cells, '\t');
        std::getline(fields, rect, '\t');
        BenchScreen screen{LoadImageFile(std::string(DEVYATIK_SCREENS_DIR) + "/" + file), cells, {}};
        char comma = 0;
        std::istringstream(rect) >> screen.Board.Left >> comma >> screen.Board.Top >> comma >> screen.Board.Right >>
            comma >> screen.Board.Bottom;
        return screen;
    }
    return std::nullopt;
}

// The screen as a display at `scale` shows it: each pixel `scale` times each way.
Bitmap Enlarged(const Bitmap& screen, int scale) {
    Bitmap large;
    large.Resize(screen.Width * scale, screen.Height * scale);
    for (int y = 0; y < large.Height; ++y)
        for (int x = 0; x < large.Width; ++x)
            large.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(large.Width) +
                         static_cast<std::size_t>(x)] = screen.Pixel(x / scale, y / scale);
    return large;
}

// Whether the found board is the drawn one: every cell, and its corner
// within a pixel (a doubled 1-px line has its middle between two pixels).
bool IsTheDrawnBoard(const std::optional<FoundBoard>& found, const BenchScreen& drawn, int scale) {
    if (!found) return false;
    const TRect r = found->Place.Rect();
    return found->Reading.Text() == drawn.Cells && std::abs(r.Left - scale * drawn.Board.Left) <= 1 &&
           std::abs(r.Top - scale * drawn.Board.Top) <= 1;
}

// Argument: the display's scale, 1 for 1920 x 1080, 2 for 3840 x 2160.
void BM_FindBoardOnScreen(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const std::optional<BenchScreen> drawn = LoadBenchScreen();
    if (!drawn) {
        state.SkipWithError("no screen in " DEVYATIK_SCREENS_DIR);
        return;
    }
    const Bitmap screen = Enlarged(drawn->Screen, scale);
    std::size_t right = 0;
    for (auto _ : state) {
        auto found = FindBoard(screen);
        benchmark::DoNotOptimize(found);
        right += IsTheDrawnBoard(found, *drawn, scale);
    }
    state.counters["width"] = screen.Width;
    state.counters["height"] = screen.Height;
    state.counters["right_share"] = static_cast<double>(right) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FindBoardOnScreen)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace devyatik::bench

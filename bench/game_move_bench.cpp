// One level-3 move in a real game on the X server, as the window makes it:
// the game's board read, the move found, entered the game's way and
// checked in the game. Run by games_moves.sh with a game open and the
// pointer on its board; the game's name comes in GAME for the label.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "helper.h"
#include "x11_desktop.h"

namespace {

std::unique_ptr<devyatik::X11Desktop> desktop;
std::unique_ptr<devyatik::THelper> helper;

void BM_LevelThreeMove(benchmark::State& state) {
    for (auto _ : state) {
        helper->Run();
        if (helper->MoveProblem()) {
            state.SkipWithError(helper->MoveProblem()->c_str());
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    using namespace devyatik;
    desktop = X11Desktop::Open();
    if (!desktop || desktop->InputProblem()) {
        std::cerr << "no X display with XTEST\n";
        return 2;
    }
    helper = std::make_unique<THelper>(*desktop);
    if (!helper->Prepare() || !helper->Reading()) {
        std::cerr << "no board under the pointer\n";
        return 2;
    }
    helper->SetCells(helper->Reading()->Cells);
    helper->SetAutomaticLevel(3);
    const char* game = std::getenv("GAME");
    // Ten moves: each changes the game, so a move is not repeatable on one board.
    benchmark::RegisterBenchmark((std::string("BM_LevelThreeMove/") + (game != nullptr ? game : "game")).c_str(),
                                 BM_LevelThreeMove)
        ->Iterations(10)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

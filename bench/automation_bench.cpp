// The screen and mouse work on a real X server: one 477 x 477 capture, and
// one level-3 move's mouse work beyond the time it spends in its waits.
#include "automation_bench.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "helper.h"
#include "move_plan.h"
#include "x11_desktop.h"

namespace devyatik::bench {
namespace {

using Clock = std::chrono::steady_clock;

// Passes every call on and adds up the time actually spent in waits.
class WaitTimingDesktop final : public Desktop {
public:
    explicit WaitTimingDesktop(Desktop& inner) : inner_(inner) {}

    std::optional<std::string> InputProblem() const override { return inner_.InputProblem(); }
    std::optional<std::string> CaptureProblem() const override { return inner_.CaptureProblem(); }
    TPoint PointerPosition() override { return inner_.PointerPosition(); }
    bool MovePointer(TPoint to) override { return inner_.MovePointer(to); }
    bool LeftDown() override { return inner_.LeftDown(); }
    bool LeftUp() override { return inner_.LeftUp(); }
    bool TypeDigit(int digit) override { return inner_.TypeDigit(digit); }
    void Wait(int milliseconds) override {
        const auto start = Clock::now();
        inner_.Wait(milliseconds);
        waited += Clock::now() - start;
    }
    bool CopyScreen(TPoint topLeft, Bitmap& into) override { return inner_.CopyScreen(topLeft, into); }

    Clock::duration waited{};

private:
    Desktop& inner_;
};

std::shared_ptr<X11Desktop> desktop;

void BM_Capture477(benchmark::State& state) {
    Bitmap picture;
    picture.Resize(477, 477);
    for (auto _ : state) benchmark::DoNotOptimize(desktop->CopyScreen({100, 80}, picture));
}

// "Координаты" on a screen with no board: the copy of the area that could
// hold the largest board under the pointer, searched, and the 53-px board
// taken; the whole command as a player waits for it.
void BM_CoordinatesOnScreen(benchmark::State& state) {
    THelper helper(*desktop);
    desktop->MovePointer({600, 300});
    for (auto _ : state) benchmark::DoNotOptimize(helper.Prepare());
}

// Reported time: the move's whole duration less what its two waits took,
// so that the figure is the mouse work itself, with the waits measured.
void BM_Level3MoveBeyondWaits(benchmark::State& state) {
    WaitTimingDesktop timed(*desktop);
    const MovePlan plan = PlanMove(TAutomaticLevel::alLevel3, TRect{100, 80, 577, 557}, {4, 4}, 5);
    Clock::duration totalWaits{};
    for (auto _ : state) {
        timed.waited = {};
        const auto start = Clock::now();
        CarryOut(plan, timed);
        const auto whole = Clock::now() - start;
        totalWaits += timed.waited;
        state.SetIterationTime(std::chrono::duration<double>(whole - timed.waited).count());
    }
    state.counters["waits_ms"] =
        std::chrono::duration<double, std::milli>(totalWaits).count() / static_cast<double>(state.iterations());
}

}  // namespace

bool RegisterAutomationBenchmarks() {
    desktop = X11Desktop::Open();
    if (!desktop || desktop->InputProblem()) return false;
    benchmark::RegisterBenchmark("BM_Capture477", BM_Capture477)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_CoordinatesOnScreen", BM_CoordinatesOnScreen)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Level3MoveBeyondWaits", BM_Level3MoveBeyondWaits)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    return true;
}

}  // namespace devyatik::bench

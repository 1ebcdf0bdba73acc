// The Wayland backend's capture: the 477 x 477 board area cut out of the
// latest PipeWire frame, on a 1920 x 1080 monitor at scale 1 and at scale 2
// (a 3840 x 2160 frame). Beside it, a plain memcpy of the same rows from the
// same frame: the floor any cut can reach, so that the ratio is what the
// sampling at logical pixels costs. The frame lies in a plain buffer, as the
// stream keeps its latest one; its delivery is not measured here.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "screen_streams.h"

namespace devyatik::bench {
namespace {

constexpr int kLogicalWidth = 1920, kLogicalHeight = 1080;
constexpr int kArea = 477;
constexpr TPoint kTopLeft{100, 80};  // where BM_Capture477 copies from on X11

struct Frame {
    int scale = 1;
    std::vector<std::uint8_t> bytes;
    FrameView view;
    std::string name;  // its size, for the console
};

// Each pixel's bytes spell its place, so that a cut from the wrong place
// shows.
std::uint32_t PatternArgb(int x, int y) {
    return 0xFF000000u | static_cast<std::uint32_t>((x >> 8) | (y >> 8) << 4) << 16 |
           static_cast<std::uint32_t>(y & 0xFF) << 8 | static_cast<std::uint32_t>(x & 0xFF);
}

const Frame& FrameAt(int scale) {
    static std::vector<Frame> frames(3);
    Frame& f = frames.at(static_cast<std::size_t>(scale));
    if (f.bytes.empty()) {
        const int width = kLogicalWidth * scale, height = kLogicalHeight * scale, stride = width * 4;
        f.scale = scale;
        f.bytes.resize(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint32_t argb = PatternArgb(x, y);
                std::uint8_t* p = f.bytes.data() + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4;
                p[0] = argb & 0xFF, p[1] = argb >> 8 & 0xFF, p[2] = argb >> 16 & 0xFF, p[3] = 0;  // BGRx
            }
        f.view = {f.bytes.data(), width, height, stride, FramePixelOrder::BGRx};
        f.name = std::to_string(width) + "x" + std::to_string(height) + " frame";
    }
    return f;
}

// The frame pixel a logical pixel's centre falls on.
int Sampled(int logical, int scale) { return logical * scale + scale / 2; }

// A cut that returned early or read the wrong pixels would make the figure
// meaningless, so the corners and the middle are checked after the loop.
bool CutIsRight(const Bitmap& picture, int scale) {
    for (const auto [x, y] : {TPoint{0, 0}, TPoint{kArea - 1, 0}, TPoint{0, kArea - 1}, TPoint{kArea - 1, kArea - 1},
                              TPoint{kArea / 2, kArea / 2}})
        if (picture.Pixel(x, y) != PatternArgb(Sampled(kTopLeft.X + x, scale), Sampled(kTopLeft.Y + y, scale)))
            return false;
    return true;
}

void BM_PortalCut477(benchmark::State& state) {
    const Frame& frame = FrameAt(static_cast<int>(state.range(0)));
    const SharedMonitor monitor{0, {0, 0}, kLogicalWidth, kLogicalHeight};
    state.SetLabel(frame.name);
    Bitmap picture;
    picture.Resize(kArea, kArea);
    for (auto _ : state) {
        CopyFromFrame(frame.view, monitor, kTopLeft, picture);
        benchmark::DoNotOptimize(picture.Pixels.data());
        benchmark::ClobberMemory();
    }
    state.counters["right_pixels"] = CutIsRight(picture, frame.scale) ? 1 : 0;
}
BENCHMARK(BM_PortalCut477)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The rows the cut samples, each copied whole: same bytes out, no sampling,
// no change of pixel order.
void BM_PortalCopyFloor477(benchmark::State& state) {
    const Frame& frame = FrameAt(static_cast<int>(state.range(0)));
    state.SetLabel(frame.name);
    Bitmap picture;
    picture.Resize(kArea, kArea);
    const std::uint8_t* first = frame.view.Data +
                                static_cast<std::size_t>(Sampled(kTopLeft.Y, frame.scale)) * frame.view.Stride +
                                static_cast<std::size_t>(kTopLeft.X * frame.scale) * 4;
    const std::size_t rowStep = static_cast<std::size_t>(frame.scale) * frame.view.Stride;
    for (auto _ : state) {
        for (int y = 0; y < kArea; ++y)
            std::memcpy(picture.Pixels.data() + static_cast<std::size_t>(y) * kArea, first + y * rowStep, kArea * 4);
        benchmark::DoNotOptimize(picture.Pixels.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PortalCopyFloor477)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace devyatik::bench

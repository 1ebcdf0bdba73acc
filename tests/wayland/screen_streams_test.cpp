// Pictures and points between the desktop layout and the monitors' frames.
#include <gtest/gtest.h>

#include <vector>

#include "desktop.h"
#include "screen_streams.h"

namespace devyatik {
namespace {

// A frame whose every pixel tells where it is: red = x, green = y, blue =
// the frame's mark, in the byte order asked for.
struct PatternFrame {
    int Width, Height, Stride;
    std::vector<std::uint8_t> Bytes;

    PatternFrame(int width, int height, FramePixelOrder order, std::uint8_t mark = 7)
        : Width(width), Height(height), Stride(width * 4 + 8), Bytes(static_cast<std::size_t>(Stride) * height, 0xEE) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = &Bytes[static_cast<std::size_t>(y) * Stride + static_cast<std::size_t>(x) * 4];
                const std::uint8_t r = static_cast<std::uint8_t>(x), g = static_cast<std::uint8_t>(y), b = mark;
                switch (order) {
                    case FramePixelOrder::BGRx: p[0] = b, p[1] = g, p[2] = r, p[3] = 0xFF; break;
                    case FramePixelOrder::RGBx: p[0] = r, p[1] = g, p[2] = b, p[3] = 0xFF; break;
                    case FramePixelOrder::xRGB: p[0] = 0xFF, p[1] = r, p[2] = g, p[3] = b; break;
                    case FramePixelOrder::xBGR: p[0] = 0xFF, p[1] = b, p[2] = g, p[3] = r; break;
                }
            }
    }
    FrameView View(FramePixelOrder order) const { return {Bytes.data(), Width, Height, Stride, order}; }
};

constexpr std::uint32_t Argb(int r, int g, int b) {
    return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}

TEST(CopyFromFrame, ReadsEveryByteOrderAlike) {
    for (const FramePixelOrder order :
         {FramePixelOrder::BGRx, FramePixelOrder::RGBx, FramePixelOrder::xRGB, FramePixelOrder::xBGR}) {
        const PatternFrame frame(64, 48, order);
        Bitmap into;
        into.Resize(4, 3);
        CopyFromFrame(frame.View(order), SharedMonitor{1, {0, 0}, 64, 48}, {10, 20}, into);
        EXPECT_EQ(into.Pixel(0, 0), Argb(10, 20, 7)) << static_cast<int>(order);
        EXPECT_EQ(into.Pixel(3, 2), Argb(13, 22, 7)) << static_cast<int>(order);
    }
}

// The monitor at (100, 50) in the layout: an area reaching past its corner
// gets the monitor's part, and the rest keeps what was there.
TEST(CopyFromFrame, CopiesOnlyTheMonitorsPartOfTheArea) {
    const PatternFrame frame(40, 30, FramePixelOrder::BGRx);
    Bitmap into;
    into.Resize(20, 20, Desktop::kOffScreenColour);
    CopyFromFrame(frame.View(FramePixelOrder::BGRx), SharedMonitor{1, {100, 50}, 40, 30}, {130, 65}, into);
    EXPECT_EQ(into.Pixel(0, 0), Argb(30, 15, 7));
    EXPECT_EQ(into.Pixel(9, 14), Argb(39, 29, 7));    // the monitor's last pixel
    EXPECT_EQ(into.Pixel(10, 0), Desktop::kOffScreenColour);  // right of it
    EXPECT_EQ(into.Pixel(0, 15), Desktop::kOffScreenColour);  // below it
}

// At 200 % the frame has two pixels each way for each logical one: the
// copy has the layout's pixels, taken from each one's centre.
TEST(CopyFromFrame, SamplesAScaledMonitorAtLogicalPixels) {
    const PatternFrame frame(200, 100, FramePixelOrder::BGRx);
    Bitmap into;
    into.Resize(3, 2);
    CopyFromFrame(frame.View(FramePixelOrder::BGRx), SharedMonitor{1, {0, 0}, 100, 50}, {10, 5}, into);
    EXPECT_EQ(into.Pixel(0, 0), Argb(21, 11, 7));
    EXPECT_EQ(into.Pixel(2, 1), Argb(25, 13, 7));
}

TEST(CopyFromFrame, LeavesTheBitmapAloneForAFrameItCannotRead) {
    const PatternFrame frame(40, 30, FramePixelOrder::BGRx);
    FrameView narrowStride = frame.View(FramePixelOrder::BGRx);
    narrowStride.Stride = 40 * 4 - 1;
    Bitmap into;
    into.Resize(5, 5, 0xFF010203u);
    CopyFromFrame(narrowStride, SharedMonitor{1, {0, 0}, 40, 30}, {0, 0}, into);
    CopyFromFrame(FrameView{}, SharedMonitor{1, {0, 0}, 40, 30}, {0, 0}, into);
    CopyFromFrame(frame.View(FramePixelOrder::BGRx), SharedMonitor{1, {0, 0}, 0, 0}, {0, 0}, into);
    EXPECT_EQ(into.Pixels, std::vector<std::uint32_t>(25, 0xFF010203u));
}

TEST(FramePointToLayout, TakesTheCursorBackToLogicalPixels) {
    const SharedMonitor scaled{1, {1280, -200}, 1920, 1080};
    EXPECT_EQ(FramePointToLayout(scaled, 3840, 2160, {100, 61}), (TPoint{1330, -170}));
    EXPECT_EQ(FramePointToLayout(scaled, 1920, 1080, {100, 61}), (TPoint{1380, -139}));
    // At 150 % the pointer at 799 is reported at 1199 by KWin (rounded) and
    // at 1198 by mutter (cut); both are 799, not the 798 covering 1198.
    const SharedMonitor oneAndAHalf{1, {0, 0}, 800, 600};
    EXPECT_EQ(FramePointToLayout(oneAndAHalf, 1200, 900, {1199, 899}), (TPoint{799, 599}));
    EXPECT_EQ(FramePointToLayout(oneAndAHalf, 1200, 900, {1198, 898}), (TPoint{799, 599}));
    EXPECT_EQ(FramePointToLayout(oneAndAHalf, 1200, 900, {152, 150}), (TPoint{101, 100}));
    // At 125 %, 2 is reported as 3 (2.5 rounded up) and 3 as 4 (3.75).
    const SharedMonitor oneAndAQuarter{1, {0, 0}, 800, 600};
    EXPECT_EQ(FramePointToLayout(oneAndAQuarter, 1000, 750, {3, 4}), (TPoint{2, 3}));
}

TEST(PlaceOnMonitors, FindsTheMonitorOrTheNearestEdge) {
    const std::vector<SharedMonitor> monitors = {{42, {0, 0}, 1280, 800}, {43, {1280, -200}, 1920, 1080}};
    const struct {
        TPoint Point;
        std::size_t Monitor;
        double X, Y;
    } rows[] = {
        {{0, 0}, 0, 0, 0},
        {{1279, 799}, 0, 1279, 799},
        {{1280, 0}, 1, 0, 200},
        {{1300, -200}, 1, 20, 0},
        {{-40, 900}, 0, 0, 799},       // below and left of both
        {{5000, 5000}, 1, 1919, 1079},  // far right and down
    };
    for (const auto& row : rows) {
        const auto place = PlaceOnMonitors(monitors, row.Point);
        ASSERT_TRUE(place);
        EXPECT_EQ(place->Monitor, row.Monitor) << row.Point.X << "," << row.Point.Y;
        EXPECT_EQ(place->X, row.X) << row.Point.X << "," << row.Point.Y;
        EXPECT_EQ(place->Y, row.Y) << row.Point.X << "," << row.Point.Y;
    }
    EXPECT_FALSE(PlaceOnMonitors({}, {0, 0}));
}

}  // namespace
}  // namespace devyatik

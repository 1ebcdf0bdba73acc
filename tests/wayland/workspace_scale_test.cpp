// Telling KDE Plasma's desktop and the scale of a stream the portal did not place.
#include <gtest/gtest.h>

#include "workspace_scale.h"

namespace devyatik {
namespace {

TEST(SharesOneWorkspaceStream, OnlyWhereTheDesktopListNamesKde) {
    const struct {
        const char* Desktop;
        bool One;
    } rows[] = {{"KDE", true},          {"GNOME", false},   {"ubuntu:GNOME", false}, {"", false},
                {"X-Generic:KDE", true}, {"KDEX", false},    {"kde", false},          {"KDE:", true},
                {":", false},           {"LXQt:KDE", true}};
    for (const auto& row : rows) EXPECT_EQ(SharesOneWorkspaceStream(row.Desktop), row.One) << row.Desktop;
}

// Two sightings of the pointer, in the stream's pixels as the portal sized
// it, give the scale; a pointer held at an edge or moved by someone else
// gives none, and the sizes stay as they were.
TEST(ScaleFromSightings, ReadsTheScaleOrNothing) {
    const struct {
        const char* Name;
        PointerSighting First, Second;
        std::optional<double> Scale;
    } rows[] = {
        {"AsSent", {{120, 50}, {120, 50}}, {{480, 200}, {480, 200}}, 1.0},
        {"Doubled", {{240, 135}, {480, 270}}, {{960, 540}, {1920, 1080}}, 2.0},
        {"CursorHungFromItsCorner", {{240, 135}, {470, 260}}, {{960, 540}, {1910, 1070}}, 2.0},
        // Whole frame pixels, cut from the logical place times the scale.
        {"OneAndAHalf", {{75, 56}, {112, 84}}, {{300, 225}, {450, 337}}, 1.5},
        {"OneAndAQuarter", {{100, 62}, {125, 77}}, {{400, 250}, {500, 312}}, 1.25},
        {"HeldAtTheEdge", {{120, 50}, {120, 50}}, {{480, 200}, {130, 60}}, std::nullopt},
        {"AxesDisagree", {{120, 50}, {120, 50}}, {{480, 200}, {960, 200}}, std::nullopt},
        {"TheSamePointTwice", {{120, 50}, {120, 50}}, {{120, 50}, {120, 50}}, std::nullopt},
    };
    for (const auto& row : rows) {
        const auto scale = ScaleFromSightings(row.First, row.Second);
        ASSERT_EQ(scale.has_value(), row.Scale.has_value()) << row.Name;
        if (scale) {
            EXPECT_DOUBLE_EQ(*scale, *row.Scale) << row.Name;
        }
    }
}

TEST(ScaleFromSightings, MeasuresInPointerPixelsWhatTheFramesShowLarger) {
    const SharedMonitor workspace{70, {0, 0}, 3840, 2160, false};
    const SharedMonitor logical = InPointerPixels(workspace, 2.0);
    EXPECT_EQ(logical.Width, 1920);
    EXPECT_EQ(logical.Height, 1080);
    EXPECT_EQ(logical.Node, 70u);
    EXPECT_EQ(ToPointerPixels(workspace, 2.0, {1001, 400}), (TPoint{501, 200}));
    EXPECT_EQ(InPointerPixels({70, {0, 0}, 2880, 1800, false}, 1.5).Width, 1920);
}

}  // namespace
}  // namespace devyatik

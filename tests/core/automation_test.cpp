/*
 * Checks how a move becomes mouse steps, how a capture takes the board's rectangle and picture,
 * and when a run refuses to move. The plan tests compare PlanMove's steps as text, and CarryOut
 * then plays one such plan on a RecordingDesktop, whose log shows the calls made. The Prepare
 * tests place the pointer first, since the rectangle is measured from it, then look at MapRect and
 * BMP.
 */
#include <gtest/gtest.h>

#include "boards.h"
#include "helper.h"
#include "move_plan.h"
#include "recording_desktop.h"

namespace devyatik {
namespace {

using L = TAutomaticLevel;

struct PlanCase {
    const char* name;
    L level;
    TRect mapRect;
    TPoint cell;
    int digit;
    // One step a line, each ended by a newline; an empty text is a plan with no steps.
    const char* steps;
    // GoogleTest finds this by argument-dependent lookup and shows the case's name instead of the
    // struct's bytes.
    friend void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }
};

class Plan : public ::testing::TestWithParam<PlanCase> {};

TEST_P(Plan, GivesTheStepsOfTheMove) {
    const auto& c = GetParam();
    EXPECT_EQ(Describe(PlanMove(c.level, c.mapRect, c.cell, c.digit)), c.steps);
}

// The side is 1024 - 547 = 477 px, nine cells of 53, so the centre of cell (2, 0) is 547 + 2 * 53
// + 26 = 679 across and 300 + 26 = 326 down.
constexpr TRect kBoard{547, 300, 1024, 777};

// The digits are aimed at 30 px apart, in three rows of three round the cell: 7 is 30 left and 30
// down. In row 0 all of them lie 30 further down, so 7 goes from 326 to 386; in row 8 they lie 45
// higher, so 3 goes from 750 to 675. The names become test names, so they must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Moves, Plan,
    ::testing::Values(
        PlanCase{"none", L::alNone, kBoard, {2, 0}, 7, ""},
        PlanCase{"level1_stays_on_the_cell", L::alLevel1, kBoard, {2, 0}, 7, "save\nmove 679,326\n"},
        PlanCase{"level2_stays_on_the_digit", L::alLevel2, kBoard, {2, 0}, 7,
                 "save\nmove 679,326\ndown\nup\nwait 400\nmove 649,386\nwait 400\n"},
        PlanCase{"level3_top_row_picker_below", L::alLevel3, kBoard, {2, 0}, 7,
                 "save\nmove 679,326\ndown\nup\nwait 400\nmove 649,386\nwait 400\ndown\nup\nrestore\n"},
        PlanCase{"level3_bottom_row_picker_above", L::alLevel3, kBoard, {8, 8}, 3,
                 "save\nmove 997,750\ndown\nup\nwait 400\nmove 1027,675\nwait 400\ndown\nup\nrestore\n"},
        PlanCase{"level3_middle_five_clicks_twice_in_place", L::alLevel3, kBoard, {4, 4}, 5,
                 "save\nmove 785,538\ndown\nup\nwait 400\nmove 785,538\nwait 400\ndown\nup\nrestore\n"},
        PlanCase{"row0_digit5_shifts_30_down", L::alLevel2, kBoard, {0, 0}, 5,
                 "save\nmove 573,326\ndown\nup\nwait 400\nmove 573,356\nwait 400\n"},
        PlanCase{"row8_digit5_shifts_45_up", L::alLevel2, kBoard, {0, 8}, 5,
                 "save\nmove 573,750\ndown\nup\nwait 400\nmove 573,705\nwait 400\n"},
        PlanCase{"row7_is_not_shifted", L::alLevel2, kBoard, {0, 7}, 9,
                 "save\nmove 573,697\ndown\nup\nwait 400\nmove 603,727\nwait 400\n"},
        PlanCase{"no_capture_measures_from_the_screen_corner", L::alLevel1, TRect{}, {3, 2}, 1,
                 "save\nmove 185,132\n"},
        PlanCase{"negative_left", L::alLevel2, TRect{-33, 10, 444, 487}, {0, 1}, 1,
                 "save\nmove -7,89\ndown\nup\nwait 400\nmove -37,59\nwait 400\n"},
        PlanCase{"digit_outside_1_to_9_has_no_offset", L::alLevel2, kBoard, {4, 4}, 0,
                 "save\nmove 785,538\ndown\nup\nwait 400\nmove 785,538\nwait 400\n"}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST(CarryOut, MovesBackToWherePointerWas) {
    RecordingDesktop desktop({10, 20});
    // The plan does not know the pointer's place: its save step reads it while being carried out,
    // and its restore step moves back to what was read.
    CarryOut(PlanMove(L::alLevel3, kBoard, {4, 4}, 1), desktop);
    const std::vector<std::string> expected{"pointer 10,20", "move 785,538", "down", "up", "wait 400",
                                            "move 755,508",  "wait 400",     "down", "up", "move 10,20"};
    EXPECT_EQ(desktop.log, expected);
    EXPECT_EQ(desktop.pointer, (TPoint{10, 20}));
}

TEST(Prepare, TakesTheBoardFromThePointerAndCopiesIt) {
    RecordingDesktop desktop({600, 300});
    THelper helper(desktop);
    EXPECT_TRUE(helper.Prepare());
    // The pointer stands on the top edge, one cell in from the left: 600 - 53 = 547, and the top
    // is its own 300.
    EXPECT_EQ(helper.MapRect(), (TRect{547, 300, 1024, 777}));
    // The screen around the pointer as far as the largest board reaches (9 x 128 + 8 px), on the screen.
    EXPECT_EQ(desktop.log, (std::vector<std::string>{"pointer 600,300", "copy 0,0 1761x1080"}));
    // Right and bottom are exclusive: the last picture column, 476, is screen column 547 + 476 =
    // 1023.
    ASSERT_EQ(helper.BMP().Width, 477);
    ASSERT_EQ(helper.BMP().Height, 477);
    EXPECT_EQ(helper.BMP().Pixel(0, 0), RecordingDesktop::ScreenPixel(547, 300));
    EXPECT_EQ(helper.BMP().Pixel(476, 476), RecordingDesktop::ScreenPixel(1023, 776));

    desktop.pointer = {700, 100};  // a second capture replaces rectangle and picture
    helper.Prepare();
    EXPECT_EQ(helper.MapRect(), (TRect{647, 100, 1124, 577}));
    EXPECT_EQ(helper.BMP().Width, 477);
    EXPECT_EQ(helper.BMP().Pixel(0, 0), RecordingDesktop::ScreenPixel(647, 100));
}

// Areas past the screen's edges are copied all the same, the part off the
// screen in one colour.
TEST(Prepare, AreasPastTheScreenEdgesAreFilled) {
    RecordingDesktop desktop({20, 10}, {0, 0, 1024, 768});
    THelper helper(desktop);
    helper.Prepare();
    // With the left at 20 - 53 = -33, picture columns 0 to 32 lie off the screen and column 33 is
    // screen column 0; picture row 5 is screen row 10 + 5 = 15.
    EXPECT_EQ(helper.MapRect().Left, -33);
    EXPECT_EQ(helper.BMP().Pixel(0, 0), Desktop::kOffScreenColour);
    EXPECT_EQ(helper.BMP().Pixel(32, 5), Desktop::kOffScreenColour);
    EXPECT_EQ(helper.BMP().Pixel(33, 5), RecordingDesktop::ScreenPixel(0, 15));

    // Now the board starts at 947, 700, so the screen's last pixel, 1023, 767, falls at 76, 67,
    // and one further either way is off the screen.
    desktop.pointer = {1000, 700};
    helper.Prepare();
    EXPECT_EQ(helper.BMP().Pixel(0, 0), RecordingDesktop::ScreenPixel(947, 700));
    EXPECT_EQ(helper.BMP().Pixel(76, 67), RecordingDesktop::ScreenPixel(1023, 767));
    EXPECT_EQ(helper.BMP().Pixel(77, 67), Desktop::kOffScreenColour);
    EXPECT_EQ(helper.BMP().Pixel(76, 68), Desktop::kOffScreenColour);
    EXPECT_EQ(helper.BMP().Pixel(476, 476), Desktop::kOffScreenColour);
}

TEST(Prepare, AFailedCopyKeepsThePictureButTakesTheRectangle) {
    RecordingDesktop desktop({600, 300});
    THelper helper(desktop);
    helper.Prepare();
    // The pointer is still read when the copy fails: MapRect follows it to 100 - 53 = 47 while BMP
    // keeps the first capture, so after a false result the two no longer match.
    desktop.captureProblem = "no screen";
    desktop.pointer = {100, 100};
    EXPECT_FALSE(helper.Prepare());
    EXPECT_EQ(helper.MapRect(), (TRect{47, 100, 524, 577}));
    EXPECT_EQ(helper.BMP().Pixel(0, 0), RecordingDesktop::ScreenPixel(547, 300));
}

// A screen of noise holds no board: at any level above none the move is not
// made, here or with the mouse, and the level goes back to none with a
// reason; without automation the move is made here as always. Before any
// capture a level is refused the same way.
TEST(Run, MakesNoMoveWhereNoBoardWasCaptured) {
    // Only cell (0, 0) is empty and its row lacks only 5, so there is a move to find.
    const std::string oneHole =
        "0" "34678912672195348198342567859761423426853791713924856961537284287419635345286179";
    for (const bool captured : {true, false}) {
        for (const std::uint8_t level : {0, 1, 2, 3}) {
            RecordingDesktop desktop({600, 300});
            THelper helper(desktop);
            if (captured) helper.Prepare();
            helper.SetAutomaticLevel(level);
            helper.SetDigitMap(std::string_view(oneHole));
            // Drops what Prepare logged, so anything in the log afterwards comes from Run.
            desktop.log.clear();
            helper.Run();
            EXPECT_TRUE(desktop.log.empty()) << int(level);
            if (level == 0) {
                EXPECT_FALSE(helper.MoveProblem());
                EXPECT_EQ(helper.Step().Value, 5);
                continue;
            }
            ASSERT_TRUE(helper.MoveProblem()) << int(level);
            // The reason tells the two cases apart: a capture without a board, or no capture yet.
            EXPECT_NE(helper.MoveProblem()->find(captured ? "не найдено поле игры" : "«Координаты»"),
                      std::string::npos)
                << *helper.MoveProblem();
            EXPECT_EQ(helper.Step(), cNO_MOVE);
            EXPECT_EQ(helper.GetCellValue({0, 0}), 0);
            EXPECT_EQ(helper.AutomaticLevel(), TAutomaticLevel::alNone);
        }
    }
}

}  // namespace
}  // namespace devyatik

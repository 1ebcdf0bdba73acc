// "Координаты" over the real games: their screenshots (with the boards the
// games themselves hold, tests/data/games/index.tsv) shown on a recording
// desktop, the pointer resting on the board. The board under the pointer
// is found whatever its size, read, and then places the mouse's clicks.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "helper.h"
#include "image_file.h"
#include "move_plan.h"
#include "recording_desktop.h"

namespace devyatik {
namespace {

struct GameShot {
    std::string File;
    std::string Board;  // as the game holds it
    TPoint OnBoard;     // a point over the board
    friend void PrintTo(const GameShot& s, std::ostream* os) { *os << s.File; }
};

std::vector<GameShot> GameShots() {
    std::vector<GameShot> shots;
    std::ifstream index(std::string(DEVYATIK_SOURCE_DIR) + "/tests/data/games/index.tsv");
    for (std::string line; std::getline(index, line);) {
        std::istringstream fields(line);
        GameShot shot;
        std::string game, size, point;
        if (!std::getline(fields, shot.File, '\t') || !std::getline(fields, shot.Board, '\t') ||
            !std::getline(fields, game, '\t') || !std::getline(fields, size, '\t') || !std::getline(fields, point))
            continue;
        shot.OnBoard = {std::stoi(point), std::stoi(point.substr(point.find(',') + 1))};
        shots.push_back(shot);
    }
    return shots;
}

class BoardUnderPointer : public ::testing::TestWithParam<GameShot> {
protected:
    void SetUp() override {
        desktop.picture = LoadImageFile(std::string(DEVYATIK_SOURCE_DIR) + "/tests/data/games/" + GetParam().File);
        desktop.screen = {0, 0, desktop.picture.Width, desktop.picture.Height};
    }
    RecordingDesktop desktop;
};

TEST(GameShots, AreListed) { EXPECT_GE(GameShots().size(), 6u); }

// Wherever the pointer rests on the board, the same board is found and read.
TEST_P(BoardUnderPointer, IsFoundAndReadFromAnywhereOnIt) {
    THelper helper(desktop);
    desktop.pointer = GetParam().OnBoard;
    ASSERT_TRUE(helper.Prepare());
    ASSERT_TRUE(helper.Reading().has_value()) << "no board read";
    EXPECT_EQ(helper.Reading()->Text(), GetParam().Board);
    const TRect board = helper.MapRect();
    EXPECT_TRUE(helper.BoardPlace().Holds(GetParam().OnBoard));

    // Near each corner of the board and on its top edge (the old reference point).
    const double pitch = helper.BoardPlace().Pitch();
    const int in = static_cast<int>(pitch / 3);
    for (const TPoint p : {TPoint{board.Left + in, board.Top + in}, TPoint{board.Right - in, board.Top + in},
                           TPoint{board.Left + in, board.Bottom - in}, TPoint{board.Right - in, board.Bottom - in},
                           TPoint{board.Left + static_cast<int>(pitch), board.Top}}) {
        desktop.pointer = p;
        ASSERT_TRUE(helper.Prepare());
        EXPECT_EQ(helper.MapRect(), board) << "pointer at " << p.X << "," << p.Y;
        ASSERT_TRUE(helper.Reading().has_value()) << "pointer at " << p.X << "," << p.Y;
        EXPECT_EQ(helper.Reading()->Text(), GetParam().Board) << "pointer at " << p.X << "," << p.Y;
    }

    // The preview shows the board from its top-left corner, at true size.
    EXPECT_EQ(helper.BMP().Pixel(0, 0), desktop.picture.Pixel(board.Left, board.Top));
    EXPECT_EQ(helper.BMP().Pixel(100, 60), desktop.picture.Pixel(board.Left + 100, board.Top + 60));
}

// The move's click lands in the middle of its cell, however large the cells:
// every cell's centre is a pitch from its neighbours' and inside the board.
TEST_P(BoardUnderPointer, PlacesEveryCellsClickFromTheFoundLines) {
    THelper helper(desktop);
    desktop.pointer = GetParam().OnBoard;
    ASSERT_TRUE(helper.Prepare());
    const BoardPlace& place = helper.BoardPlace();
    const double pitch = place.Pitch();
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const MovePlan plan = PlanMove(TAutomaticLevel::alLevel1, place, {x, y}, 1);
            const TPoint at = plan.begin()[1].point;
            EXPECT_NEAR(at.X, place.Columns[0] + (x + 0.5) * pitch, 2.0) << x << "," << y;
            EXPECT_NEAR(at.Y, place.Rows[0] + (y + 0.5) * pitch, 2.0) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Games, BoardUnderPointer, ::testing::ValuesIn(GameShots()), [](const auto& tested) {
    std::string name = tested.param.File.substr(0, tested.param.File.find('.'));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

}  // namespace
}  // namespace devyatik

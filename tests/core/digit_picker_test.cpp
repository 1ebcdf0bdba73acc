// The digit picker a game opens on a click, found in pictures of the screen
// round the cell taken before and after the click (tests/data/pickers: GNOME
// Sudoku at three sizes and at scale 2, KSudoku and Solo, which open none,
// and the stand-in game). Where the buttons are comes from the game's own
// geometry, measured on its pictures, never from the finder.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "digit_picker.h"
#include "image_file.h"

namespace devyatik {
namespace {

struct PickerShot {
    std::string Before, After, Game;
    TRect Cell;
    bool Opens = false;
    TPoint Middle, Step;    // the middle button's centre; the buttons' steps across and down
    std::string Layout;     // the digits, top row first
    friend void PrintTo(const PickerShot& s, std::ostream* os) { *os << s.After; }
};

std::string DataDir() { return std::string(DEVYATIK_SOURCE_DIR) + "/tests/data/pickers/"; }

std::vector<PickerShot> PickerShots() {
    std::vector<PickerShot> shots;
    std::ifstream index(DataDir() + "index.tsv");
    for (std::string line; std::getline(index, line);) {
        std::istringstream fields(line);
        PickerShot s;
        std::string cell, picker;
        if (!std::getline(fields, s.Before, '\t') || !std::getline(fields, s.After, '\t') ||
            !std::getline(fields, s.Game, '\t') || !std::getline(fields, cell, '\t') || !std::getline(fields, picker))
            continue;
        int x = 0, y = 0, w = 0, h = 0;
        char comma = 0;
        std::istringstream(cell) >> x >> comma >> y >> comma >> w >> comma >> h;
        s.Cell = {x, y, x + w, y + h};
        s.Opens = picker != "-";
        if (s.Opens) {
            std::istringstream p(picker);
            p >> s.Middle.X >> comma >> s.Middle.Y >> s.Step.X >> comma >> s.Step.Y >> s.Layout;
        }
        shots.push_back(s);
    }
    return shots;
}

class PickerInGame : public ::testing::TestWithParam<PickerShot> {};

TEST_P(PickerInGame, EachDigitsButtonIsFoundWhereTheGameDrewIt) {
    const PickerShot& s = GetParam();
    const auto picker = FindDigitPicker(LoadImageFile(DataDir() + s.Before), LoadImageFile(DataDir() + s.After), s.Cell);
    ASSERT_EQ(picker.has_value(), s.Opens);
    if (!s.Opens) return;
    for (int place = 0; place < 9; ++place) {
        const int digit = s.Layout.at(static_cast<std::size_t>(place)) - '0';
        const TPoint truth{s.Middle.X + (place % 3 - 1) * s.Step.X, s.Middle.Y + (place / 3 - 1) * s.Step.Y};
        const TPoint found = picker->Centre(digit);
        // Inside the button the game drew: its buttons fill their steps but
        // for a gap of a few pixels.
        EXPECT_LE(std::abs(found.X - truth.X), s.Step.X / 2 - 4) << "digit " << digit;
        EXPECT_LE(std::abs(found.Y - truth.Y), s.Step.Y / 2 - 4) << "digit " << digit;
        EXPECT_TRUE(picker->Holds(digit, truth)) << "digit " << digit;
    }
}

INSTANTIATE_TEST_SUITE_P(Games, PickerInGame, ::testing::ValuesIn(PickerShots()), [](const auto& tested) {
    std::string name = tested.param.After.substr(0, tested.param.After.find("-after"));
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(FindDigitPicker, NothingChangedOrPicturesThatDoNotMatch) {
    const Bitmap after = LoadImageFile(DataDir() + "gnome-740x686-top-after.png");
    EXPECT_FALSE(FindDigitPicker(after, after, {255, 256, 319, 320}));
    Bitmap smaller;
    smaller.Resize(after.Width - 1, after.Height);
    EXPECT_FALSE(FindDigitPicker(smaller, after, {255, 256, 319, 320}));
    EXPECT_FALSE(FindDigitPicker(Bitmap{}, Bitmap{}, {}));
}

}  // namespace
}  // namespace devyatik

// Boards drawn at any pitch and whole screens are what their rows say: the
// lines at their places, digits scaled with the pitch, each game look's own
// fills and inks, and every screen's boards wholly on it, apart, and where
// the finder's tests expect them.
#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <set>

#include "draw_capture.h"
#include "game_looks.h"
#include "grid_painter.h"
#include "search_scenes.h"
#include "test_names.h"

using namespace devyatik::drawing;

namespace {

// Games draw digits at 0.5 to 0.6 of the pitch; a whole-pixel height may
// miss that share by half a pixel.
constexpr double kLeastDigitShare = 0.5, kMostDigitShare = 0.6;
constexpr int kHeightTolerance = 1;  // hinting rounds a digit's top and bottom
constexpr int kMargin = 12;          // of background round a board drawn alone

int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The board alone with a margin round it, its corner at (kMargin, kMargin).
QImage DrawAlone(CaptureStyle style, const BoardPicture& picture) {
    style.CaptureSize = BoardPixels(style.Lines) + 2 * kMargin;
    style.Dx = style.Dy = kMargin;
    return DrawCapture(style, picture);
}

QRect Cell(const CaptureStyle& style, int column, int row) {
    return CellInterior(style.Lines, column, row).translated(kMargin, kMargin);
}

// The pixels in `area` at most `near` from `ink`.
QRect InkExtent(const QImage& image, const QRect& area, QRgb ink, int near) {
    QRect extent;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (Distance(image.pixel(x, y), ink) <= near) extent |= QRect(x, y, 1, 1);
    return extent;
}

// The pixels in `area` closer to the ink than to any of the `others` (the
// cell, and the background showing in a rounded tile's corners).
QRect DigitExtent(const QImage& image, const QRect& area, QRgb ink, std::initializer_list<QRgb> others) {
    QRect extent;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int toInk = Distance(image.pixel(x, y), ink);
            if (std::all_of(others.begin(), others.end(), [&](QRgb o) { return toInk < Distance(image.pixel(x, y), o); }))
                extent |= QRect(x, y, 1, 1);
        }
    return extent;
}

std::vector<CaptureStyle> PitchedLooks() {
    std::vector<CaptureStyle> rows;
    for (const CaptureStyle& look : GameLooks()) {
        for (const double pitch : {16.0, 52.5, 128.0}) rows.push_back(AtPitch(look, pitch));
        rows.push_back(WithSteps(look, {54, 52, 53, 52, 54, 53, 53, 52, 54}));
    }
    return rows;
}

class PitchedLook : public ::testing::TestWithParam<CaptureStyle> {};

TEST_P(PitchedLook, PutsEveryLineAtItsPlace) {
    const CaptureStyle& style = GetParam();
    const QImage image = DrawAlone(style, BoardPicture{});
    const bool tiles = style.Lines.Kind == GridKind::Tiles;
    const int across = kMargin + (LinePlace(style.Lines, 4) + LinePlace(style.Lines, 5)) / 2;  // row or column 4
    for (int k = 0; k <= 9; ++k) {
        const int at = kMargin + LinePlace(style.Lines, k);
        const QRgb line = tiles ? style.Colours.Surround : k % 3 == 0 ? style.Colours.BlockLine : style.Colours.CellLine;
        EXPECT_EQ(image.pixel(at, across), line) << style.Name << ": line x" << k;
        EXPECT_EQ(image.pixel(across, at), line) << style.Name << ": line y" << k;
    }
    EXPECT_EQ(image.pixel(Cell(style, 4, 4).center()), style.Colours.Cell) << style.Name;
}

TEST_P(PitchedLook, ScalesItsDigitsWithThePitch) {
    const CaptureStyle& style = GetParam();
    const double share = style.DigitHeight / style.Lines.Pitch;
    EXPECT_TRUE(share >= kLeastDigitShare - 0.5 / style.Lines.Pitch && share <= kMostDigitShare) << style.Name;
    EXPECT_LE(style.PencilHeight, style.DigitHeight * 2 / 3) << style.Name;

    BoardPicture picture;
    picture.Cells[40] = 8;
    picture.Given[40] = true;
    const QImage image = DrawAlone(style, picture);
    const QRect cell = Cell(style, 4, 4);
    const QRgb fill = style.Colours.GivenCell.value_or(style.Colours.Cell);
    const QRect eight = DigitExtent(image, cell, style.Colours.Given, {fill, style.Colours.Surround});
    ASSERT_FALSE(eight.isEmpty()) << style.Name;
    EXPECT_NEAR(eight.height(), style.DigitHeight, kHeightTolerance) << style.Name;
    EXPECT_TRUE(cell.adjusted(1, 1, -1, -1).contains(eight)) << style.Name << ": the digit touches its cell's edge";
}

INSTANTIATE_TEST_SUITE_P(Looks, PitchedLook, ::testing::ValuesIn(PitchedLooks()),
                         [](const auto& tested) { return TestName(tested.index, tested.param.Name); });

// A board with one given, one entered and one wrong digit in the top row.
BoardPicture ThreeDigits() {
    BoardPicture picture;
    picture.Cells[0] = 1, picture.Given[0] = true;
    picture.Cells[1] = 2;
    picture.Cells[2] = 3, picture.Wrong[2] = true;
    return picture;
}

TEST(GameLooks, LightGreyGivensShadeGivenCellsAndRedenMistakes) {
    const CaptureStyle style = GameLook("light-grey-givens");
    const QImage image = DrawAlone(style, ThreeDigits());
    const auto corner = [&](int column) { return image.pixel(Cell(style, column, 0).topLeft() + QPoint(2, 2)); };
    EXPECT_EQ(corner(0), 0xFFDCDCDCu) << "a given digit's cell";
    EXPECT_EQ(corner(1), 0xFFFFFFFFu) << "an entered digit's cell";
    EXPECT_EQ(corner(3), 0xFFFFFFFFu) << "an empty cell";
    EXPECT_FALSE(InkExtent(image, Cell(style, 2, 0), 0xFFD32F2F, 40).isEmpty()) << "no red mistake";
    EXPECT_TRUE(InkExtent(image, Cell(style, 1, 0), 0xFFD32F2F, 40).isEmpty()) << "a right entry in red";
    // 1-px grey cell lines, 2-px dark block lines.
    const int y = Cell(style, 0, 4).center().y();
    EXPECT_EQ(image.pixel(kMargin + 53, y), 0xFF999999u);
    EXPECT_EQ(image.pixel(kMargin + 54, y), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(kMargin + 159 - 1, y), 0xFF333333u);
    EXPECT_EQ(image.pixel(kMargin + 159, y), 0xFF333333u);
    EXPECT_NE(image.pixel(kMargin + 159 + 1, y), 0xFF333333u);
}

TEST(GameLooks, GoldTilesFillByContentTintThePointersUnitAndSitOnATexture) {
    const CaptureStyle style = GameLook("gold-tiles");
    BoardPicture picture = ThreeDigits();
    picture.Selected = 80;  // under the pointer: row 9, column 9, the last block
    const QImage image = DrawAlone(style, picture);
    const auto middleLeft = [&](int column, int row) {
        const QRect cell = Cell(style, column, row);
        return image.pixel(cell.left() + 3, cell.center().y());
    };
    EXPECT_EQ(middleLeft(0, 0), 0xFFD4A537u) << "a given tile";
    EXPECT_EQ(middleLeft(1, 0), 0xFFE0B54Au) << "an entered tile";
    EXPECT_EQ(middleLeft(4, 0), 0xFF8FA38Au) << "an empty tile";
    EXPECT_EQ(middleLeft(0, 8), style.Colours.Tint) << "the pointer's row";
    EXPECT_EQ(middleLeft(8, 0), style.Colours.Tint) << "the pointer's column";
    EXPECT_EQ(middleLeft(6, 6), style.Colours.Tint) << "the pointer's block";
    EXPECT_EQ(middleLeft(5, 5), 0xFF8FA38Au) << "outside the pointer's units";
    EXPECT_FALSE(InkExtent(image, Cell(style, 0, 0), 0xFFFFFFFF, 30).isEmpty()) << "no white digit";
    // The backdrop round the board: many colours, none of them the gaps'.
    std::set<QRgb> colours;
    for (int y = 0; y < kMargin - 4; ++y)
        for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
    EXPECT_GE(colours.size(), 30u);
    EXPECT_EQ(colours.count(style.Colours.Surround), 0u);
}

TEST(GameLooks, GreenEntriesHaveThickOuterAndBlockLinesAndOneSelectedCell) {
    const CaptureStyle style = GameLook("green-entries");
    BoardPicture picture = ThreeDigits();
    picture.Selected = 40;
    const QImage image = DrawAlone(style, picture);
    const int y = Cell(style, 0, 4).center().y();
    for (const int k : {0, 3, 9})
        for (const int dx : {-1, 0, 1})
            EXPECT_EQ(image.pixel(kMargin + 53 * k + dx, y), 0xFF000000u) << "3-px line " << k << " at " << dx;
    EXPECT_EQ(image.pixel(kMargin + 53, y), 0xFF000000u);
    EXPECT_EQ(image.pixel(kMargin + 53 + 1, y), 0xFFE6E6E6u) << "a cell line wider than 1 px";
    EXPECT_EQ(image.pixel(Cell(style, 4, 4).topLeft() + QPoint(2, 2)), style.Colours.Selected);
    EXPECT_EQ(image.pixel(Cell(style, 4, 0).topLeft() + QPoint(2, 2)), 0xFFE6E6E6u) << "its column is not tinted";
    EXPECT_FALSE(InkExtent(image, Cell(style, 1, 0), style.Colours.Entered, 60).isEmpty()) << "no green entry";
}

std::vector<ScreenScene> AllScenes() {
    std::vector<ScreenScene> scenes = PitchScenes();
    for (auto part : {TwoBoardScenes(), TiledWindowScenes(), UnevenScenes()})
        for (ScreenScene& scene : part) scenes.push_back(std::move(scene));
    return scenes;
}

// What the finder's tests rely on, without drawing anything.
TEST(Screens, HoldTheirBoardsWhollyApartAndLargestFirst) {
    std::set<std::string> names;
    std::set<double> pitches;
    for (const ScreenScene& scene : AllScenes()) {
        EXPECT_TRUE(names.insert(scene.Name).second) << "two scenes named " << scene.Name;
        const QRect screen(QPoint(0, 0), scene.Size);
        for (std::size_t b = 0; b < scene.Boards.size(); ++b) {
            const BoardOnScreen& board = scene.Boards[b];
            pitches.insert(board.Style.Lines.Pitch);
            EXPECT_TRUE(screen.contains(GameWindow(board))) << scene.Name << ": board " << b + 1 << " off the screen";
            EXPECT_LE(board.Style.Lines.Pitch, scene.Boards[0].Style.Lines.Pitch) << scene.Name;
            for (std::size_t other = 0; other < b; ++other)
                EXPECT_FALSE(GameWindow(board).intersects(GameWindow(scene.Boards[other])))
                    << scene.Name << ": boards " << other + 1 << " and " << b + 1;
        }
    }
    EXPECT_EQ(*pitches.begin(), 16.0);
    EXPECT_EQ(*pitches.rbegin(), 128.0);
    EXPECT_TRUE(pitches.count(52.5));
}

// The board lands on the screen where DrawnPlace says, lines and all.
TEST(Screens, DrawTheBoardWhereItsPlaceSays) {
    const ScreenScene scene = TwoBoardScenes()[2];  // lines, two boards
    const QImage screen = DrawScreen(scene);
    ASSERT_EQ(screen.size(), scene.Size);
    for (const BoardOnScreen& board : scene.Boards) {
        const devyatik::BoardPlace place = DrawnPlace(board.Style.Lines, {board.Corner.x(), board.Corner.y()});
        const int across = DrawnCell(board, 4, 4).center().y();
        for (int k = 0; k <= 9; ++k) {
            const QRgb line = k % 3 == 0 ? board.Style.Colours.BlockLine : board.Style.Colours.CellLine;
            // A line's middle rounded half up is one of its pixels.
            const int x = static_cast<int>(std::floor(place.Columns[static_cast<std::size_t>(k)] + 0.5));
            EXPECT_EQ(screen.pixel(x, across), line) << scene.Name << ", line x" << k;
        }
        EXPECT_EQ(screen.pixel(DrawnCell(board, 4, 4).topLeft() + QPoint(1, 1)), board.Style.Colours.Cell);
    }
}

TEST(Screens, OfClutterAreTheSizeTheirNameSays) {
    for (const ScreenScene& scene : EmptyDesks()) {
        EXPECT_TRUE(scene.Boards.empty());
        const QImage screen = DrawScreen(scene);
        EXPECT_NE(scene.Name.find(std::to_string(screen.width()) + "x" + std::to_string(screen.height())),
                  std::string::npos)
            << scene.Name;
    }
}

}  // namespace

// The board search on small pictures made here: where it finds the lines of
// boards drawn at any pitch and place, and what it must not take for one.
// Whole screens with digits in many looks are read in tests/reader.
#include <gtest/gtest.h>

#include <random>

#include "board_finder.h"

using namespace devyatik;

namespace {

constexpr std::uint32_t kPaper = 0xFFF4F4F0, kLine = 0xFF303030, kDesk = 0xFF5A6E82;

void Fill(Bitmap& b, int left, int top, int width, int height, std::uint32_t colour) {
    for (int y = std::max(0, top); y < std::min(b.Height, top + height); ++y)
        for (int x = std::max(0, left); x < std::min(b.Width, left + width); ++x)
            b.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(b.Width) + static_cast<std::size_t>(x)] = colour;
}

// An empty board whose line k lies at corner + at[k] each way (1 px thin,
// 3 px round the blocks, centred there).
void DrawBoard(Bitmap& b, TPoint corner, const std::array<int, 10>& at) {
    Fill(b, corner.X, corner.Y, at[9], at[9], kPaper);
    for (std::size_t k = 0; k < 10; ++k) {
        const int w = k % 3 == 0 ? 3 : 1;
        Fill(b, corner.X + at[k] - w / 2, corner.Y - 1, w, at[9] + 3, kLine);
        Fill(b, corner.X - 1, corner.Y + at[k] - w / 2, at[9] + 3, w, kLine);
    }
}

std::array<int, 10> Even(int pitch) {
    std::array<int, 10> at{};
    for (int k = 0; k < 10; ++k) at[static_cast<std::size_t>(k)] = k * pitch;
    return at;
}

Bitmap Desk(int width, int height) {
    Bitmap b;
    b.Resize(width, height, kDesk);
    return b;
}

TEST(FindBoards, FindsTheLinesAtEveryPitchAnywhere) {
    for (const int pitch : {16, 23, 53, 64, 97, 128}) {
        Bitmap screen = Desk(1300, 1300);
        const TPoint corner{31 + pitch / 2, 47 + pitch / 3};
        DrawBoard(screen, corner, Even(pitch));
        const std::vector<BoardPlace> boards = FindBoards(screen);
        ASSERT_EQ(boards.size(), 1u) << "pitch " << pitch;
        EXPECT_EQ(boards[0].Rect(), (TRect{corner.X, corner.Y, corner.X + 9 * pitch, corner.Y + 9 * pitch})) << pitch;
        EXPECT_NEAR(boards[0].Pitch(), pitch, 0.01) << pitch;
        const auto reading = ReadBoardAt(screen, boards[0]);
        ASSERT_TRUE(reading.has_value()) << pitch;
        EXPECT_EQ(reading->Text(), std::string(81, '0')) << pitch;
        EXPECT_EQ(reading->Offset(), corner) << pitch;
    }
}

// A game that rounds each line to a whole pixel spaces them 52 or 53 or 54
// apart; each line is kept where it is, and each click falls in its cell.
TEST(FindBoards, KeepsUnevenLinesWhereTheyAre) {
    const std::array<int, 10> at{0, 53, 105, 159, 212, 264, 318, 371, 423, 477};
    Bitmap screen = Desk(800, 700);
    DrawBoard(screen, {100, 90}, at);
    const auto found = FindBoard(screen);
    ASSERT_TRUE(found.has_value());
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_NEAR(found->Place.Columns[k], 100 + at[k], 0.5) << k;
        EXPECT_NEAR(found->Place.Rows[k], 90 + at[k], 0.5) << k;
    }
    for (int c = 0; c < 9; ++c) {
        const TPoint centre = found->Place.CellCentre(c, c);
        EXPECT_GT(centre.X, 100 + at[static_cast<std::size_t>(c)] + 20) << c;
        EXPECT_LT(centre.X, 100 + at[static_cast<std::size_t>(c) + 1] - 20) << c;
    }
}

TEST(FindBoard, ThePointChoosesTheBoardAndWithoutOneTheLargestComesFirst) {
    Bitmap screen = Desk(1200, 700);
    DrawBoard(screen, {40, 60}, Even(32));
    DrawBoard(screen, {500, 40}, Even(64));
    const auto boards = FindBoards(screen);
    ASSERT_EQ(boards.size(), 2u);
    EXPECT_EQ(boards[0].Rect().Left, 500);
    EXPECT_EQ(boards[1].Rect().Left, 40);

    const auto largest = FindBoard(screen);
    ASSERT_TRUE(largest.has_value());
    EXPECT_EQ(largest->Place.Rect().Left, 500);
    EXPECT_EQ(largest->Boards, 2);
    const auto small = FindBoard(screen, TPoint{50 + 4 * 32, 70 + 8 * 32});
    ASSERT_TRUE(small.has_value());
    EXPECT_EQ(small->Place.Rect().Left, 40);
    EXPECT_FALSE(FindBoard(screen, TPoint{420, 500}).has_value());  // between them
}

// Lattices that are not boards, and pictures with edges everywhere: found
// as nothing, and in no time out of the ordinary (a photograph's grain has
// an edge on every row and every column).
TEST(FindBoards, TakesNothingElseForABoard) {
    std::mt19937 rng(7);
    Bitmap noise = Desk(1280, 1024);
    for (auto& px : noise.Pixels) px = 0xFF000000u | (rng() & 0xFFFFFF);
    Bitmap stripes = Desk(800, 800);  // ten lines one way only
    for (int k = 0; k < 10; ++k) Fill(stripes, 100, 100 + 50 * k, 450, 1, kLine);
    Bitmap oblong = Desk(900, 800);  // cells twice as wide as high
    for (int k = 0; k <= 9; ++k) {
        Fill(oblong, 50 + 80 * k, 50, 1, 360, kLine);
        Fill(oblong, 50, 50 + 40 * k, 720, 1, kLine);
    }
    Bitmap torn = Desk(600, 600);
    torn.Pixels.resize(1000);  // fewer pixels than its size says
    const struct {
        const char* name;
        const Bitmap& picture;
    } cases[] = {{"noise", noise}, {"stripes", stripes}, {"oblong cells", oblong},
                 {"empty", Bitmap{}}, {"torn", torn}};
    for (const auto& c : cases) {
        EXPECT_TRUE(FindBoards(c.picture).empty()) << c.name;
        EXPECT_FALSE(FindBoard(c.picture, TPoint{300, 300}).has_value()) << c.name;
    }
}

}  // namespace

// The board reader's steps on small pictures made here, each showing one way
// a step can go wrong; whole captures are read in tests/reader: drawn in
// many faces, and real ones of the stand-in game from tests/data/captures.
#include <gtest/gtest.h>

#include <random>

#include "board_reader.h"
#include "cell_glyph.h"
#include "digit_naming.h"
#include "glyph_groups.h"
#include "glyph_shape.h"
#include "grid_finder.h"
#include "picture.h"

using namespace devyatik;
using namespace devyatik::reader;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF, kInk = 0xFF202020, kNight = 0xFF1E2230, kChalk = 0xFFD8DCE8;

void Fill(Bitmap& b, int left, int top, int width, int height, std::uint32_t colour) {
    for (int y = std::max(0, top); y < std::min(b.Height, top + height); ++y)
        for (int x = std::max(0, left); x < std::min(b.Width, left + width); ++x)
            b.Pixels[static_cast<std::size_t>(y * b.Width + x)] = colour;
}

struct BoardStyle {
    std::uint32_t cell = kWhite, line = kInk;
    int thin = 1, thick = 3;
    int dx = 0, dy = 0;  // where the board's corner lies in the capture
};

// A 477 x 477 capture of an empty board: lines of 53-px cells, thick ones
// round the blocks, drawn from each line's place on.
Bitmap EmptyBoard(const BoardStyle& s) {
    Bitmap b;
    b.Resize(477, 477, 0xFF808890);
    Fill(b, s.dx, s.dy, 477, 477, s.cell);
    for (int k = 0; k <= 9; ++k) {
        const int w = k % 3 == 0 ? s.thick : s.thin;
        Fill(b, s.dx + 53 * k - w / 2, s.dy, w, 477, s.line);
        Fill(b, s.dx, s.dy + 53 * k - w / 2, 477, w, s.line);
    }
    return b;
}

// A stand-in digit: a box outline of the given size in the middle of cell
// (x, y), with a bar across at `bar` (0-1 of its height), or with a solid
// middle for a negative `bar`: a different "digit".
void DrawMark(Bitmap& b, const BoardStyle& s, int x, int y, double bar, std::uint32_t ink, int height = 24) {
    const int width = height * 2 / 3;
    const int left = s.dx + 53 * x + 26 - width / 2, top = s.dy + 53 * y + 26 - height / 2;
    Fill(b, left, top, width, 3, ink);
    Fill(b, left, top + height - 3, width, 3, ink);
    Fill(b, left, top, 3, height, ink);
    Fill(b, left + width - 3, top, 3, height, ink);
    if (bar >= 0)
        Fill(b, left, top + static_cast<int>(bar * (height - 3)), width, 3, ink);
    else
        Fill(b, left + 3, top + 3, width - 6, height - 6, ink);
}

std::vector<int> Lattice(int length, int offset, int pitch, int strength, int thick = 1) {
    std::vector<int> profile(static_cast<std::size_t>(length), 2);
    for (int at = offset; at < length + thick; at += pitch)
        for (int w = 0; w < thick; ++w)
            if (at + w >= 0 && at + w < length) profile[static_cast<std::size_t>(at + w)] = strength;
    return profile;
}

}  // namespace

TEST(FindLines, FollowsTheLatticeWhereverTheBoardStarts) {
    struct Case { const char* name; int offset; int thick; int firstLine; };
    const Case cases[] = {
        {"exact", 0, 1, 0},
        {"pointer 6 px left of the reference", 6, 1, 6},
        {"pointer 6 px right: first line cut off", -6, 1, -6},
        {"three-pixel lines: their middle", 4, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = FindLines(Lattice(477, c.offset, 53, 60, c.thick));
        ASSERT_TRUE(lines.has_value());
        for (int k = 0; k < 10; ++k) EXPECT_EQ(lines->At[static_cast<std::size_t>(k)], c.firstLine + 53 * k) << k;
        EXPECT_EQ(lines->Width[5], c.thick);
    }
}

TEST(FindLines, SeesNoBoardWithoutTheLattice) {
    std::mt19937 rng(5);
    std::vector<int> noise(477);
    for (int& v : noise) v = static_cast<int>(rng() % 200);
    std::vector<int> sevenLines = Lattice(477, 0, 53, 60);
    for (const int gone : {0, 53, 477 - 53}) sevenLines[static_cast<std::size_t>(gone)] = 2;

    struct Case { const char* name; std::vector<int> profile; };
    const Case cases[] = {
        {"blank", std::vector<int>(477, 0)},
        {"faint lines", Lattice(477, 0, 53, 8)},
        {"noise", noise},
        {"a spreadsheet's 20-px rows", Lattice(477, 3, 20, 60)},
        {"a chess board's 60-px squares", Lattice(477, 0, 60, 60)},
        {"only seven of the ten lines", sevenLines},
        {"too short for a board", Lattice(300, 0, 53, 60)},
    };
    for (const Case& c : cases) EXPECT_FALSE(FindLines(c.profile).has_value()) << c.name;
}

TEST(FindGrid, FindsTheLinesOfLightAndDarkBoards) {
    struct Case { const char* name; BoardStyle style; };
    const Case cases[] = {
        {"dark lines on white", {kWhite, kInk, 1, 3, 0, 0}},
        {"light lines on a dark theme", {kNight, kChalk, 1, 3, -5, 4}},
        {"two-pixel lines, no thick ones", {kWhite, 0xFFB0B0B0, 2, 2, 6, -6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bitmap capture = EmptyBoard(c.style);
        // A tinted row and a strongly filled cell make steps, not lines.
        Fill(capture, 0, c.style.dy + 53 * 4 + 2, 477, 50, c.style.cell == kWhite ? 0xFFDDE6F5 : 0xFF2E3A55);
        Fill(capture, c.style.dx + 53 * 2 + 1, c.style.dy + 53 * 4 + 1, 51, 51, 0xFF2060D0);
        const auto grid = FindGrid(TakePicture(capture, 500, 500));
        ASSERT_TRUE(grid.has_value());
        for (int k = 1; k < 9; ++k) {
            EXPECT_NEAR(grid->Columns.At[static_cast<std::size_t>(k)], c.style.dx + 53 * k, 1) << k;
            EXPECT_NEAR(grid->Rows.At[static_cast<std::size_t>(k)], c.style.dy + 53 * k, 1) << k;
        }
    }
}

TEST(TakeGlyph, TakesTheMiddleInkWhateverItsColoursAndLeavesPencilMarksAndFrames) {
    const BoardStyle light{kWhite, kInk, 1, 3, 0, 0}, dark{kNight, kChalk, 1, 3, 0, 0};
    Bitmap a = EmptyBoard(light), b = EmptyBoard(dark);
    DrawMark(a, light, 4, 4, 0.5, kInk);
    DrawMark(b, dark, 4, 4, 0.5, kChalk);
    // Pencil marks in the corners of the same cell, and a frame round it as
    // a game draws round the selected cell.
    Fill(a, 53 * 4 + 6, 53 * 4 + 6, 6, 8, 0xFF707070);
    Fill(a, 53 * 4 + 40, 53 * 4 + 38, 6, 8, 0xFF707070);
    for (const auto& [x, y, w, h] : {std::array{4, 4, 45, 1}, {4, 48, 45, 1}, {4, 4, 1, 45}, {48, 4, 1, 45}})
        Fill(a, 53 * 4 + x, 53 * 4 + y, w, h, 0xFF2060D0);

    const Picture pa = TakePicture(a, 500, 500), pb = TakePicture(b, 500, 500);
    const Glyph ga = TakeGlyph(pa, CellInside(*FindGrid(pa), pa, 4, 4));
    const Glyph gb = TakeGlyph(pb, CellInside(*FindGrid(pb), pb, 4, 4));
    ASSERT_TRUE(ga.Present);
    ASSERT_TRUE(gb.Present);
    EXPECT_EQ(ga.InkHeight, 24);
    EXPECT_EQ(ga.Stray, 2);  // the pencil marks, left out
    EXPECT_LT(GlyphDistance(ga, gb), 0.02F);  // one drawing in two themes
}

TEST(TakeGlyph, EmptyCellsStayEmpty) {
    const BoardStyle s;
    Bitmap capture = EmptyBoard(s);
    Fill(capture, 53 * 2 + 20, 53 * 2 + 20, 12, 12, 0xFFF2F2F2);  // a faint smudge
    Fill(capture, 53 * 3 + 5, 53 * 3 + 5, 7, 9, kInk);             // a lone pencil mark in a corner
    const Picture p = TakePicture(capture, 500, 500);
    const Grid grid = *FindGrid(p);
    EXPECT_FALSE(TakeGlyph(p, CellInside(grid, p, 2, 2)).Present);
    EXPECT_FALSE(TakeGlyph(p, CellInside(grid, p, 3, 3)).Present);
    EXPECT_FALSE(TakeGlyph(p, CellInside(grid, p, 0, 0)).Present);
}

// Ink in a cell's middle that can be no digit is never an empty cell in
// silence: a cross drawn corner to corner (a game's mark of a cell with no
// candidate left) reads as empty and doubtful; a frame round a selected
// cell, away from its middle, leaves the cell plainly empty.
TEST(ReadBoard, InkInTheMiddleThatIsNoDigitIsDoubtful) {
    const BoardStyle s;
    Bitmap capture = EmptyBoard(s);
    for (int i = 3; i < 50; ++i) {
        Fill(capture, 53 * 6 + i - 1, 53 * 2 + i - 1, 3, 3, 0xFFD02020);
        Fill(capture, 53 * 6 + 52 - i - 1, 53 * 2 + i - 1, 3, 3, 0xFFD02020);
    }
    for (const auto& [x, y, w, h] : {std::array{4, 4, 45, 2}, {4, 47, 45, 2}, {4, 4, 2, 45}, {47, 4, 2, 45}})
        Fill(capture, 53 * 1 + x, 53 * 7 + y, w, h, 0xFF2060D0);
    const auto reading = ReadBoard(capture);
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->Cells[2 * 9 + 6], 0);
    EXPECT_EQ(DoubtfulCellsText(*reading), "7x3");
}

TEST(GroupGlyphs, OneDrawingIsOneGroupButNeverTwiceInAUnit) {
    const BoardStyle s;
    Bitmap capture = EmptyBoard(s);
    DrawMark(capture, s, 0, 0, 0.5, kInk);
    DrawMark(capture, s, 4, 4, 0.5, 0xFF2050C0);  // same drawing, another ink, no shared unit
    DrawMark(capture, s, 8, 0, 0.5, kInk);        // same drawing again, but in row 0 with (0, 0)
    DrawMark(capture, s, 1, 4, -1, kInk);         // another drawing, in row 4 with (4, 4)
    const Picture p = TakePicture(capture, 500, 500);
    const Grid grid = *FindGrid(p);
    std::array<Glyph, 81> glyphs;
    for (int i = 0; i < 81; ++i) glyphs[static_cast<std::size_t>(i)] = TakeGlyph(p, CellInside(grid, p, i % 9, i / 9));

    const GlyphGroups groups = GroupGlyphs(glyphs);
    const auto group = [&](int x, int y) { return groups.GroupOf[static_cast<std::size_t>(y * 9 + x)]; };
    ASSERT_EQ(groups.Members.size(), 3U);
    EXPECT_EQ(group(0, 0), group(4, 4));
    EXPECT_NE(group(8, 0), group(0, 0));
    EXPECT_EQ(group(5, 5), -1);
    const auto differ = [&](int g, int h) { return groups.MustDiffer[static_cast<std::size_t>(g)][static_cast<std::size_t>(h)]; };
    EXPECT_TRUE(differ(group(1, 4), group(4, 4)));    // unlike glyphs in one row
    EXPECT_FALSE(differ(group(8, 0), group(0, 0)));   // alike: the same digit entered twice
}

TEST(NameGroups, TheOnePerUnitRuleSettlesWhatTheShapesLeaveOpen) {
    const auto costs = [](std::initializer_list<std::pair<int, float>> near) {
        DigitCosts c;
        c.fill(0.9F);
        for (const auto& [digit, cost] : near) c[static_cast<std::size_t>(digit - 1)] = cost;
        return c;
    };
    // Group 0 is surely a 1; group 1 looks most like a 1 too, then a 7; they
    // meet in a unit. Group 2 stands apart and is torn between 3 and 8.
    const std::vector<DigitCosts> table{costs({{1, 0.02F}}), costs({{1, 0.15F}, {7, 0.20F}}),
                                        costs({{3, 0.20F}, {8, 0.21F}})};
    std::vector<std::vector<bool>> differ(3, std::vector<bool>(3, false));
    differ[0][1] = differ[1][0] = true;

    const Naming naming = NameGroups(table, differ, {});
    EXPECT_EQ(naming.Digit, (std::vector<int>{1, 7, 3}));
    EXPECT_EQ(naming.Doubtful, (std::vector<bool>{false, false, true}));
}

TEST(NameGroups, MoreGroupsThatDifferThanDigitsAreAllDoubtful) {
    std::vector<DigitCosts> table(10);
    for (std::size_t g = 0; g < table.size(); ++g) {
        table[g].fill(0.9F);
        table[g][g % 9] = 0.05F;
    }
    const std::vector<std::vector<bool>> differ(10, std::vector<bool>(10, true));
    const Naming naming = NameGroups(table, differ, {});
    EXPECT_EQ(naming.Digit[9], 1);
    EXPECT_EQ(naming.Doubtful, std::vector<bool>(10, true));
}

TEST(ReadBoard, ReadsNothingFromPicturesWithoutABoard) {
    std::mt19937 rng(11);
    Bitmap noise;
    noise.Resize(477, 477);
    for (auto& px : noise.Pixels) px = 0xFF000000u | (rng() & 0xFFFFFF);
    Bitmap blank;
    blank.Resize(477, 477);
    Bitmap chess;
    chess.Resize(477, 477, kWhite);
    for (int y = 0; y < 477; y += 60)
        for (int x = (y / 60 % 2) * 60; x < 477; x += 120) Fill(chess, x, y, 60, 60, kInk);
    Bitmap tiny;
    tiny.Resize(1, 1);
    Bitmap torn = EmptyBoard({});
    torn.Pixels.resize(1000);  // fewer pixels than its size says
    Bitmap cut = EmptyBoard({});
    cut.Width = 300;  // a narrow strip of a board: too few lines
    cut.Pixels.resize(300 * 477);

    struct Case { const char* name; const Bitmap& picture; };
    const Case cases[] = {{"noise", noise}, {"black screen", blank}, {"chess board", chess},
                          {"empty bitmap", Bitmap{}}, {"one pixel", tiny}, {"torn bitmap", torn},
                          {"part of a board", cut}};
    for (const Case& c : cases) EXPECT_FALSE(ReadBoard(c.picture).has_value()) << c.name;
}

TEST(ReadBoard, AnEmptyBoardReadsAsEightyOneEmptyCells) {
    const auto reading = ReadBoard(EmptyBoard({kWhite, kInk, 1, 3, 3, -2}));
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->Text(), std::string(81, '0'));
    EXPECT_EQ(reading->DoubtfulCount(), 0);
    EXPECT_NEAR(reading->Offset().X, 3, 1);
    EXPECT_NEAR(reading->Offset().Y, -2, 1);
    EXPECT_EQ(DoubtfulCellsText(*reading), "");
}

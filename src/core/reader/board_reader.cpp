#include "board_reader.h"

#include <algorithm>
#include <vector>

#include "move_text.h"
#include "cell_glyph.h"
#include "digit_naming.h"
#include "glyph_groups.h"
#include "glyph_shape.h"
#include "grid_finder.h"
#include "pencil_marks.h"
#include "picture.h"
#include "read_cells.h"

namespace devyatik {
namespace {

using namespace reader;

// The board and a capture taken up to a dozen pixels wide of it, with the
// far lines' thickness: nothing beyond this is looked at.
constexpr int kLookedAt = 9 * kCanonicalPitch + 24;
// Two groups' drawings this alike are one digit's, whatever their inks and
// backgrounds: a 1 on a game's red error tile and on its plain tile measured
// 0.025; one digit in two faces 0.02-0.25, different digits 0.3 and more.
constexpr float kOneDrawing = 0.05F;
std::array<Glyph, 81> CutGlyphs(const Picture& picture, const Grid& grid) {
    std::array<Glyph, 81> glyphs;
    for (int i = 0; i < 81; ++i) glyphs[static_cast<std::size_t>(i)] = TakeGlyph(picture, CellInside(grid, picture, i % 9, i / 9));
    return glyphs;
}

std::vector<Shape> ShapesOfGroups(const GlyphGroups& groups, const std::array<Glyph, 81>& glyphs) {
    std::vector<Shape> shapes;
    for (const auto& members : groups.Members) shapes.push_back(DescribeGlyph(glyphs[static_cast<std::size_t>(members.front())]));
    return shapes;
}

Naming NameAll(const GlyphGroups& groups, const std::array<Glyph, 81>& glyphs) {
    const std::vector<Shape> shapes = ShapesOfGroups(groups, glyphs);
    std::vector<DigitCosts> costs;
    for (const Shape& s : shapes) costs.push_back(CostsOf(s));
    Likeness apart(shapes.size(), std::vector<float>(shapes.size(), 0.0F));
    std::vector<std::vector<bool>> mustDiffer = groups.MustDiffer;
    for (std::size_t g = 0; g < shapes.size(); ++g)
        for (std::size_t h = g + 1; h < shapes.size(); ++h) {
            apart[g][h] = apart[h][g] = ShapeDistance(shapes[g], shapes[h]);
            // One drawing twice in a unit (a wrong digit the player entered,
            // on the game's error colour): it may be the same digit.
            if (apart[g][h] <= kOneDrawing) mustDiffer[g][h] = mustDiffer[h][g] = false;
        }
    return NameGroups(costs, mustDiffer, apart);
}

}  // namespace

std::string BoardReading::Text() const {
    std::string text(81, '0');
    for (std::size_t i = 0; i < 81; ++i) text[i] = static_cast<char>('0' + Cells[i]);
    return text;
}

int BoardReading::DoubtfulCount() const {
    return static_cast<int>(std::count(Doubtful.begin(), Doubtful.end(), true));
}

std::string DoubtfulCellsText(const BoardReading& reading) {
    std::string text;
    for (int i = 0; i < 81; ++i) {
        if (!reading.Doubtful[static_cast<std::size_t>(i)]) continue;
        if (!text.empty()) text += ", ";
        text += CellName(i % 9, i / 9);
    }
    return text;
}

std::optional<BoardReading> ReadBoard(const Bitmap& capture) {
    const Picture picture = TakePicture(capture, kLookedAt, kLookedAt);
    const auto grid = FindGrid(picture);
    if (!grid) return std::nullopt;
    return reader::ReadCells(picture, *grid);
}

BoardReading reader::ReadCells(const Picture& picture, const Grid& grid) {
    BoardReading reading;
    reading.ColumnLines = grid.Columns.At;
    reading.RowLines = grid.Rows.At;

    std::array<Glyph, 81> glyphs = CutGlyphs(picture, grid);
    for (std::size_t i = 0; i < 81; ++i) reading.Doubtful[i] = glyphs[i].Unread;
    const std::array<bool, 81> shortGlyph = DropPencilMarks(glyphs);

    const GlyphGroups groups = GroupGlyphs(glyphs);
    const Naming naming = NameAll(groups, glyphs);
    for (std::size_t i = 0; i < 81; ++i) {
        const int group = groups.GroupOf[i];
        if (group < 0) continue;
        const int digit = naming.Digit[static_cast<std::size_t>(group)];
        reading.Cells[i] = static_cast<std::uint8_t>(digit);
        // Only the old-style 1 and 2 are drawn short; any other short digit
        // may be a pencil mark after all.
        const bool oddlyShort = shortGlyph[i] && digit != 1 && digit != 2;
        reading.Doubtful[i] = reading.Doubtful[i] || naming.Doubtful[static_cast<std::size_t>(group)] || oddlyShort;
    }
    return reading;
}

}  // namespace devyatik

// The drawn captures are what their style rows say: the face is the one
// named, a drawn "8" has the height asked for and sits in its cell, the grid
// lies where the offset puts it, and the table covers what the reader must
// cope with. A corpus that drew something else would test nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "corpus_styles.h"
#include "draw_capture.h"
#include "face_lists.h"
#include "grid_painter.h"
#include "no_board_pictures.h"
#include "test_names.h"

using namespace devyatik::drawing;

namespace {

// The drawn "8" may miss the height asked for by a pixel: hinting rounds
// its top and bottom to whole pixels.
constexpr int kHeightTolerance = 1;

// An ink-centred digit's middle may lie half a pixel off the cell's middle
// from whole-pixel placement, and half again from anti-aliasing.
constexpr double kCentreTolerance = 1.0;

constexpr int kSampleCell = 4 * 9 + 4;  // the middle of the board

int Distance(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The pixels in `area` closer to the ink than to the cell or the background
// (which shows in a rounded tile's corners).
QRect InkExtent(const QImage& image, const QRect& area, const Palette& colours) {
    QRect extent;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int ink = Distance(image.pixel(x, y), colours.Given);
            if (ink < Distance(image.pixel(x, y), colours.Cell) && ink < Distance(image.pixel(x, y), colours.Surround))
                extent |= QRect(x, y, 1, 1);
        }
    return extent;
}

class CorpusRow : public ::testing::TestWithParam<CaptureStyle> {};

TEST_P(CorpusRow, DrawsAnEightOfTheHeightAskedForInTheMiddleOfItsCell) {
    const CaptureStyle& style = GetParam();
    BoardPicture picture;
    picture.Cells[kSampleCell] = 8;
    picture.Given[kSampleCell] = true;
    const QImage capture = DrawCapture(style, picture);
    ASSERT_EQ(capture.size(), QSize(style.CaptureSize, style.CaptureSize));

    const QRect cell = CellInterior(style.Lines, kSampleCell % 9, kSampleCell / 9).translated(style.Dx, style.Dy);
    const QRect eight = InkExtent(capture, cell, style.Colours);
    ASSERT_FALSE(eight.isEmpty()) << style.Name << ": no digit drawn";
    EXPECT_TRUE(cell.adjusted(1, 1, -1, -1).contains(eight)) << style.Name << ": the digit touches its cell's edge";
    EXPECT_NEAR(eight.height(), style.DigitHeight, kHeightTolerance) << style.Name;
    if (style.DigitCentring != Centring::Ink) return;
    const auto middle = [](int start, int length) { return start + length / 2.0; };
    EXPECT_NEAR(middle(eight.left(), eight.width()), middle(cell.left(), cell.width()), kCentreTolerance)
        << style.Name;
    if (style.DigitFigures == Figures::Lining) {
        EXPECT_NEAR(middle(eight.top(), eight.height()), middle(cell.top(), cell.height()), kCentreTolerance)
            << style.Name;
    }
}

// Every grid line k lies on capture pixel (Dx + 53k, Dy + 53k) in the line's
// colour (or, between tiles, the background's), and a cell's middle does not.
TEST_P(CorpusRow, PutsTheGridWhereTheOffsetSays) {
    const CaptureStyle& style = GetParam();
    const QImage capture = DrawCapture(style, BoardPicture{});
    const bool tiles = style.Lines.Kind == GridKind::Tiles;
    for (int k = 0; k <= 9; ++k) {
        const int x = style.Dx + k * kCellPixels, y = style.Dy + k * kCellPixels;
        const int across = style.Dy + 4 * kCellPixels + kCellPixels / 2;  // the middle of row 4 or column 4
        const QRgb line = tiles ? style.Colours.Surround : k % 3 == 0 ? style.Colours.BlockLine : style.Colours.CellLine;
        if (x >= 0 && x < capture.width()) {
            EXPECT_EQ(capture.pixel(x, across), line) << style.Name << ": line x" << k;
        }
        if (y >= 0 && y < capture.height()) {
            EXPECT_EQ(capture.pixel(style.Dx + 4 * kCellPixels + kCellPixels / 2, y), line)
                << style.Name << ": line y" << k;
        }
    }
    EXPECT_EQ(capture.pixel(style.Dx + 4 * kCellPixels + kCellPixels / 2, style.Dy + 4 * kCellPixels + kCellPixels / 2),
              style.Colours.Cell)
        << style.Name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusRow, ::testing::ValuesIn(CorpusStyles()),
                         [](const auto& tested) { return TestName(tested.index, tested.param.Name); });

TEST(CorpusStyles, CoverEveryFaceAndEveryExtreme) {
    const auto rows = CorpusStyles();
    EXPECT_GE(rows.size(), 60u);
    std::set<std::string> names, faces;
    std::set<int> dx, dy, heights;
    bool dark = false, light = false, tiles = false, alike = false, oldStyle = false, large = false;
    for (const CaptureStyle& row : rows) {
        EXPECT_TRUE(names.insert(row.Name).second) << "two rows named " << row.Name;
        faces.insert(row.Face.Name);
        dx.insert(row.Dx), dy.insert(row.Dy), heights.insert(row.DigitHeight);
        (qGray(row.Colours.Cell) < 128 ? dark : light) = true;
        tiles |= row.Lines.Kind == GridKind::Tiles;
        alike |= row.Lines.Kind == GridKind::Lines && row.Lines.CellLine == row.Lines.BlockLine;
        oldStyle |= row.DigitFigures == Figures::OldStyle && row.Face.Name != "EB Garamond";
        large |= row.CaptureSize > kBoardPixels;
        EXPECT_TRUE(row.Dx >= -6 && row.Dx <= 6 && row.Dy >= -6 && row.Dy <= 6) << row.Name;
        EXPECT_LE(row.PencilHeight, row.DigitHeight * 2 / 3) << row.Name << ": marks as large as digits";
    }
    for (const auto& list : {TemplateFaces(), UnseenFaces()})
        for (const FontFace& face : list) EXPECT_TRUE(faces.count(face.Name)) << face.Name << " is in no row";
    for (const int extreme : {-6, 6}) {
        EXPECT_TRUE(dx.count(extreme)) << "no row with dx " << extreme;
        EXPECT_TRUE(dy.count(extreme)) << "no row with dy " << extreme;
    }
    EXPECT_EQ(*heights.begin(), 14);
    EXPECT_EQ(*heights.rbegin(), 32);
    EXPECT_TRUE(dark && light && tiles && alike && oldStyle && large);
}

// Only EB Garamond draws old-style figures by itself; a row that calls any
// other face's digits lining must get lining digits.
TEST(Faces, DrawOldStyleFiguresOnlyWhereTheListsSaySo) {
    for (const auto& list : {TemplateFaces(), UnseenFaces()})
        for (const FontFace& face : list) {
            const DigitPainter digits(ResolveFont(face.Source, face.FaceWeight), 28, Figures::Lining, Centring::Ink);
            EXPECT_EQ(digits.OldStyleInFont(), face.Name == "EB Garamond") << face.Name;
        }
}

TEST(Faces, ThatAreMissingFailInsteadOfFallingBack) {
    const std::vector<std::pair<std::string, Weight>> missing = {
        {"No Such Face", Weight::Normal},
        {"/nonexistent/font.ttf", Weight::Normal},
        {"Inconsolata", Weight::Bold},   // one weight only: Medium
        {"Nimbus Sans", Weight::Thin},   // Regular and Bold only
    };
    for (const auto& [source, weight] : missing)
        EXPECT_THROW(ResolveFont(source, weight), MissingFace) << source << " " << WeightName(weight);

    CaptureStyle style = CorpusStyles().front();
    style.Face = {"Nowhere Sans", "Nowhere Sans", Weight::Normal};
    EXPECT_THROW(DrawCapture(style, BoardPicture{}), MissingFace);
}

TEST(NoBoardPictures, AreCaptureSizedAndNamedApart) {
    std::set<std::string> names;
    for (const NoBoardPicture& picture : NoBoardPictures()) {
        EXPECT_EQ(picture.Image.size(), QSize(kBoardPixels, kBoardPixels)) << picture.Name;
        EXPECT_TRUE(names.insert(picture.Name).second) << picture.Name;
    }
    EXPECT_GE(names.size(), 8u);
}

TEST(ToBitmap, KeepsEveryPixelAsAarrggbb) {
    QImage image(3, 2, QImage::Format_RGB32);
    const QRgb colours[6] = {0xFF102030, 0xFFFFFFFF, 0xFF000000, 0xFFABCDEF, 0xFF00FF00, 0xFF808080};
    for (int i = 0; i < 6; ++i) image.setPixel(i % 3, i / 3, colours[i]);
    const devyatik::Bitmap bitmap = ToBitmap(image);
    ASSERT_EQ(bitmap.Width, 3);
    ASSERT_EQ(bitmap.Height, 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(bitmap.Pixel(i % 3, i / 3), colours[i]) << "pixel " << i;
}

}  // namespace

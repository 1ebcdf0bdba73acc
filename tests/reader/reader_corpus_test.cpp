// The board reader on captures it must read: every row of the style table
// drawn with a few boards, real captures of the stand-in game under Xvfb, and
// pictures with no board at all, which it must refuse.
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board_reader.h"
#include "corpus_styles.h"
#include "draw_capture.h"
#include "no_board_pictures.h"
#include "random_board.h"
#include "test_names.h"

using namespace devyatik;
using namespace devyatik::drawing;

namespace {

// Boards drawn per style row: one with a selected cell, one without. A read
// takes up to ~30 ms, so the whole table stays within a few seconds.
constexpr int kBoardsPerStyle = 2;

// How far the reported corner may lie from where it was drawn: a line two or
// four pixels wide has no single middle pixel.
constexpr int kCornerTolerance = 1;

using Cells = std::array<std::uint8_t, 81>;

// "r3c5 expected 7 read 1; ..." for every cell read wrongly.
std::string WrongCells(const Cells& expected, const Cells& read) {
    std::ostringstream out;
    for (int i = 0; i < 81; ++i) {
        if (expected[i] == read[i]) continue;
        out << "r" << i / 9 + 1 << "c" << i % 9 + 1 << " expected " << int(expected[i]) << " read " << int(read[i])
            << "; ";
    }
    return out.str();
}

int CountWrong(const Cells& expected, const Cells& read) {
    int wrong = 0;
    for (int i = 0; i < 81; ++i) wrong += expected[i] != read[i];
    return wrong;
}

// Checks one read against what was drawn; `what` names the picture in every message.
void ExpectRead(const Bitmap& capture, const Cells& expected, TPoint corner, const std::string& what) {
    const std::optional<BoardReading> reading = ReadBoard(capture);
    if (!reading) {
        ADD_FAILURE() << what << ": no board found";
        return;
    }
    EXPECT_EQ(CountWrong(expected, reading->Cells), 0)
        << what << ": " << CountWrong(expected, reading->Cells)
        << " cells wrong: " << WrongCells(expected, reading->Cells);
    EXPECT_LE(std::abs(reading->Offset().X - corner.X), kCornerTolerance)
        << what << ": corner read at x " << reading->Offset().X << ", drawn at " << corner.X;
    EXPECT_LE(std::abs(reading->Offset().Y - corner.Y), kCornerTolerance)
        << what << ": corner read at y " << reading->Offset().Y << ", drawn at " << corner.Y;
}

// A seed from the row's name, so a row draws the same boards whatever its place in the table.
std::uint32_t SeedOf(const std::string& name) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

class ReaderOnStyle : public ::testing::TestWithParam<CaptureStyle> {};

TEST_P(ReaderOnStyle, ReadsEveryCellAndTheCorner) {
    const CaptureStyle& style = GetParam();
    std::mt19937 rng(SeedOf(style.Name));
    for (int board = 0; board < kBoardsPerStyle; ++board) {
        BoardPicture picture = RandomBoardPicture(rng);
        picture.Selected = board == 0 ? std::optional<int>(static_cast<int>(rng() % 81)) : std::nullopt;
        const std::string what = "style \"" + style.Name + "\", board " + std::to_string(board + 1);
        QImage capture;
        try {
            capture = DrawCapture(style, picture);
        } catch (const MissingFace& missing) {
            FAIL() << what << ": " << missing.what();
        }
        ExpectRead(ToBitmap(capture), picture.Cells, {style.Dx, style.Dy}, what);
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, ReaderOnStyle, ::testing::ValuesIn(CorpusStyles()),
                         [](const auto& tested) { return TestName(tested.index, tested.param.Name); });

class ReaderOnNoBoard : public ::testing::TestWithParam<NoBoardPicture> {};

TEST_P(ReaderOnNoBoard, FindsNone) {
    const std::optional<BoardReading> reading = ReadBoard(ToBitmap(GetParam().Image));
    EXPECT_FALSE(reading.has_value()) << GetParam().Name << " was read as the board " << reading->Text();
}

INSTANTIATE_TEST_SUITE_P(NoBoard, ReaderOnNoBoard, ::testing::ValuesIn(NoBoardPictures()),
                         [](const auto& tested) { return TestName(tested.index, tested.param.Name); });

// A capture of the stand-in game on a real X server, listed in
// tests/data/captures/index.tsv as: file, the 81 cells, the corner as dx,dy.
struct StandInCapture {
    std::string File;
    Cells Expected{};
    TPoint Corner;
};

void PrintTo(const StandInCapture& capture, std::ostream* out) { *out << capture.File; }

std::vector<StandInCapture> StandInCaptures() {
    QFile index(QStringLiteral(DEVYATIK_CAPTURES_DIR "/index.tsv"));
    if (!index.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    std::vector<StandInCapture> captures;
    QTextStream lines(&index);
    while (!lines.atEnd()) {
        const QStringList fields = lines.readLine().split(u'\t');
        if (fields.size() != 3 || fields[0].startsWith(u'#') || fields[1].size() != 81) continue;
        StandInCapture capture{fields[0].toStdString(), {}, {}};
        for (int i = 0; i < 81; ++i) capture.Expected[i] = static_cast<std::uint8_t>(fields[1][i].digitValue());
        const QStringList corner = fields[2].split(u',');
        capture.Corner = {corner.value(0).toInt(), corner.value(1).toInt()};
        captures.push_back(capture);
    }
    return captures;
}

TEST(StandInCaptures, AreListed) { EXPECT_GE(StandInCaptures().size(), 4u) << "see tests/reader/capture_standin.sh"; }

class ReaderOnStandIn : public ::testing::TestWithParam<StandInCapture> {};

TEST_P(ReaderOnStandIn, ReadsEveryCellAndTheCorner) {
    const StandInCapture& capture = GetParam();
    const QImage image(QString::fromStdString(DEVYATIK_CAPTURES_DIR "/" + capture.File));
    ASSERT_FALSE(image.isNull()) << capture.File << " cannot be loaded";
    ExpectRead(ToBitmap(image), capture.Expected, capture.Corner, capture.File);
}

INSTANTIATE_TEST_SUITE_P(StandIn, ReaderOnStandIn, ::testing::ValuesIn(StandInCaptures()),
                         [](const auto& tested) { return TestName(tested.index, tested.param.File); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ReaderOnStandIn);

}  // namespace

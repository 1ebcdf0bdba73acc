// What `read` prints about a reading, from a reading made up for the test:
// the reader itself is tested on its own pictures.
#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>

#include "reading_json.h"

namespace devyatik::cli {
namespace {

// Column lines 53 px apart from a corner cut off 3 px left and 2 px above;
// two doubtful cells, (x 6, y 0) and (x 2, y 4).
BoardReading Sample() {
    BoardReading r;
    for (std::size_t i = 0; i < 81; ++i) r.Cells[i] = static_cast<std::uint8_t>(i * 7 % 10);
    r.Doubtful[6] = true;
    r.Doubtful[4 * 9 + 2] = true;
    for (int k = 0; k < 10; ++k) {
        r.ColumnLines[static_cast<std::size_t>(k)] = -3 + 53 * k;
        r.RowLines[static_cast<std::size_t>(k)] = -2 + 53 * k + (k > 4);
    }
    return r;
}

TEST(ReadingReport, JsonCarriesBoardDoubtsAndGrid) {
    const BoardReading sample = Sample();
    rapidjson::StringBuffer out;
    WriteReadingJson(out, "shots/board\xFF.png", sample, {BoardPlace::Lattice({-3, -2}, 53.25), 2});
    rapidjson::Document d;
    ASSERT_FALSE(d.Parse<rapidjson::kParseValidateEncodingFlag>(out.GetString()).HasParseError()) << out.GetString();

    EXPECT_STREQ(d["image"].GetString(), "shots/board\uFFFD.png");
    EXPECT_EQ(d["board"].GetString(), sample.Text());
    const auto& doubtful = d["doubtful"].GetArray();
    ASSERT_EQ(doubtful.Size(), 2u);
    EXPECT_EQ(doubtful[0]["x"].GetInt(), 6);
    EXPECT_EQ(doubtful[0]["y"].GetInt(), 0);
    EXPECT_EQ(doubtful[1]["x"].GetInt(), 2);
    EXPECT_EQ(doubtful[1]["y"].GetInt(), 4);
    const auto& grid = d["grid"];
    EXPECT_EQ(grid["x"].GetInt(), -3);
    EXPECT_EQ(grid["y"].GetInt(), -2);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(grid["columns"][static_cast<rapidjson::SizeType>(k)].GetInt(), sample.ColumnLines[static_cast<std::size_t>(k)]);
        EXPECT_EQ(grid["rows"][static_cast<rapidjson::SizeType>(k)].GetInt(), sample.RowLines[static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(grid["columns"].Size(), 10u);
    EXPECT_EQ(grid["rows"].Size(), 10u);
    const auto& rect = d["board_rect"];
    EXPECT_EQ(rect["x"].GetInt(), -3);
    EXPECT_EQ(rect["y"].GetInt(), -2);
    EXPECT_EQ(rect["width"].GetInt(), 479);  // 9 x 53.25, its far line's middle rounded
    EXPECT_EQ(rect["height"].GetInt(), 479);
    EXPECT_DOUBLE_EQ(d["pitch"].GetDouble(), 53.25);
    EXPECT_EQ(d["boards"].GetInt(), 2);
    EXPECT_FALSE(d.HasMember("error"));
}

TEST(ReadingReport, JsonErrorNamesTheImage) {
    rapidjson::StringBuffer out;
    WriteImageErrorJson(out, "a \"quoted\" name.png", "no board found");
    EXPECT_STREQ(out.GetString(), R"({"image":"a \"quoted\" name.png","error":"no board found"})");
}

}  // namespace
}  // namespace devyatik::cli

// devyatik-cli read as a user runs it: files on disk, a real process.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "png_codec.h"
#include "run_cli.h"

namespace devyatik::test {
namespace {

// Real captures of a game's board, listed in index.tsv one per line: the
// file name, its 81 cells, the board's offset. Point this at other
// captures to run the tests below on them.
const std::string kCaptures = DEVYATIK_SOURCE_DIR "/tests/data/captures";

// One usable line of the index: the full path of the picture and its 81 digits. The offset is not
// kept.
struct Capture {
    std::string path;
    std::string cells;
};

// Reads the index one line at a time, taking the first two tab-separated fields. A missing index
// gives an empty list, not an error, and the callers skip their tests on that.
std::vector<Capture> Captures() {
    std::vector<Capture> captures;
    std::ifstream index(kCaptures + "/index.tsv");
    for (std::string line; std::getline(index, line);) {
        std::istringstream fields(line);
        std::string file, cells;
        if (!std::getline(fields, file, '\t') || !std::getline(fields, cells, '\t')) continue;
        // Anything whose second field is not exactly 81 digits, such as a heading, is passed over
        // silently.
        if (cells.size() == 81 && cells.find_first_not_of("0123456789") == std::string::npos)
            captures.push_back({kCaptures + "/" + file, cells});
    }
    return captures;
}

// Files that are each unreadable in their own way.
class ReadFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // A valid picture, white all over: it can be decoded, so the failure has to come from the
        // search for a board.
        Bitmap white;
        white.Resize(477, 477, 0xFFFFFFFFu);
        SavePng(white, blank);
        // The text is itself a good puzzle, and read must still refuse it as text. The unnamed
        // stream closes at the end of the statement, so the file is complete before a test starts
        // the tool.
        std::ofstream(notes) << "530070000600195000098000060800060003400803001700020006060000280000419005000080079\n";
        // The length is given because the bytes contain zeros: without it the string would end
        // after the first four.
        std::ofstream(photo, std::ios::binary) << std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11);
        // Nothing is written; opening the stream is what creates the file of zero length.
        std::ofstream(empty, std::ios::binary).flush();
        std::filesystem::create_directory(folder);
    }
    void TearDown() override {
        // The folder can go with a plain remove because nothing is ever put in it. The missing
        // path is left out, as it was never created.
        for (const auto& path : {blank, notes, photo, empty, folder}) std::filesystem::remove(path);
    }

    const std::string blank = TempPath("blank.png");
    const std::string notes = TempPath("notes.txt");
    const std::string photo = TempPath("photo.jpg");
    const std::string empty = TempPath("empty.png");
    const std::string folder = TempPath("folder");
    // SetUp makes the other five and leaves this one, so that opening it fails.
    const std::string missing = TempPath("missing.png");
};

TEST_F(ReadFiles, EachUnreadableImageIsNamedWithItsReason) {
    const std::pair<std::string, std::string> cases[] = {
        {missing, "cannot open: No such file or directory"},
        {folder, "cannot read: Is a directory"},
        {empty, "empty file, not an image"},
        {notes, "a text file, not an image"},
        {photo, "JPEG images are not read; save the capture as PNG"},
        {blank, "no board found"},
    };
    for (const auto& [path, message] : cases) {
        const Result r = RunCli({"read", path});
        EXPECT_EQ(r.status, 1) << path;
        EXPECT_EQ(r.out, "") << path;
        // The whole of standard error is compared, so a second message or a stray warning would
        // fail too.
        EXPECT_EQ(r.err, "devyatik-cli: " + path + ": " + message + "\n");
    }
}

TEST_F(ReadFiles, JsonGivesOneObjectPerImageInArgumentOrder) {
    // The name holds a byte that is not UTF-8, and no such file exists. JSON has to show the byte
    // as U+FFFD while the other names pass unchanged.
    const std::string badName = TempPath("shot\xFF.png");
    const Result r = RunCli({"--json", "read", blank, missing, badName, notes});
    EXPECT_EQ(r.status, 1);
    const std::pair<std::string, std::string> expected[] = {
        {blank, "no board found"},
        {missing, "cannot open: No such file or directory"},
        {TempPath("shot\uFFFD.png"), "cannot open: No such file or directory"},
        {notes, "a text file, not an image"},
    };
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), std::size(expected)) << r.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        rapidjson::Document d;
        // RapidJSON does not check the encoding unless asked; without the flag a raw 0xFF in the
        // name would parse.
        ASSERT_FALSE(d.Parse<rapidjson::kParseValidateEncodingFlag>(lines[i].c_str()).HasParseError()) << lines[i];
        EXPECT_EQ(d["image"].GetString(), expected[i].first);
        EXPECT_EQ(d["error"].GetString(), expected[i].second);
        EXPECT_FALSE(d.HasMember("board"));
    }
    // The JSON errors do not replace the messages: standard error still has one line for each of
    // the four images.
    EXPECT_EQ(Lines(r.err).size(), 4u) << r.err;
}

TEST_F(ReadFiles, BoardsFollowTheArgumentsPastAFailure) {
    const auto captures = Captures();
    if (captures.size() < 2) GTEST_SKIP() << "needs two captures listed in " << kCaptures << "/index.tsv";
    const std::string first = captures[0].path, second = captures[1].path;
    std::string alone;
    // Each capture is first read by itself, and the two outputs joined are what the combined run
    // must print.
    for (const std::string& capture : {first, second}) {
        const Result r = RunCli({"read", capture});
        ASSERT_EQ(r.status, 0) << capture << ": " << r.err;
        // 81 cells and the newline.
        ASSERT_EQ(r.out.size(), 82u) << r.out;
        alone += r.out;
    }
    // The failure stands between two good images: it must neither stop the second nor leave a
    // trace on standard output, only set the status to 1.
    const Result text = RunCli({"read", first, missing, second});
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.out, alone);
    EXPECT_NE(text.err.find("devyatik-cli: " + missing + ": cannot open: "), std::string::npos) << text.err;

    // The boards may be alike; the JSON names each image.
    const Result json = RunCli({"--json", "read", second, missing, first});
    EXPECT_EQ(json.status, 1);
    const auto lines = Lines(json.out);
    ASSERT_EQ(lines.size(), 3u) << json.out;
    const std::string order[] = {second, missing, first};
    for (std::size_t i = 0; i < 3; ++i) {
        rapidjson::Document d;
        ASSERT_FALSE(d.Parse(lines[i].c_str()).HasParseError()) << lines[i];
        EXPECT_EQ(d["image"].GetString(), order[i]);
        // Only the middle image, the missing one, has no board.
        EXPECT_EQ(d.HasMember("board"), i != 1) << lines[i];
    }
}

// The text's "check cells" line counts from 1, the JSON from 0; both name
// the same cells, and the grid's corner is its first lines.
TEST(ReadCaptures, JsonAgreesWithTheText) {
    const auto captures = Captures();
    if (captures.empty()) GTEST_SKIP() << "no captures listed in " << kCaptures << "/index.tsv";
    for (const auto& [capture, cells] : captures) {
        const Result text = RunCli({"read", capture});
        const Result json = RunCli({"--json", "read", capture});
        ASSERT_EQ(text.status, 0) << capture << ": " << text.err;
        ASSERT_EQ(json.status, 0) << capture << ": " << json.err;
        rapidjson::Document d;
        ASSERT_FALSE(d.Parse(json.out.c_str()).HasParseError()) << json.out;
        EXPECT_EQ(d["image"].GetString(), capture);
        EXPECT_EQ(std::string(d["board"].GetString()) + "\n", text.out);

        // Rebuilds the text's line from the JSON. Cells (x 6, y 0) and (x 2, y 4) would give ":
        // check cells 7x1, 3x5".
        std::string doubtful;
        for (const auto& cell : d["doubtful"].GetArray()) {
            doubtful += doubtful.empty() ? ": check cells " : ", ";
            doubtful += std::to_string(cell["x"].GetInt() + 1) + "x" + std::to_string(cell["y"].GetInt() + 1);
        }
        // Without doubtful cells standard error must be empty. With them there is exactly this one
        // line, and the status checked above is still 0.
        EXPECT_EQ(text.err, doubtful.empty() ? "" : "devyatik-cli: " + capture + doubtful + "\n");

        const auto& grid = d["grid"];
        // Nine cells have ten lines around them. The sizes are asserted because the loop below
        // indexes up to 9.
        ASSERT_EQ(grid["columns"].Size(), 10u);
        ASSERT_EQ(grid["rows"].Size(), 10u);
        EXPECT_EQ(grid["x"].GetInt(), grid["columns"][0].GetInt());
        EXPECT_EQ(grid["y"].GetInt(), grid["rows"][0].GetInt());
        // Starts at 1 to compare each line with the one before; they must strictly increase, so no
        // cell has zero width or height.
        for (rapidjson::SizeType k = 1; k < 10; ++k) {
            EXPECT_LT(grid["columns"][k - 1].GetInt(), grid["columns"][k].GetInt());
            EXPECT_LT(grid["rows"][k - 1].GetInt(), grid["rows"][k].GetInt());
        }
    }
}

}  // namespace
}  // namespace devyatik::test

namespace devyatik::test {
namespace {

// Whole-screen screenshots of the real games, listed in index.tsv one per
// line: the file, the board as the game holds it, the game, its window's
// size, a point on the board.
const std::string kGames = DEVYATIK_SOURCE_DIR "/tests/data/games";

// The point stays text, "X,Y", because it is handed to --at as it is.
struct Screenshot {
    std::string path;
    std::string cells;
    std::string point;
};

// The game and the window's size are read only to get past them to the point. All five fields must
// be there, but unlike in Captures the cells are not checked.
std::vector<Screenshot> Screenshots() {
    std::vector<Screenshot> shots;
    std::ifstream index(kGames + "/index.tsv");
    for (std::string line; std::getline(index, line);) {
        std::istringstream fields(line);
        std::string file, cells, game, size, point;
        if (std::getline(fields, file, '\t') && std::getline(fields, cells, '\t') && std::getline(fields, game, '\t') &&
            std::getline(fields, size, '\t') && std::getline(fields, point))
            shots.push_back({kGames + "/" + file, cells, point});
    }
    return shots;
}

// The board anywhere on a screen: the largest, or the one under --at, with
// where it lies; a point off every board finds none.
TEST(ReadScreenshots, FindTheBoardAnywhere) {
    const auto shots = Screenshots();
    // An empty list fails here, where the capture tests skip.
    ASSERT_FALSE(shots.empty()) << "no screenshots listed in " << kGames << "/index.tsv";
    for (const auto& [shot, cells, point] : shots) {
        const Result largest = RunCli({"read", shot});
        EXPECT_EQ(largest.status, 0) << shot << ": " << largest.err;
        EXPECT_EQ(largest.out, cells + "\n") << shot;
        // The pixel is given as a separate argument here and after an equals sign in the JSON run
        // below, so both forms are covered.
        const Result at = RunCli({"read", "--at", point, shot});
        EXPECT_EQ(at.out, cells + "\n") << shot << " at " << point;

        const Result json = RunCli({"--json", "read", "--at=" + point, shot});
        rapidjson::Document d;
        ASSERT_FALSE(d.Parse(json.out.c_str()).HasParseError()) << json.out;
        const auto& rect = d["board_rect"];
        // stoi stops at the comma: "640,400" gives 640, and the part after the comma gives 400.
        const int x = std::stoi(point), y = std::stoi(point.substr(point.find(',') + 1));
        EXPECT_TRUE(x >= rect["x"].GetInt() && x <= rect["x"].GetInt() + rect["width"].GetInt() &&
                    y >= rect["y"].GetInt() && y <= rect["y"].GetInt() + rect["height"].GetInt())
            << shot << ": " << point << " is not on the board found, " << json.out;
        // The pitch is fractional and the width whole, so nine cells may differ from it by up to a
        // pixel.
        EXPECT_NEAR(d["pitch"].GetDouble() * 9, rect["width"].GetInt(), 1.0) << json.out;
        EXPECT_EQ(d["boards"].GetInt(), 1) << json.out;
        EXPECT_EQ(d["grid"]["x"].GetInt(), rect["x"].GetInt()) << json.out;

        // The screen's corner is black, far from every board.
        const Result off = RunCli({"read", "--at", "3,3", shot});
        EXPECT_EQ(off.status, 1) << shot;
        EXPECT_EQ(off.out, "") << shot;
        // The message repeats the pixel asked for, so it differs from the plain "no board found"
        // of a run without --at.
        EXPECT_EQ(off.err, "devyatik-cli: " + shot + ": no board found at 3,3\n") << shot;
    }
}

TEST(ReadScreenshots, AtTakesOnePixel) {
    // In turn: no value at all, one number, three numbers, a letter for a number, and a good pixel
    // with the wrong command. All are usage errors with status 2, not the 1 of an image that could
    // not be read.
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"read", "--at"}, "--at takes a pixel as X,Y, such as 640,400"},
        {{"read", "--at", "12", "a.png"}, "--at takes a pixel as X,Y, such as 640,400"},
        {{"read", "--at", "1,2,3", "a.png"}, "--at takes a pixel as X,Y, such as 640,400"},
        {{"read", "--at=x,1", "a.png"}, "--at takes a pixel as X,Y, such as 640,400"},
        {{"solve", "--at", "1,2"}, "--at goes with read"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.args);
        EXPECT_EQ(r.status, 2) << c.args.back();
        // Only the first line is compared, so more may follow it. Without a newline find gives
        // npos and substr takes the whole text.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), std::string("devyatik-cli: ") + c.message) << c.args.back();
    }
}

}  // namespace
}  // namespace devyatik::test

// The command-line tool as a user runs it: a real process, real pipes.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "run_cli.h"

namespace {

// The boards are read row by row: the cell at column x, row y is character y * 9 + x, and '0'
// marks an empty cell. Character 2 of the puzzle is '0' and of the solution '4', so a move at x 2,
// y 0 has to place a 4.
const std::string kPuzzle =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
const std::string kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

using devyatik::test::Lines;
using devyatik::test::Result;
using devyatik::test::RunCli;

TEST(Cli, JsonGivesOneObjectPerBoardInInputOrder) {
    // Character 9, a '6', becomes 'x'. The length stays 81, so the error has to be about the
    // character and not the count.
    const std::string bad = kPuzzle.substr(0, 9) + "x" + kPuzzle.substr(10);
    // The blank line yields no object and takes no board number, so the board with the 'x' is
    // still board 3. The "\r" must be dropped before counting: kept, it would bring the 80
    // characters to 81 and hide the error expected below.
    const Result r = RunCli({"solve", "--json"},
                            kPuzzle + "\n\n" + kPuzzle.substr(0, 80) + "\r\n" + bad + "\n\xFF\xFE\n");
    // One bad board is enough for status 1, though the first board is solved and the rest are
    // still reported.
    EXPECT_EQ(r.status, 1);
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;

    rapidjson::Document solved;
    ASSERT_FALSE(solved.Parse(lines[0].c_str()).HasParseError());
    EXPECT_EQ(solved["input"].GetString(), kPuzzle);
    EXPECT_EQ(solved["final"].GetString(), kSolution);
    EXPECT_TRUE(solved["solved"].GetBool());
    const auto& moves = solved["moves"].GetArray();
    EXPECT_EQ(moves.Size(), 51u);  // one per empty cell
    for (const auto& m : moves) {
        const int x = m["x"].GetInt(), y = m["y"].GetInt();
        EXPECT_EQ(kPuzzle[y * 9 + x], '0');
        EXPECT_EQ(kSolution[y * 9 + x], '0' + m["digit"].GetInt());
        EXPECT_TRUE(std::string(m["deduction"].GetString()).starts_with("Find"));
    }

    const std::pair<std::string, std::string> errors[] = {
        {kPuzzle.substr(0, 80), "expected 81 characters, found 80"},
        {bad, "''x'' is not a valid integer value"},
        {"\uFFFD\uFFFD", "expected 81 characters, found 2"}};
    for (std::size_t i = 0; i < 3; ++i) {
        rapidjson::Document d;
        ASSERT_FALSE(d.Parse(lines[i + 1].c_str()).HasParseError()) << lines[i + 1];
        EXPECT_EQ(d["input"].GetString(), errors[i].first);
        EXPECT_EQ(d["error"].GetString(), errors[i].second);
        EXPECT_FALSE(d.HasMember("moves"));
    }
    EXPECT_NE(r.err.find("board 3: ''x'' is not a valid integer value"), std::string::npos) << r.err;
}

TEST(Cli, TextListsTheMovesAndTheFinalBoard) {
    std::string dotted = kPuzzle;
    // Dots mean empty cells as zeros do, and the "Board 1:" line has to repeat the board as it was
    // typed, dots included.
    for (char& c : dotted) c = c == '0' ? '.' : c;
    // The second board is entirely empty, so no deduction applies and all 81 cells remain.
    // Stopping unsolved is not an error: the status stays 0 and standard error stays empty.
    const Result r = RunCli({"solve", dotted, std::string(81, '0')});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Board 1: " + dotted), std::string::npos);
    EXPECT_NE(r.out.find("   1. Ячейка: "), std::string::npos);
    EXPECT_NE(r.out.find("Final:   " + kSolution + "  (solved)"), std::string::npos);
    EXPECT_NE(r.out.find("Board 2: "), std::string::npos);
    EXPECT_NE(r.out.find("No move found."), std::string::npos);
    EXPECT_NE(r.out.find("(81 cells left)"), std::string::npos);
    EXPECT_TRUE(r.err.empty());
}

TEST(Cli, NextPrintsOneMove) {
    // The only hole is x 0, y 0, where the solution has 5. The text counts columns and rows from 1
    // and so prints 1x1.
    const std::string oneHole = "0" + kSolution.substr(1);
    const Result r = RunCli({"next", oneHole});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Ячейка: 1x1, Цифра: 5  (FindLoneCellInRow)\n");

    // The option stands before the command here and after it in the first test; both orders have
    // to work.
    const Result json = RunCli({"--json", "next", oneHole});
    rapidjson::Document d;
    ASSERT_FALSE(d.Parse(json.out.c_str()).HasParseError());
    EXPECT_EQ(d["moves"].Size(), 1u);
    EXPECT_EQ(d["final"].GetString(), kSolution);
}

// Unique, beyond the seven deductions.
const std::string kExpert =
    "020000050004600030075009142000000003200004000700000001030201060100060000400093705";

// Past the seven, a move names the hardest technique it used and lists the
// pencil marks removed before it; --singles keeps to the seven and stops.
TEST(Cli, PastTheSevenEachMoveCarriesItsSteps) {
    rapidjson::Document deep;
    // Parse copies the strings into the document, so the temporary Result may go at the end of
    // this statement.
    ASSERT_FALSE(deep.Parse(RunCli({"--json", "solve", kExpert}).out.c_str()).HasParseError());
    EXPECT_TRUE(deep["solved"].GetBool());
    const std::string final = deep["final"].GetString();
    int withSteps = 0;
    for (const auto& m : deep["moves"].GetArray()) {
        EXPECT_EQ(final[m["y"].GetInt() * 9 + m["x"].GetInt()], '0' + m["digit"].GetInt());
        const std::string by = m["deduction"].GetString();
        // The two must agree both ways: a deduction named "Find..." carries no steps, and one with
        // another name must carry them.
        EXPECT_EQ(m.HasMember("steps"), !by.starts_with("Find")) << by;
        if (!m.HasMember("steps")) continue;
        ++withSteps;
        for (const auto& step : m["steps"].GetArray()) {
            EXPECT_FALSE(std::string(step["technique"].GetString()).starts_with("Find"));
            EXPECT_GT(step["cells"].Size(), 0u);
            // A step that removed nothing would let the loop below pass without checking a mark.
            ASSERT_GT(step["removed"].Size(), 0u);
            for (const auto& r : step["removed"].GetArray()) {
                const int x = r["x"].GetInt(), y = r["y"].GetInt();
                // The range is asserted first because x and y index into the 81 characters of
                // final next.
                ASSERT_TRUE(x >= 0 && x < 9 && y >= 0 && y < 9);
                EXPECT_NE(final[y * 9 + x], '0' + r["digit"].GetInt()) << "a removed mark was the solution's";
            }
        }
    }
    // Without a single move with steps, the checks inside the loop would never have run.
    EXPECT_GT(withSteps, 0);

    rapidjson::Document singles;
    ASSERT_FALSE(singles.Parse(RunCli({"--json", "--singles", "solve", kExpert}).out.c_str()).HasParseError());
    EXPECT_FALSE(singles["solved"].GetBool());
    // The board has 27 givens and so 54 empty cells; 17 moves leave 37 of them open, which is why
    // it is not solved.
    EXPECT_EQ(singles["moves"].Size(), 17u);
    for (const auto& m : singles["moves"].GetArray()) EXPECT_FALSE(m.HasMember("steps"));

    // Boards one after another in a run: each keeps its own steps, whatever
    // came before it.
    const std::string otherExpert =
        "...95...8..96.7....5..........18.9........15...3....7.3....1..2....93.1...68..7..";
    // The two hard boards each come twice, after different predecessors, with an easy one between
    // them, so anything carried over from an earlier board would show.
    const std::vector<std::string> boards = {kExpert, otherExpert, kPuzzle, kExpert, otherExpert};
    std::string input;
    for (const std::string& b : boards) input += b + "\n";
    const auto run = Lines(RunCli({"--json", "solve"}, input).out);
    ASSERT_EQ(run.size(), boards.size());
    // The reference for each line is a fresh process given that board alone. With no output at(0)
    // throws and the test fails, where [0] would read past the end.
    for (std::size_t i = 0; i < boards.size(); ++i)
        EXPECT_EQ(run[i], Lines(RunCli({"--json", "solve", boards[i]}).out).at(0)) << "board " << i + 1;

    // Where the seven stop, next still has a move.
    const std::string stuck = singles["final"].GetString();
    EXPECT_EQ(RunCli({"--singles", "next", stuck}).out, "No move found.\n");
    const Result next = RunCli({"next", stuck});
    EXPECT_EQ(next.status, 0);
    EXPECT_TRUE(next.out.starts_with("Ячейка: ")) << next.out;
    EXPECT_EQ(next.out.find("(Find"), std::string::npos) << next.out;
}

TEST(Cli, UsageErrorsAndInformation) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string outStart;  // empty: nothing on standard output
        std::string errPart;   // empty: nothing on standard error
    };
    // A misused command line gives status 2. A well-formed command with a bad board, "123", gives
    // 1.
    const Case cases[] = {
        {{"--help"}, 0, "Usage: devyatik-cli", ""},
        {{"--version"}, 0, "devyatik-cli 0.", ""},
        {{}, 2, "", "missing command"},
        {{"solve", "--fast"}, 2, "", "unknown option '--fast'"},
        {{"play"}, 2, "", "unknown command 'play'"},
        {{"next"}, 2, "", "next takes exactly one BOARD"},
        {{"next", kPuzzle, kPuzzle}, 2, "", "next takes exactly one BOARD"},
        {{"next", "123"}, 1, "", "board 1: expected 81 characters, found 3"},
        {{"--json", "read"}, 2, "", "read takes one or more IMAGE files"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.args);
        // args[0] does not exist in the case without arguments.
        const std::string name = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(r.status, c.status) << name;
        // An empty expectation needs its own comparison: any string starts with an empty one, and
        // find("") succeeds on any text, so the checks below would pass on unexpected output.
        if (c.outStart.empty())
            EXPECT_EQ(r.out, "") << name;
        else
            EXPECT_TRUE(r.out.starts_with(c.outStart)) << name << ": " << r.out;
        if (c.errPart.empty())
            EXPECT_EQ(r.err, "") << name;
        else
            EXPECT_NE(r.err.find(c.errPart), std::string::npos) << name << ": " << r.err;
    }
}

}  // namespace

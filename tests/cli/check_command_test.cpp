// devyatik-cli check as a user runs it: a real process, real pipes.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "run_cli.h"

namespace devyatik::test {
namespace {

// 30 digits given, 51 cells empty: the number of moves a full solution takes.
const std::string kPuzzle =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
const std::string kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";
// The puzzle with two more 5s in its top row, where a 5 already stands.
const std::string kThreeFives =
    "555070000600195000098000060800060003400803001700020006060000280000419005000080079";
// The puzzle with a 1 at 3x1 that clashes with nothing: no solution, and the
// deductions fill every cell all the same, the last ones clashing.
const std::string kWrongDigit =
    "531070000600195000098000060800060003400803001700020006060000280000419005000080079";
// The solution without a rectangle of 6s and 7s that can trade places.
const std::string kTwoSolutions =
    "534008912672195348198342567859001423426853791713924856961537284287419635345286179";
// Unique, beyond the deductions.
const std::string kExpert =
    ".2.....5...46...3..75..9142........32....4...7.......1.3.2.1.6.1...6....4...937.5";

// With --singles only the seven make moves, exactly as the first version's search did.
TEST(CheckCommand, TextTellsConflictsSolutionsAndDeductions) {
    // One run over seven boards, so the numbering and the blank line between boards are tested
    // too. The sixth lacks a single digit and brings out the singular "1 move".
    const Result r = RunCli({"--singles", "check", kPuzzle, kThreeFives, kWrongDigit, kTwoSolutions, kExpert,
                             "0" + kSolution.substr(1), kSolution});
    // Boards 2, 3 and 4 do not have exactly one solution, which is enough for status 1, though
    // each board was read and stderr stays empty.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    // Deductions that made no move are left out of the brackets, and the rest add up to the total:
    // 9 + 8 + 4 + 30 = 51 for board 1. Board 5 has 54 empty cells: 2 + 9 + 3 + 1 + 2 = 17 moves
    // leave 37.
    EXPECT_EQ(r.out,
              "Board 1: " + kPuzzle + "\n"
              "  Conflicts:  none\n"
              "  Solutions:  exactly one\n"
              "  Deductions: solve it in 51 moves (FindLoneCellInRow 9, FindLoneCellInColumn 8, "
              "FindLoneCellInBlock 4, FindBlockPlacement 30)\n"
              "\n"
              "Board 2: " + kThreeFives + "\n"
              "  Conflict:   5 three times in row 1: 1x1 2x1 3x1\n"
              "  Conflict:   5 three times in block 1: 1x1 2x1 3x1\n"
              "  Solutions:  none\n"
              "  Deductions: fill every cell in 50 moves, but digits clash (FindLoneCellInRow 8, "
              "FindLoneCellInColumn 7, FindLoneCellInBlock 4, FindBlockPlacement 31)\n"
              "\n"
              "Board 3: " + kWrongDigit + "\n"
              "  Conflicts:  none\n"
              "  Solutions:  none\n"
              "  Deductions: fill every cell in 50 moves, but digits clash (FindLoneCellInRow 6, "
              "FindLoneCellInColumn 6, FindLoneCellInBlock 5, FindBlockPlacement 33)\n"
              "\n"
              "Board 4: " + kTwoSolutions + "\n"
              "  Conflicts:  none\n"
              "  Solutions:  more than one\n"
              "  Deductions: find no move, 4 cells left\n"
              "\n"
              "Board 5: " + kExpert + "\n"
              "  Conflicts:  none\n"
              "  Solutions:  exactly one\n"
              "  Deductions: stop after 17 moves, 37 cells left (FindLoneCellInRow 2, FindBlockPlacement 9, "
              "FindRowPlacement 3, FindColumnPlacement 1, FindSingleCandidate 2)\n"
              "\n"
              "Board 6: 0" + kSolution.substr(1) + "\n"
              "  Conflicts:  none\n"
              "  Solutions:  exactly one\n"
              "  Deductions: solve it in 1 move (FindLoneCellInRow 1)\n"
              "\n"
              "Board 7: " + kSolution + "\n"
              "  Conflicts:  none\n"
              "  Solutions:  exactly one\n"
              "  Deductions: nothing to do, the board is full\n"
              "\n");
}

// Past the seven, only a board the seven cannot finish reads differently:
// solved, with the techniques counted and the hardest named.
TEST(CheckCommand, GoesPastTheSevenOnlyWhereTheyStop) {
    // Both runs get the same boards in the same order, so their outputs can be compared line by
    // line.
    const std::vector<std::string> boards = {kPuzzle, kThreeFives, kWrongDigit, kTwoSolutions, kExpert, kSolution};
    std::vector<std::string> singles = {"--singles", "check"};
    singles.insert(singles.end(), boards.begin(), boards.end());
    std::vector<std::string> deep = {"check"};
    deep.insert(deep.end(), boards.begin(), boards.end());
    const auto singlesOut = Lines(RunCli(singles).out);
    const auto deepOut = Lines(RunCli(deep).out);
    // Stops the test on a difference, as the loop uses one index for both outputs.
    ASSERT_EQ(deepOut.size(), singlesOut.size());
    bool onExpert = false;
    for (std::size_t i = 0; i < deepOut.size(); ++i) {
        // Holds from one board's heading to the next, so the lines under a heading are known to
        // belong to that board.
        if (deepOut[i].starts_with("Board ")) onExpert = deepOut[i].find(kExpert) != std::string::npos;
        const bool expertsDeductions = onExpert && deepOut[i].starts_with("  Deductions:");
        if (!expertsDeductions) {
            // This covers the board with two solutions as well: the further techniques must find
            // no move there either.
            EXPECT_EQ(deepOut[i], singlesOut[i]) << "line " << i;
            continue;
        }
        // 54 is every empty cell of this board, where the seven stop after 17. The counts in the
        // brackets and the name of the hardest technique are left open.
        EXPECT_TRUE(deepOut[i].starts_with("  Deductions: solve it in 54 moves (FindLoneCellInRow ")) << deepOut[i];
        EXPECT_NE(deepOut[i].find("; hardest: "), std::string::npos) << deepOut[i];
    }
}

rapidjson::Document Parse(const std::string& line) {
    rapidjson::Document d;
    d.Parse(line.c_str());
    // EXPECT and not ASSERT, which can't be used in a function that returns a value. The caller
    // gets the document even when parsing failed.
    EXPECT_FALSE(d.HasParseError()) << line;
    return d;
}

// The order matters: ExpectDeductions compares these with the first seven members of "by", place
// by place.
const char* const kDeductionNames[] = {"FindLoneCellInRow",   "FindLoneCellInColumn", "FindLoneCellInBlock",
                                       "FindBlockPlacement",  "FindRowPlacement",     "FindColumnPlacement",
                                       "FindSingleCandidate"};

// "by" names all seven deductions in the order they are tried, then (past
// the seven) every technique of the ladder, and their moves add up to "moves".
void ExpectDeductions(const rapidjson::Value& d, bool solved, int moves, int left, bool deep = true) {
    // "solved" and "left" are checked apart, because a board can be filled to the last cell and
    // still be wrong: left 0, solved false.
    EXPECT_EQ(d["solved"].GetBool(), solved);
    EXPECT_EQ(d["moves"].GetInt(), moves);
    EXPECT_EQ(d["left"].GetInt(), left);
    const auto& by = d["by"];
    // The seven and 24 further techniques make 31. With deep false, as for --singles, only the
    // seven are there and "hardest" is absent. A failure here leaves this function, not the test
    // that called it.
    ASSERT_EQ(by.MemberCount(), deep ? 31u : 7u);
    EXPECT_EQ(d.HasMember("hardest"), deep);
    int sum = 0;
    int i = 0;
    for (const auto& m : by.GetObject()) {
        const std::string name = m.name.GetString();
        // Places 0 to 6 are checked against the list above, 7 and 30 against the first and last of
        // the further techniques. From 8 to 29 a name is compared with itself, so any name passes
        // there.
        const std::string want = i < 7 ? kDeductionNames[i] : i == 7 ? "Pointing" : i == 30 ? "BySolution" : name;
        EXPECT_EQ(name, want);
        ++i;
        sum += m.value.GetInt();
    }
    EXPECT_EQ(sum, moves);
}

TEST(CheckCommand, JsonFromStandardInputWithABadBoardAmongGoodOnes) {
    // Six lines with mixed LF and CR LF endings, the second of them blank. A blank line is neither
    // answered nor counted, so the short board on the third line is board 2.
    const Result r = RunCli({"--json", "check"}, kPuzzle + "\n\n" + kPuzzle.substr(0, 80) + "\r\n" + kThreeFives +
                                                     "\r\n" + kTwoSolutions + "\n" + kWrongDigit + "\n");
    // One unreadable board is enough for status 1, but those after it are still checked.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "devyatik-cli: board 2: expected 81 characters, found 80\n");
    const auto lines = Lines(r.out);
    // One JSON object a line, with the unreadable board keeping its place among the others.
    ASSERT_EQ(lines.size(), 5u) << r.out;

    const auto unique = Parse(lines[0]);
    EXPECT_EQ(unique["input"].GetString(), kPuzzle);
    EXPECT_EQ(unique["conflicts"].Size(), 0u);
    EXPECT_STREQ(unique["solutions"].GetString(), "one");
    ExpectDeductions(unique["deductions"], true, 51, 0);
    EXPECT_EQ(unique["deductions"]["by"]["FindBlockPlacement"].GetInt(), 30);
    EXPECT_EQ(unique["deductions"]["by"]["FindSingleCandidate"].GetInt(), 0);
    // The last of the seven, in the order they are tried, that made a move on this board.
    EXPECT_STREQ(unique["deductions"]["hardest"].GetString(), "FindBlockPlacement");

    const auto bad = Parse(lines[1]);
    // The input comes back without the carriage return that ended its line.
    EXPECT_EQ(bad["input"].GetString(), kPuzzle.substr(0, 80));
    EXPECT_STREQ(bad["error"].GetString(), "expected 81 characters, found 80");
    EXPECT_FALSE(bad.HasMember("solutions"));

    // Cells and indexes count from 0, as the moves of solve --json do.
    const auto clash = Parse(lines[2]);
    EXPECT_EQ(clash["input"].GetString(), kThreeFives);
    const auto& conflicts = clash["conflicts"];
    // The three 5s share both a row and a block, so the same cells are reported twice, the row
    // first.
    ASSERT_EQ(conflicts.Size(), 2u);
    const char* const units[] = {"row", "block"};
    for (rapidjson::SizeType i = 0; i < 2; ++i) {
        EXPECT_EQ(conflicts[i]["digit"].GetInt(), 5);
        EXPECT_STREQ(conflicts[i]["unit"].GetString(), units[i]);
        EXPECT_EQ(conflicts[i]["index"].GetInt(), 0);
        const auto& cells = conflicts[i]["cells"];
        ASSERT_EQ(cells.Size(), 3u);
        for (rapidjson::SizeType k = 0; k < 3; ++k) {
            // Cells 0, 1 and 2 of row 0 are those the text output calls 1x1, 2x1 and 3x1.
            EXPECT_EQ(cells[k]["x"].GetInt(), static_cast<int>(k));
            EXPECT_EQ(cells[k]["y"].GetInt(), 0);
        }
    }
    EXPECT_STREQ(clash["solutions"].GetString(), "none");
    ExpectDeductions(clash["deductions"], false, 50, 0);

    const auto several = Parse(lines[3]);
    EXPECT_STREQ(several["solutions"].GetString(), "several");
    // No move is found, so the four empty cells of the rectangle all remain.
    ExpectDeductions(several["deductions"], false, 0, 4);
    // The member is there, as ExpectDeductions has checked, but null: with no move made there is
    // no technique to name.
    EXPECT_TRUE(several["deductions"]["hardest"].IsNull());

    // Filled by the deductions, but not solved: two digits clash at the end.
    const auto filled = Parse(lines[4]);
    EXPECT_EQ(filled["conflicts"].Size(), 0u);
    EXPECT_STREQ(filled["solutions"].GetString(), "none");
    ExpectDeductions(filled["deductions"], false, 50, 0);
}

TEST(CheckCommand, JsonPastTheSevenNamesTheHardestTechnique) {
    const auto deep = Parse(RunCli({"--json", "check", kExpert}).out);
    ExpectDeductions(deep["deductions"], true, 54, 0);
    const std::string hardest = deep["deductions"]["hardest"].GetString();
    // Whichever technique is named must have made at least one move; the test does not fix which.
    EXPECT_GT(deep["deductions"]["by"][hardest.c_str()].GetInt(), 0);
    // The last entry of the ladder stays unused: the other techniques alone make up the 54 moves.
    EXPECT_EQ(deep["deductions"]["by"]["BySolution"].GetInt(), 0);

    const auto singles = Parse(RunCli({"--json", "--singles", "check", kExpert}).out);
    // The same board with the seven alone: 17 moves and 37 cells left are again its 54 empty
    // cells.
    ExpectDeductions(singles["deductions"], false, 17, 37, false);
}

TEST(CheckCommand, ConflictsInColumnsAndBlocksAreNamedColumnThenRow) {
    std::string board(81, '.');
    // Row times nine plus column, both from 0: 2 * 9 + 7 is row 3, column 8, which the output
    // writes column first as 8x3.
    board[2 * 9 + 7] = '4';  // 8x3
    board[6 * 9 + 7] = '4';  // 8x7
    // The 9s are in different rows and columns and meet only in block 3; the 4s stand in different
    // blocks and meet only in column 8. So each pair gives exactly one conflict.
    board[0 * 9 + 6] = '9';  // 7x1
    board[1 * 9 + 8] = '9';  // 9x2
    const Result r = RunCli({"check", board});
    EXPECT_EQ(r.status, 1);
    // Searched for as one piece, so the column conflict must come right before the block's, with
    // the solutions line right after and nothing in between.
    EXPECT_NE(r.out.find("  Conflict:   4 twice in column 8: 8x3 8x7\n"
                         "  Conflict:   9 twice in block 3: 7x1 9x2\n"
                         "  Solutions:  none\n"),
              std::string::npos)
        << r.out;

    const Result json = RunCli({"--json", "check", board});
    const auto d = Parse(json.out);
    const auto& column = d["conflicts"][0];
    EXPECT_STREQ(column["unit"].GetString(), "column");
    // The JSON counts from 0 where the text counts from 1: column 8 is index 7, and the second
    // cell, 8x7, is x 7 and y 6. Block 3 becomes index 2 in the same way.
    EXPECT_EQ(column["index"].GetInt(), 7);
    EXPECT_EQ(column["cells"][1]["x"].GetInt(), 7);
    EXPECT_EQ(column["cells"][1]["y"].GetInt(), 6);
    const auto& block = d["conflicts"][1];
    EXPECT_STREQ(block["unit"].GetString(), "block");
    EXPECT_EQ(block["index"].GetInt(), 2);
}

TEST(CheckCommand, ExitStatus) {
    // input goes to standard input, and errPart is a piece that stderr must contain.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string errPart;
    };
    // Status 0 needs exactly one solution for every board, which no boards at all also meet. A
    // single board with none, several or an unreadable line makes it 1, wherever it stands in the
    // list. An unknown option gives 2.
    const Case cases[] = {
        {"one_solution", {"check", kPuzzle}, "", 0, ""},
        {"every_board_one_solution", {"--json", "check", kPuzzle, kExpert, kSolution}, "", 0, ""},
        {"stdin_every_board_one_solution", {"check"}, kPuzzle + "\r\n\n  " + kExpert + "  \n", 0, ""},
        {"empty_input", {"check"}, "", 0, ""},
        {"several_solutions", {"check", kPuzzle, kTwoSolutions}, "", 1, ""},
        {"no_solution", {"check", kWrongDigit, kPuzzle}, "", 1, ""},
        {"clash", {"check", kThreeFives}, "", 1, ""},
        {"bad_board", {"check", kPuzzle, "12345"}, "", 1, "board 2: expected 81 characters, found 5"},
        {"bad_character", {"check", kPuzzle.substr(0, 9) + "x" + kPuzzle.substr(10)}, "", 1,
         "board 1: ''x'' is not a valid integer value"},
        {"unknown_option", {"check", "--fast", kPuzzle}, "", 2, "unknown option '--fast'"},
    };
    for (const auto& c : cases) {
        const Result r = RunCli(c.args, c.input);
        EXPECT_EQ(r.status, c.status) << c.name;
        // An empty errPart is found in any text, so those cases test the status alone.
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << c.name << ": " << r.err;
    }
}

TEST(CheckCommand, HelpDescribesIt) {
    const Result r = RunCli({"--help"});
    EXPECT_EQ(r.status, 0);
    // The usage text asked for by --help goes to standard output, while the complaint about a
    // missing command below goes to stderr.
    EXPECT_NE(r.out.find("devyatik-cli [--json] [--singles] check [BOARD...]"), std::string::npos);
    EXPECT_NE(r.out.find("\"solutions\", \"deductions\""), std::string::npos);
    EXPECT_NE(RunCli({}).err.find("missing command: solve, next, check or read"), std::string::npos);
}

}  // namespace
}  // namespace devyatik::test

/*
 * Sends a table of board lines through TrimBlanks and then ParseBoardLine, and checks that each
 * loads or is refused with the exact message expected.
 */
#include <gtest/gtest.h>

#include "board_line.h"

namespace devyatik::cli {
namespace {

// Nine rows of nine, one after another, with 0 for an empty cell; index 9 is the first cell of the
// second row.
const std::string kBoard =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";

struct LineCase {
    const char* name;
    std::string line;
    std::string error;  // empty: the board loads
    // Makes a failure show the case's name and not the contents of the struct.
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class BoardLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(BoardLines, LoadOrExplainWhyNot) {
    const auto& c = GetParam();
    const BoardLine b = ParseBoardLine(TrimBlanks(c.line));
    // Both ways round: a refused line must carry a message, and a loaded one must carry none.
    EXPECT_EQ(b.ok, c.error.empty());
    EXPECT_EQ(b.error, c.error);
}

std::string Dotted() {
    std::string s = kBoard;
    for (char& ch : s) ch = ch == '0' ? '.' : ch;
    return s;
}

// Length counts characters, not bytes: 80 digits and the two bytes of ж make 81, so the complaint
// is about the character. Each stray byte counts as one too, so 81 of them pass the length check.
INSTANTIATE_TEST_SUITE_P(
    Lines, BoardLines,
    ::testing::Values(
        LineCase{"digits", kBoard, ""},
        LineCase{"dots_for_empty_cells", Dotted(), ""},
        LineCase{"blanks_around", "  \t" + kBoard + " \r", ""},
        LineCase{"too_short", kBoard.substr(0, 80), "expected 81 characters, found 80"},
        LineCase{"too_long", kBoard + "1", "expected 81 characters, found 82"},
        LineCase{"letter", kBoard.substr(0, 9) + "x" + kBoard.substr(10), "''x'' is not a valid integer value"},
        LineCase{"inner_space", kBoard.substr(0, 9) + " " + kBoard.substr(10), "'' '' is not a valid integer value"},
        // The bytes either side of the digits, first and last on the line.
        LineCase{"slash_first", "/" + kBoard.substr(1), "''/'' is not a valid integer value"},
        LineCase{"colon_last", kBoard.substr(0, 80) + ":", "'':'' is not a valid integer value"},
        LineCase{"comma_for_a_dot", kBoard.substr(0, 40) + "," + kBoard.substr(41), "'','' is not a valid integer value"},
        LineCase{"cyrillic_letter_counts_as_one", kBoard.substr(0, 80) + "ж", "''ж'' is not a valid integer value"},
        LineCase{"astral_digit_counts_as_one", kBoard.substr(0, 80) + "\U0001D7D3", "''\U0001D7D3'' is not a valid integer value"},
        LineCase{"invalid_utf8", kBoard.substr(0, 80) + "\xFF", "''\uFFFD'' is not a valid integer value"},
        LineCase{"only_bad_bytes", std::string(81, '\x80'), "''\uFFFD'' is not a valid integer value"}),
    [](const auto& tested) { return std::string(tested.param.name); });

}  // namespace
}  // namespace devyatik::cli

// The literal, string-based move search behind the command-line tool's
// --json solve: the same input handling and output bytes, the slow search.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "board_line.h"
#include "json_report.h"
#include "literal_reference.h"

// Takes boards from standard input one line at a time and writes one line of JSON for each that is
// not blank. A board that parses is stepped until the search returns no deduction, and its moves
// and final cells are reported. One that does not parse gets an error record and the loop goes on,
// but the exit status becomes 1.
int main() {
    using namespace devyatik;
    std::ios::sync_with_stdio(false);
    rapidjson::StringBuffer json;
    std::vector<cli::MoveRecord> moves;
    bool allLoaded = true;
    for (std::string line; std::getline(std::cin, line);) {
        std::string_view text(line);
        if (cli::TrimBlanks(text).empty()) continue;
        // Only the carriage return is cut from the text that goes into the report; other
        // surrounding blanks stay there and are trimmed just for parsing.
        if (text.back() == '\r') text.remove_suffix(1);
        const cli::BoardLine board = cli::ParseBoardLine(cli::TrimBlanks(text));
        json.Clear();
        if (!board.ok) {
            cli::WriteErrorJson(json, text, board.error);
            allLoaded = false;
        } else {
            reference::LiteralHelper helper(board.cells);
            moves.clear();
            for (auto m = helper.Run(); m.By != Deduction::None; m = helper.Run())
                moves.push_back({{{static_cast<std::int16_t>(m.X), static_cast<std::int16_t>(m.Y)},
                                  static_cast<std::uint8_t>(m.Digit)},
                                 m.By});
            cli::WriteBoardJson(json, text, moves, helper.Cells());
        }
        std::fwrite(json.GetString(), 1, json.GetSize(), stdout);
        std::fputc('\n', stdout);
    }
    return allLoaded ? 0 : 1;
}

#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include <rapidjson/stringbuffer.h>

#include "board_line.h"
#include "check_json.h"
#include "helper.h"

namespace devyatik::cli {

// `devyatik-cli check`: takes boards one at a time and tells, as text or one
// JSON object per board, which digits clash, how many solutions the board
// has and how far the seven deductions take it. A board that cannot be read
// gets the same message as with `solve`.
class CheckRunner {
public:
    // `singles`: only the seven deductions make moves.
    CheckRunner(bool json, bool singles, std::FILE* out, std::FILE* err);

    // Returns whether the board was read and has exactly one solution.
    bool Process(std::string_view line);

private:
    void Check(const BoardLine& board);
    void WriteJson(std::string_view input, const BoardLine& board);
    void WriteText(std::string_view input);

    bool json_;
    std::FILE* out_;
    std::FILE* err_;
    int boardNumber_ = 0;
    THelper helper_;
    BoardCheck check_;
    rapidjson::StringBuffer jsonText_;
    std::string text_;
};

}  // namespace devyatik::cli

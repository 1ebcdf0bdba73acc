#pragma once

#include <cstdio>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/stringbuffer.h>

#include "board_line.h"
#include "helper.h"
#include "json_report.h"

namespace devyatik::cli {

struct Options {
    bool json = false;
    bool singleMove = false;  // "next": stop after the first move
    bool singles = false;     // only the seven deductions, no pencil-mark techniques
};

// Takes boards one at a time and prints their moves, as text or one JSON
// object per board. Buffers are kept between boards.
class BoardRunner {
public:
    BoardRunner(Options options, std::FILE* out, std::FILE* err);

    // Returns false when the board was rejected (its error is printed).
    bool Process(std::string_view line);

private:
    void WriteJson(std::string_view input, const std::string* error);
    void WriteText(std::string_view input);

    Options options_;
    std::FILE* out_;
    std::FILE* err_;
    int boardNumber_ = 0;
    THelper helper_;
    std::vector<MoveRecord> moves_;
    // The steps of this board's deep moves, which moves_ view; a deque, so
    // that each stays where it is as more come.
    std::deque<std::vector<TechniqueStep>> deepSteps_;
    rapidjson::StringBuffer json_;
    std::string text_;
};

}  // namespace devyatik::cli

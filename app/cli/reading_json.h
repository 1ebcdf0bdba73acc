#pragma once

#include <string_view>

#include <rapidjson/stringbuffer.h>

#include "board_finder.h"
#include "board_reader.h"

namespace devyatik::cli {

// Where the board lies in the image, and how many boards the image holds.
struct BoardPlacement {
    BoardPlace Place;
    int Boards = 0;
};

// One line of `read --json` output, without its newline, appended to `out`:
// {"image", "board", "doubtful": [{"x", "y"}], "grid": {"x", "y", "columns", "rows"},
//  "board_rect": {"x", "y", "width", "height"}, "pitch", "boards"}
void WriteReadingJson(rapidjson::StringBuffer& out, std::string_view image, const BoardReading& reading,
                      const BoardPlacement& placement);
// {"image", "error"}
void WriteImageErrorJson(rapidjson::StringBuffer& out, std::string_view image, std::string_view error);

}  // namespace devyatik::cli
